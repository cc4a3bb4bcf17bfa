// The stop handlers and the wake pipe.
#include "engine/StopSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace vantorra::engine {

namespace {
// Lock-free atomics are safe to touch from a handler; a plain int would not be.
std::atomic<int> gSignal{0};
std::atomic<bool> gInstalled{false};
static_assert(std::atomic<int>::is_always_lock_free);
int gWake[2] = {-1, -1};
// The process that installed the handlers; its forked workers (the balance tool's) inherit them.
pid_t gMainPid = -1;

void WriteMessage(const char* text) {
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

extern "C" void OnStopSignal(int signal) {
    const int saved = errno;
    int expected = 0;
    if (!gSignal.compare_exchange_strong(expected, signal)) {
        // The first one is still being wound down; this one is an impatient user. A worker says
        // nothing: a Ctrl-C reaches it both from the terminal and passed on by its parent.
        if (::getpid() == gMainPid)
            WriteMessage(signal == SIGINT    ? "vantorra: stopped at once by a second SIGINT\n"
                         : signal == SIGTERM ? "vantorra: stopped at once by a second SIGTERM\n"
                                             : "vantorra: stopped at once by a second signal\n");
        ::_exit(128 + signal);
    }
    if (gWake[1] >= 0) {
        const char byte = 1;
        const ssize_t ignored = ::write(gWake[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}
}  // namespace

bool InstallStopSignals() {
    if (gInstalled.exchange(true)) return true;
    gMainPid = ::getpid();
    if (::pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes elsewhere (the store's, the log's) carry on; the loops that wait use poll,
    // which the signal interrupts whatever this says.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}

bool StopRequested() {
    return gSignal.load(std::memory_order_relaxed) != 0;
}

int StopSignalNumber() {
    return gSignal.load(std::memory_order_relaxed);
}

const char* StopSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}

int StopExitCode() {
    return 128 + StopSignalNumber();
}

int StopWakeFd() {
    return gWake[0];
}

void RequestStopForTest(int signal) {
    gSignal.store(signal);
}

void ClearStopForTest() {
    gSignal.store(0);
    if (gWake[0] >= 0) {
        char drain[64];
        while (::read(gWake[0], drain, sizeof drain) > 0) {
        }
    }
}

StopAwareInput::int_type StopAwareInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (StopRequested()) return traits_type::eof();
        pollfd polls[2] = {{fd_, POLLIN, 0}, {gWake[0], POLLIN, 0}};
        const nfds_t count = gWake[0] >= 0 ? 2 : 1;
        if (::poll(polls, count, -1) < 0) {
            if (errno == EINTR) continue;
            return traits_type::eof();
        }
        if (StopRequested()) return traits_type::eof();
        if (polls[0].revents == 0) continue;
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(*gptr());
    }
}

}  // namespace vantorra::engine
