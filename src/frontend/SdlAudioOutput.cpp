// SDL audio queue output.
#include "frontend/SdlAudioOutput.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace vantorra::frontend {

namespace {
// More than this much sound waiting means the game fell behind (a long frame, a dragged window):
// the new samples are dropped rather than letting the delay grow.
constexpr double kMaxQueuedSeconds = 0.25;

// The sound libraries SDL loads (ALSA above all) print a screen of complaints on stderr when the
// machine has no sound card; SDL's own error says the same in one line. While the device is
// opened, stderr points at /dev/null and is put back afterwards.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
}  // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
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
