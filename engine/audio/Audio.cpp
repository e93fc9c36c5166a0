// AudioEngine and the recording backend.
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "director/Director.h"

#include <algorithm>

namespace engine {

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    return engine;
}

// The base class serves as the null backend, since its methods do nothing, so backend_ can be
// called from the start without a check.
AudioEngine::AudioEngine() : backend_(std::make_unique<AudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<AudioBackend>();
    // The new backend has been told of no music, so the record is emptied and the game must start
    // its music again; the volumes outlive the change and are passed on below.
    music_.clear();
    musicPaused_ = false;
    backend_->setVolumes(musicVolume_, effectVolume_);
}

void AudioEngine::setVolumes(float music, float effects) {
    // Out-of-range volumes are clamped before they are stored: 1.5 becomes 1 and -0.2 becomes 0.
    musicVolume_ = std::clamp(music, 0.0f, 1.0f);
    effectVolume_ = std::clamp(effects, 0.0f, 1.0f);
    backend_->setVolumes(musicVolume_, effectVolume_);
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) { backend_->preloadMusic(file); }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    musicPaused_ = false;
    backend_->playMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic(bool release) {
    music_.clear();
    musicPaused_ = false;
    backend_->stopMusic(release);
}

void AudioEngine::pauseBackgroundMusic() {
    // With no music there is nothing to mark as paused, but the backend gets the call either way.
    if (!music_.empty()) musicPaused_ = true;
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    musicPaused_ = false;
    backend_->resumeMusic();
}

void AudioEngine::preloadEffect(const std::string& file) { backend_->preloadEffect(file); }

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Noted before the backend answers, so an effect is listed even when the returned id is 0.
    effectsThisFrame_.push_back(file);
    return backend_->playEffect(file, loop, pitch, pan, gain);
}

void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }

void AudioEngine::unloadEffect(const std::string& file) { backend_->unloadEffect(file); }

RecordingAudioBackend::RecordingAudioBackend(std::function<uint64_t()> frameClock) : clock_(std::move(frameClock)) {
    // Calling an empty std::function throws, so a missing clock is replaced by the director's
    // frame count, read afresh at each recorded call.
    if (!clock_) clock_ = [] { return Director::instance().getFrameCount(); };
}

void RecordingAudioBackend::record(Kind kind, const std::string& file, bool loop) { calls_.push_back({kind, file, clock_(), loop}); }

void RecordingAudioBackend::playMusic(const std::string& file, bool loop) {
    music_ = file;
    musicPaused_ = false;
    record(Kind::PlayMusic, file, loop);
}

void RecordingAudioBackend::stopMusic(bool) {
    music_.clear();
    musicPaused_ = false;
    record(Kind::StopMusic, "");
}

void RecordingAudioBackend::pauseMusic() {
    if (!music_.empty()) musicPaused_ = true;
    record(Kind::PauseMusic, "");
}

void RecordingAudioBackend::resumeMusic() {
    musicPaused_ = false;
    record(Kind::ResumeMusic, "");
}

unsigned RecordingAudioBackend::playEffect(const std::string& file, bool loop, float, float, float) {
    record(Kind::PlayEffect, file, loop);
    // Ids count up from 1 because 0 stands for no effect.
    return nextId_++;
}

std::vector<std::string> RecordingAudioBackend::effectsPlayedBetween(uint64_t from, uint64_t to) const {
    std::vector<std::string> out;
    for (const Call& c : calls_) {
        // Both ends count: 10 to 12 takes in frames 10, 11 and 12, and a file played twice is
        // listed twice.
        if (c.kind == Kind::PlayEffect && c.frame >= from && c.frame <= to) out.push_back(c.file);
    }
    return out;
}

int RecordingAudioBackend::timesPlayed(const std::string& file) const {
    // Preloads of the same file don't count, nor do calls dropped by clear().
    return int(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.kind == Kind::PlayEffect && c.file == file; }));
}

} // namespace engine
