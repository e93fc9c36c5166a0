/*
 * Plays music and effects through SDL_mixer, loading each sound on first use. Effects stay cached
 * by name in chunks_ until unloaded, while music has a single slot that musicFor() refills when
 * another track is asked for. The preload calls run the same loaders as the play calls. An
 * instance comes only from open(), so the device is open for its whole life, and the destructor
 * shuts things down in reverse.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include "base/Log.h"
#include "files/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

// Each failure undoes what had already been started before returning null. The constructor is
// private, which is why std::make_unique cannot be used at the end.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(bool blips) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo(std::string("no audio device (") + SDL_GetError() + "); playing without sound");
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logInfo(std::string("no audio device (") + Mix_GetError() + "); playing without sound");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(blips));
}

// Playback stops before the sounds are freed, and they are freed while the device is still open,
// as SDL_mixer requires.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Inserting into reported_ limits this to one error per file. It reads Mix_GetError(), so call it
// right after the failing load.
void SdlAudioBackend::reportUnreadable(const std::string& file, const char* what) {
    if (reported_.insert(file).second) logError("sound \"" + file + "\": cannot play this " + what + " (" + Mix_GetError() + ")");
}

// A 90 ms tone with a soft attack and decay, 300-1500 Hz by a hash of the name.
std::string SdlAudioBackend::blipWav(const std::string& file) {
    // An FNV-1a hash, so a given name has the same pitch in every run.
    uint32_t hash = 2166136261u;
    for (unsigned char c : file) hash = (hash ^ c) * 16777619u;
    const int rate = 22050, samples = rate * 90 / 1000;
    const double frequency = 300.0 + double(hash % 1200);
    std::string wav;
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xFF); };
    auto put16 = [&](uint16_t v) { wav += char(v & 0xFF); wav += char(v >> 8); };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 1984 samples make 3968 data bytes, and 36
    // more gives 4004.
    put32(36 + uint32_t(samples) * 2);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(uint32_t(samples) * 2);
    for (int i = 0; i < samples; ++i) {
        double t = double(i) / rate;
        // Rises over the first 5 ms and falls linearly towards 0, which avoids clicks at either
        // end.
        double envelope = std::min(1.0, i / (rate * 0.005)) * (1.0 - double(i) / samples);
        put16(uint16_t(int16_t(std::lround(std::sin(2 * std::numbers::pi * frequency * t) * envelope * 9000))));
    }
    return wav;
}

// Failures are cached as null too, so a missing or unreadable file is looked up once and then
// stays silent until unloadEffect() forgets it.
Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (path.empty()) {
        if (blips_) {
            std::string wav = blipWav(file);
            // The final 1 makes SDL_mixer close the stream. The chunk holds its own decoded
            // samples, so wav may go out of scope.
            chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
        } else {
            FileUtils::shared().reportMissing(file, "sound file not found in the assets");
        }
    } else {
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) reportUnreadable(file, "sound effect");
    }
    chunks_[file] = chunk;
    return chunk;
}

Mix_Music* SdlAudioBackend::musicFor(const std::string& file) {
    if (music_ && musicFile_ == file) return music_;
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (path.empty()) {
        FileUtils::shared().reportMissing(file, "music file not found in the assets");
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        reportUnreadable(file, "music");
        return nullptr;
    }
    // The old track goes only after the new one has loaded, so a failed load leaves the current
    // music playing.
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = music;
    musicFile_ = file;
    return music_;
}

// Preloading a different track stops the one playing, because there is only one slot.
void SdlAudioBackend::preloadMusic(const std::string& file) { musicFor(file); }

void SdlAudioBackend::playMusic(const std::string& file, bool loop) {
    if (Mix_Music* music = musicFor(file)) Mix_PlayMusic(music, loop ? -1 : 0);
}

void SdlAudioBackend::stopMusic(bool release) {
    Mix_HaltMusic();
    // Without release the track stays loaded, and playing it again needs no file access.
    if (release && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_.clear();
    }
}

void SdlAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

void SdlAudioBackend::preloadEffect(const std::string& file) { chunkFor(file); }

unsigned SdlAudioBackend::playEffect(const std::string& file, bool loop, float /*pitch: not supported*/, float pan, float gain) {
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0; // every channel busy: this effect is dropped
    // Volume and panning can only be set after the start, because SDL_mixer picks the channel
    // then.
    Mix_Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: 0 gives 255 and 255, while 0.5 gives 128 left and 255
    // right.
    Mix_SetPanning(channel, uint8_t(std::lround(255 * std::min(1.0f, 1 - p))), uint8_t(std::lround(255 * std::min(1.0f, 1 + p))));
    // Shifted by one because channel 0 is valid and 0 means nothing was played.
    return unsigned(channel) + 1;
}

void SdlAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void SdlAudioBackend::unloadEffect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    if (it->second) Mix_FreeChunk(it->second); // halts the channels that play it
    chunks_.erase(it);
}

} // namespace engine
