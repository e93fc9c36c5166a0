// The game's audio: background music and sound effects, played through a chosen backend.
//
// The facade keeps what the game asked for (the music file, paused or not, the effects played in
// the current frame) whatever the backend, so state dumps and tests can read it.
#pragma once

#include "audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    /// The process-wide audio engine (null backend until one is set).
    static AudioEngine& shared();

    /// Installs `backend` (owned); null restores the null backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    /// Stops the music; with `release` its data is freed.
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return !music_.empty() && !musicPaused_; }
    const std::string& currentMusic() const { return music_; }

    void preloadEffect(const std::string& file);
    /// Plays an effect once (or looping); pitch 1, pan 0, gain 1 are the plain values.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopAllEffects();
    void unloadEffect(const std::string& file);

    /// Music and effect volume from 0 to 1 (1 at start; the game applies the saved settings).
    void setVolumes(float music, float effects);
    float musicVolume() const { return musicVolume_; }
    float effectVolume() const { return effectVolume_; }

    /// Effects asked for since the last frame boundary (cleared by beginFrame).
    const std::vector<std::string>& effectsThisFrame() const { return effectsThisFrame_; }
    /// Effects asked for between the two previous frame boundaries: what the frame that just ended
    /// played, as a state dump taken at the next boundary reports it.
    const std::vector<std::string>& effectsLastFrame() const { return effectsLastFrame_; }
    void beginFrame() {
        effectsLastFrame_.swap(effectsThisFrame_);
        effectsThisFrame_.clear();
    }

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
    std::string music_;
    bool musicPaused_ = false;
    float musicVolume_ = 1, effectVolume_ = 1;
    std::vector<std::string> effectsThisFrame_;
    std::vector<std::string> effectsLastFrame_;
};

} // namespace engine
