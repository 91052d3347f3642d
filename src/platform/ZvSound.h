// The game's one way to the audio engine: a looping background track chosen by type and short
// effects by name, honouring the player's music and sound settings.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/base/Ref.h"

enum { BGM_HOME = 0, BGM_STAGE = 1, BGM_FREEMODE = 2 };

class ZvSound : public lark::Ref {
  public:
    static ZvSound* getInstance();
    ~ZvSound() override;

    /// Starts the track of `type` (any unknown type plays the home track), looping, when music
    /// is on; the type is remembered either way.
    void playSoundBackground(int type);
    void stopSoundBackground();
    void pauseSoundBackground();
    void resumeSoundBackground();
    bool isPlaySound() const { return musicPlaying_; }
    int getMusicType() const { return musicType_; }

    /// Plays a ".wav" file once, when sound effects are on.
    void playEffectSound(const char* file);
    /// Plays `name` + ".wav" once, when sound effects are on.
    void playGameSound(const char* name);
    /// Plays `name` + ".wav"; the effect's id, or 0 when sound effects are off.
    unsigned int playGameSoundLoop(const char* name, bool loop);
    void stopTagGameSound(unsigned int id);
    void stopSoundEffect();
    void preloadBgMusic(const char* name);
    void preloadSoundEffect(const char* name);

    /// The track of a music type, without the extension.
    static const char* trackForType(int type);

    /// Told the file of every effect played (the tests listen: a silent device hides it).
    void setEffectListener(std::function<void(const std::string& file)> listener) {
        effectListener_ = std::move(listener);
    }

  private:
    ZvSound();
    static bool soundOn();
    static std::string wavOf(const char* name) { return std::string(name ? name : "") + ".wav"; }
    unsigned playEffectFile(const std::string& file, bool loop);

    bool musicPlaying_ = false;
    int musicType_ = BGM_HOME;
    std::function<void(const std::string& file)> effectListener_;
};
