/*
 * Plays one music track at a time and many short effects through SDL_mixer, opening the device on
 * the first request that needs it. Loaded files stay in two caches keyed by name. The music can be
 * held by two separate pauses, the game's own (musicPaused_) and the application's (suspended_),
 * and sounds only when neither holds. Without a device the playing calls do nothing and the game
 * runs on in silence. channelEffect_ ties mixer channels to effect ids; the mixer's finish
 * callback changes it too, so channelsMutex_ guards it during play.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace lark {

namespace {
AudioEngine* instance = nullptr;
constexpr int kEffectChannels = 24;

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64, and anything above 1 becomes 128.
int mixerVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!instance) {
        instance = new AudioEngine();
    }
    return instance;
}

void AudioEngine::destroyInstance() {
    delete instance;
    // Cleared only after the delete: halting the channels in the destructor runs
    // onChannelFinished, which still needs the instance.
    instance = nullptr;
}

AudioEngine::~AudioEngine() {
    if (!deviceOpen_) {
        return;
    }
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // The callback is removed once the channels are silent and before the members it uses go away.
    // Failed loads sit in the caches as null, which both free calls below accept.
    Mix_ChannelFinished(nullptr);
    for (auto& [file, track] : musics_) {
        Mix_FreeMusic(track);
    }
    for (auto& [file, sound] : chunks_) {
        Mix_FreeChunk(sound);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioEngine::ensureDevice() {
    if (deviceTried_) {
        return deviceOpen_;
    }
    // Set before the attempt, so a failure is neither retried nor logged again on each sound.
    deviceTried_ = true;
    if (!deviceAllowed_) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("no audio device (%s): the game plays silent", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio device does not open (%s): the game plays silent", Mix_GetError());
        // Balances the init above here, because the destructor does no closing when deviceOpen_ is
        // false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceOpen_ = true;
    Mix_AllocateChannels(kEffectChannels);
    // Filled before the callback is registered, since the callback writes to this table. An id of
    // 0 marks a channel with no effect.
    channelEffect_.assign(kEffectChannels, 0);
    Mix_ChannelFinished(&AudioEngine::onChannelFinished);
    // Volumes chosen before the device was open were only stored; this is where they reach the
    // mixer.
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    return true;
}

void AudioEngine::setSuspended(bool suspended) {
    if (suspended == suspended_) {
        return;
    }
    // Remembered even with no device open, so that sound started later in the suspension begins
    // paused.
    suspended_ = suspended;
    if (!deviceOpen_) {
        return;
    }
    if (suspended) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        // Music that the game paused itself stays paused when the application returns.
        if (!musicPaused_) {
            Mix_ResumeMusic();
        }
    }
}

// The mixer calls this when a channel ends or is halted, possibly on its audio thread, hence the
// lock.
void AudioEngine::onChannelFinished(int channel) {
    if (!instance) {
        return;
    }
    std::lock_guard lock(instance->channelsMutex_);
    if (channel >= 0 && size_t(channel) < instance->channelEffect_.size()) {
        instance->channelEffect_[size_t(channel)] = 0;
    }
}

_Mix_Music* AudioEngine::music(const std::string& file) {
    if (!ensureDevice()) {
        return nullptr;
    }
    auto found = musics_.find(file);
    if (found != musics_.end()) {
        return found->second;
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    Mix_Music* track = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (!track) {
        log("music %s cannot be played", file.c_str());
    }
    // A failed load is stored as null, so later requests return at once without trying the file or
    // logging again.
    musics_[file] = track;
    return track;
}

Mix_Chunk* AudioEngine::chunk(const std::string& file) {
    if (!ensureDevice()) {
        return nullptr;
    }
    auto found = chunks_.find(file);
    if (found != chunks_.end()) {
        return found->second;
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    Mix_Chunk* sound = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!sound) {
        log("sound %s cannot be played", file.c_str());
    }
    // Null is stored for a failure here too, but unloadEffect drops the entry, after which the
    // file is tried afresh.
    chunks_[file] = sound;
    return sound;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    music(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_Music* track = music(file);
    if (!track) {
        return;
    }
    // For music the number counts plays, so 1 is once; in playEffect it counts repeats, so once is
    // 0. In both, -1 loops without end.
    Mix_PlayMusic(track, loop ? -1 : 1);
    if (suspended_) {
        Mix_PauseMusic();  // it starts when the application comes back
    }
    currentMusic_ = file;
    musicPaused_ = false;
}

void AudioEngine::stopBackgroundMusic() {
    if (deviceOpen_) {
        Mix_HaltMusic();
    }
    currentMusic_.clear();
    musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    if (deviceOpen_ && !currentMusic_.empty()) {
        Mix_PauseMusic();
        musicPaused_ = true;
    }
}

void AudioEngine::resumeBackgroundMusic() {
    if (deviceOpen_ && musicPaused_) {
        // During a suspension only the flag is cleared, and setSuspended(false) then starts the
        // music again.
        if (!suspended_) {
            Mix_ResumeMusic();
        }
        musicPaused_ = false;
    }
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // The mixer counts paused music as playing, so the game's own pause is checked apart. A
    // suspension does not change the answer.
    return deviceOpen_ && Mix_PlayingMusic() != 0 && !musicPaused_;
}

bool AudioEngine::isHeard() const {
    const bool music = Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    // Paused channels count as playing too, so 3 playing with 2 paused leaves one heard. Volume
    // plays no part: a sound at volume 0 still counts.
    return deviceOpen_ && (music || Mix_Playing(-1) > Mix_Paused(-1));
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (deviceOpen_) {
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }
}

void AudioEngine::preloadEffect(const std::string& file) {
    chunk(file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    Mix_Chunk* sound = chunk(file);
    if (!sound) {
        return 0;
    }
    const int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0) {
        return 0;  // every channel busy: the effect is dropped
    }
    if (suspended_) {
        // Held until setSuspended(false) resumes all channels.
        Mix_Pause(channel);
    }
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    std::lock_guard lock(channelsMutex_);
    const unsigned id = nextEffectId_++;
    if (size_t(channel) < channelEffect_.size()) {
        channelEffect_[size_t(channel)] = id;
    }
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    // Idle channels hold 0 in the table, so searching for id 0 would match one of them.
    if (!deviceOpen_ || id == 0) {
        return;
    }
    int channel = -1;
    {
        // The lock ends before the halt below, because Mix_HaltChannel runs onChannelFinished,
        // which takes the same mutex.
        std::lock_guard lock(channelsMutex_);
        auto found = std::find(channelEffect_.begin(), channelEffect_.end(), id);
        if (found != channelEffect_.end()) {
            channel = int(found - channelEffect_.begin());
        }
    }
    // An effect that already ended leaves its channel to whoever plays there now.
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    if (!deviceOpen_ || id == 0) {
        return false;
    }
    std::lock_guard lock(channelsMutex_);
    return std::find(channelEffect_.begin(), channelEffect_.end(), id) != channelEffect_.end();
}

void AudioEngine::stopAllEffects() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
    }
}

void AudioEngine::unloadEffect(const std::string& file) {
    auto found = chunks_.find(file);
    if (found == chunks_.end()) {
        return;
    }
    if (found->second) {
        for (int channel = 0; channel < kEffectChannels; ++channel) {
            if (Mix_GetChunk(channel) == found->second) {
                // Halting runs onChannelFinished, which clears the channel's id, so
                // isEffectPlaying turns false for effects cut off here.
                Mix_HaltChannel(channel);
            }
        }
        Mix_FreeChunk(found->second);
    }
    chunks_.erase(found);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (deviceOpen_) {
        // Channel -1 means all channels, so effects already playing change volume as well.
        Mix_Volume(-1, mixerVolume(effectsVolume_));
    }
}

}  // namespace lark
