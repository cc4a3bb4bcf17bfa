// While one lives, the process's stderr (file descriptor 2) goes to /dev/null. The system
// libraries SDL loads to find a display or a sound card (ALSA, Wayland's client) print their
// own screens of errors when there is none; SDL's error text says the same in one line, which
// the caller prints after the probe. Only for short probes on the main thread.
#pragma once

namespace vantorra::frontend {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace vantorra::frontend
