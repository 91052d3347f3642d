/*
 * Passes music and effect requests to the audio engine after checking the player's settings.
 * Background calls keep musicPlaying_ and musicType_ in step with what was last asked for, while
 * effects that pass the sound check meet in playEffectFile. The settings are read at each start,
 * so switching one off does not by itself end what is already playing.
 */
#include "platform/ZvSound.h"

#include "engine/audio/AudioEngine.h"
#include "save/ZvGameDatas.h"

ZvSound* ZvSound::getInstance() {
    static ZvSound* sound = new ZvSound();
    return sound;
}

ZvSound::ZvSound() {
    lark::AudioEngine::getInstance()->setBackgroundMusicVolume(1.0f);
    lark::AudioEngine::getInstance()->setEffectsVolume(1.0f);
}

ZvSound::~ZvSound() {
    lark::AudioEngine::destroyInstance();
}

const char* ZvSound::trackForType(int type) {
    switch (type) {
        case BGM_STAGE:
            return "sounds/bgm_game1";
        case BGM_FREEMODE:
            return "sounds/bgm_game2";
        default:
            return "sounds/bgm_home";
    }
}

bool ZvSound::soundOn() {
    return ZvGameDatas::getInstance()->getIsSound();
}

void ZvSound::playSoundBackground(int type) {
    // The old track stops before the music setting is looked at, so with music off this call still
    // ends it.
    if (musicPlaying_) {
        stopSoundBackground();
    }
    musicType_ = type;
    if (!ZvGameDatas::getInstance()->getIsMusic()) {
        return;
    }
    lark::AudioEngine::getInstance()->playBackgroundMusic(wavOf(trackForType(type)), true);
    musicPlaying_ = true;
}

void ZvSound::stopSoundBackground() {
    lark::AudioEngine::getInstance()->stopBackgroundMusic();
    musicPlaying_ = false;
}

void ZvSound::pauseSoundBackground() {
    lark::AudioEngine::getInstance()->pauseBackgroundMusic();
    // A paused track counts as not playing: isPlaySound() turns false, and a following
    // playSoundBackground starts the new track without a stop first.
    musicPlaying_ = false;
}

void ZvSound::resumeSoundBackground() {
    lark::AudioEngine::getInstance()->resumeBackgroundMusic();
    musicPlaying_ = true;
}

unsigned ZvSound::playEffectFile(const std::string& file, bool loop) {
    // Both callers check soundOn() first, so the listener hears nothing while effects are off.
    if (effectListener_) {
        effectListener_(file);
    }
    return lark::AudioEngine::getInstance()->playEffect(file, loop);
}

void ZvSound::playEffectSound(const char* file) {
    if (soundOn() && file) {
        playEffectFile(file, false);
    }
}

void ZvSound::playGameSound(const char* name) {
    // The temporary string lives until the call returns, which keeps the pointer valid that long.
    playEffectSound(wavOf(name).c_str());
}

unsigned int ZvSound::playGameSoundLoop(const char* name, bool loop) {
    if (!soundOn()) {
        return 0;
    }
    return playEffectFile(wavOf(name), loop);
}

void ZvSound::stopTagGameSound(unsigned int id) {
    // 0 is what playGameSoundLoop returns with effects off, so callers can hand its result back
    // unchecked.
    if (id != 0) {
        lark::AudioEngine::getInstance()->stopEffect(id);
    }
}

void ZvSound::stopSoundEffect() {
    lark::AudioEngine::getInstance()->stopAllEffects();
}

void ZvSound::preloadBgMusic(const char* name) {
    lark::AudioEngine::getInstance()->preloadBackgroundMusic(wavOf(name));
}

void ZvSound::preloadSoundEffect(const char* name) {
    lark::AudioEngine::getInstance()->preloadEffect(wavOf(name));
}
