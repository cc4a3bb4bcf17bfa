// SDL audio queue output.
#include "frontend/SdlAudioOutput.h"

#include <SDL.h>

#include "frontend/QuietStderr.h"

namespace vantorra::frontend {

namespace {
// More than this much sound waiting means the game fell behind (a long frame, a dragged window):
// the new samples are dropped rather than letting the delay grow.
constexpr double kMaxQueuedSeconds = 0.25;
}  // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    // Without a sound card ALSA prints a screen of its own errors; SDL's one line says it.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL cannot start its audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::shared_ptr<SdlAudioOutput>(new SdlAudioOutput(device, got.freq));
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Submit(const float* samples, size_t count) {
    if (count == 0) return;
    const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) /
                          (sizeof(float) * static_cast<double>(sampleRate_));
    if (queued > kMaxQueuedSeconds) return;
    SDL_QueueAudio(device_, samples, static_cast<Uint32>(count * sizeof(float)));
}

}  // namespace vantorra::frontend
