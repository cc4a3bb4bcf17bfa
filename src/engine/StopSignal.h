// StopSignal: SIGINT and SIGTERM as a request to stop, for every run of the game and its tools.
// The handler does only what a handler may safely do: it records the signal and writes one byte
// to a pipe. The loops that can run long ask StopRequested() and end early: the frame loops (the
// window's, UiDriver's frames and waits, so headless runs and scripts), the service console's
// read of stdin (StopAwareInput wakes on the pipe), and the battle and balance runs. The program's
// main then says which signal stopped it and exits with 128 + its number, the shell's convention.
//   Ctrl-C during `play --headless --frames 1000000`: the handler sets the flag; the frame loop
//   sees it before its next frame, the store closes as the run unwinds, main prints
//   "vantorra: stopped by SIGINT" and the exit code is 130.
// A second signal while the first is being handled ends the process at once (the store's journal
// keeps the save whole even then).
#pragma once

#include <streambuf>

namespace vantorra::engine {

// Installs the handlers (once; later calls do nothing). False when the system refused them.
bool InstallStopSignals();

bool StopRequested();
// The signal that asked for the stop, or 0.
int StopSignalNumber();
// "SIGINT", "SIGTERM", else "signal N".
const char* StopSignalName(int signal);
// 128 + the signal: the exit code of a run that was stopped.
int StopExitCode();
// Readable once a stop was asked for (for poll); -1 before InstallStopSignals.
int StopWakeFd();

// For tests of the loops: as if `signal` had come, and back to not stopped.
void RequestStopForTest(int signal);
void ClearStopForTest();

// An input stream buffer over a file descriptor whose reads end (as the end of input) when a
// stop is asked for, so a console waiting for its next line is not stuck until one comes.
class StopAwareInput : public std::streambuf {
public:
    explicit StopAwareInput(int fd) : fd_(fd) {}

protected:
    int_type underflow() override;

private:
    int fd_;
    char buffer_[4096];
};

}  // namespace vantorra::engine
