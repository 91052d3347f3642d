// Music and sound effects over SDL2_mixer. Without an audio device (headless runs, the dummy
// driver, a machine without sound) every call still succeeds and simply plays nothing.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace lark {

class AudioEngine {
  public:
    static AudioEngine* getInstance();
    /// Closes the device and forgets every loaded sound.
    static void destroyInstance();

    /// Headless runs call this before any sound: the device is then never opened.
    void setDeviceAllowed(bool allowed) { deviceAllowed_ = allowed; }
    /// True once a device is open (false when silent).
    bool hasDevice() const { return deviceOpen_; }
    /// While the application is in the background everything that plays holds where it is,
    /// as a phone does with a program it sends away; back in front it all goes on. The
    /// game's own pauses and volumes are kept apart from this.
    void setSuspended(bool suspended);
    bool isSuspended() const { return suspended_; }

    // ---- background music (one track at a time) ----------------------------------------------
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    /// Music or an effect sounds now (not paused, not suspended).
    bool isHeard() const;
    /// 0 (silent) to 1 (full).
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // ---- effects ------------------------------------------------------------------------------
    void preloadEffect(const std::string& file);
    /// Plays an effect; the id stops it later (0 when nothing plays).
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    bool isEffectPlaying(unsigned id);
    void stopAllEffects();
    void unloadEffect(const std::string& file);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

  private:
    AudioEngine() = default;
    ~AudioEngine();
    bool ensureDevice();
    _Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    static void onChannelFinished(int channel);

    bool deviceAllowed_ = true;
    bool deviceTried_ = false;
    bool deviceOpen_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<std::string, _Mix_Music*> musics_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::string currentMusic_;
    bool musicPaused_ = false;
    bool suspended_ = false;

    // Which effect id plays on each channel; the mixer's thread clears finished channels.
    std::mutex channelsMutex_;
    std::vector<unsigned> channelEffect_;
    unsigned nextEffectId_ = 1;
};

}  // namespace lark
