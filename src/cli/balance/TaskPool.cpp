// Worker processes over pipes; the tasks are handed out through a counter they share, so a
// worker that finishes early takes the next task instead of idling.
#include "cli/balance/TaskPool.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <vector>

#include "engine/StopSignal.h"

namespace vantorra::cli::balance {

namespace {

using Clock = std::chrono::steady_clock;

// Runs numbered tasks either in this process or in forked workers, and passes their result lines
// on in task order. Workers draw task numbers from an atomic counter in shared memory and answer
// over a pipe of their own. The parent polls those pipes, cuts the bytes into messages and gives
// them to InOrder. A reported failure pushes the counter to its end so the others stop, and the
// started workers are waited for before RunTasks returns.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time, not wall time: on a machine busy with other work a task's wall time grows with
// the load, while what it would cost one worker alone does not.
double CpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Hands lines over in task order, however they arrive.
class InOrder {
public:
    InOrder(const TaskPoolCallbacks& callbacks) : callbacks_(callbacks) {}
    // A line waits in pending_ until the lines of all lower tasks have been handed over. If the
    // answers arrive as 2, 0, 1, then 2 is held, 0 goes out at once, and 1 releases both 1 and 2.
    // Progress counts arrivals, so it reports 1, 2, 3 regardless of the order.
    void Add(int task, std::string line) {
        pending_.emplace(task, std::move(line));
        ++finished_;
        while (!pending_.empty() && pending_.begin()->first == next_) {
            if (callbacks_.onResult) callbacks_.onResult(next_, pending_.begin()->second);
            pending_.erase(pending_.begin());
            ++next_;
        }
        if (callbacks_.onProgress) callbacks_.onProgress(finished_);
    }
    int Finished() const { return finished_; }

private:
    // Held by reference, so the callbacks must outlive this object.
    const TaskPoolCallbacks& callbacks_;
    std::map<int, std::string> pending_;
    int next_ = 0;
    int finished_ = 0;
};

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may accept just part of the text, so the loop goes on from what was written. An
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A worker's life: take tasks until none is left; each answer is "task<TAB>seconds<TAB>line".
// A failure is sent as "task<TAB>-1<TAB>message" and ends the worker.
[[noreturn]] void WorkerMain(int worker, int count, std::atomic<int>* next, int fd,
                             const TaskPoolCallbacks& callbacks) {
    int status = 0;
    try {
        if (callbacks.setUpWorker) callbacks.setUpWorker(worker);
        for (int task = next->fetch_add(1); task < count; task = next->fetch_add(1)) {
            if (engine::StopRequested()) {
                status = engine::StopExitCode();
                break;
            }
            const double start = CpuSeconds();
            std::string line;
            try {
                line = callbacks.run(task);
            } catch (const std::exception& failure) {
                WriteAll(fd, std::to_string(task) + "\t-1\t" + failure.what() + "\n");
                status = 1;
                break;
            }
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.6f", CpuSeconds() - start);
            if (!WriteAll(fd, std::to_string(task) + "\t" + seconds + "\t" + line + "\n")) {
                status = 1;
                break;
            }
        }
    } catch (const std::exception& failure) {
        WriteAll(fd, "-1\t-1\t" + std::string(failure.what()) + "\n");
        status = 1;
    }
    ::close(fd);
    // No destructors, no exit handlers: they belong to the parent's copy of the process.
    std::fflush(nullptr);
    ::_exit(status);
}

// The tasks run in order here, so each result is handed over as soon as it is ready. The first
// exception ends the run; results already delivered stay delivered, and wallSeconds keeps its
// zero.
bool RunHere(int count, const TaskPoolCallbacks& callbacks, TaskPoolTiming& timing,
             std::string& error) {
    const auto start = Clock::now();
    InOrder order(callbacks);
    try {
        if (callbacks.setUpWorker) callbacks.setUpWorker(0);
        for (int task = 0; task < count; ++task) {
            const double taskStart = CpuSeconds();
            std::string line = callbacks.run(task);
            timing.taskSeconds += CpuSeconds() - taskStart;
            order.Add(task, std::move(line));
        }
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    timing.wallSeconds = SecondsSince(start);
    return true;
}

}  // namespace

bool RunTasks(int count, int jobs, const TaskPoolCallbacks& callbacks, TaskPoolTiming& timing,
              std::string& error) {
    timing = {};
    if (count <= 0) return true;
    if (jobs > count) jobs = count;
    if (jobs <= 1) return RunHere(count, callbacks, timing, error);

    const auto start = Clock::now();
    void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        error = std::string("no shared memory for the workers: ") + std::strerror(errno);
        return false;
    }
    auto* next = new (shared) std::atomic<int>(0);
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string buffer;
    };
    std::vector<Worker> workers;
    std::fflush(nullptr);  // nothing buffered may be written twice
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error = std::string("no pipe for a worker: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (const Worker& other : workers) ::close(other.fd);
            WorkerMain(w, count, next, fds[1], callbacks);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            error = std::string("no worker process: ") + std::strerror(errno);
            break;
        }
        workers.push_back({pid, fds[0], {}});
    }

    InOrder order(callbacks);
    size_t open = workers.size();
    bool stopping = false;
    while (open > 0) {
        // A SIGTERM sent to this process alone is passed on, so the workers end with it; a
        // Ctrl-C reached them already. The wake pipe is shared with them, so a byte in it says
        // only that someone was stopped: this process's own flag decides.
        if (engine::StopRequested() && !stopping) {
            stopping = true;
            next->store(count);
            for (const Worker& worker : workers)
                if (worker.fd >= 0) ::kill(worker.pid, engine::StopSignalNumber());
            if (error.empty()) error = "stopped";
        }
        std::vector<pollfd> polls;
        std::vector<Worker*> polled;
        for (Worker& worker : workers) {
            if (worker.fd < 0) continue;
            polls.push_back({worker.fd, POLLIN, 0});
            polled.push_back(&worker);
        }
        const int wake = stopping ? -1 : engine::StopWakeFd();
        if (wake >= 0) polls.push_back({wake, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("waiting for the workers failed: ") + std::strerror(errno);
            break;
        }
        if (wake >= 0 && polls.back().revents != 0) {
            char drain[64];
            while (::read(wake, drain, sizeof drain) > 0) {
            }
        }
        for (size_t i = 0; i < polled.size(); ++i) {
            if (polls[i].revents == 0) continue;
            Worker& worker = *polled[i];
            char chunk[65536];
            const ssize_t n = ::read(worker.fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(worker.fd);
                worker.fd = -1;
                --open;
                continue;
            }
            worker.buffer.append(chunk, static_cast<size_t>(n));
            for (size_t end; (end = worker.buffer.find('\n')) != std::string::npos;) {
                const std::string message = worker.buffer.substr(0, end);
                worker.buffer.erase(0, end + 1);
                const size_t tab1 = message.find('\t');
                const size_t tab2 = tab1 == std::string::npos ? tab1 : message.find('\t', tab1 + 1);
                if (tab2 == std::string::npos) {
                    if (error.empty()) error = "a worker sent a garbled answer";
                    continue;
                }
                const int task = std::atoi(message.substr(0, tab1).c_str());
                const double seconds = std::atof(message.substr(tab1 + 1, tab2 - tab1 - 1).c_str());
                std::string line = message.substr(tab2 + 1);
                if (seconds < 0) {
                    next->store(count);  // the others stop after their current task
                    if (error.empty())
                        error = (task >= 0 ? "task " + std::to_string(task) + ": " : "") + line;
                    continue;
                }
                timing.taskSeconds += seconds;
                if (error.empty()) order.Add(task, std::move(line));
            }
        }
    }
    for (Worker& worker : workers) {
        if (worker.fd >= 0) ::close(worker.fd);
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            error = "a worker process failed (status " + std::to_string(status) + ")";
    }
    // A stopped worker's own complaint (its battle cut short) is not the reason.
    if (engine::StopRequested()) error = "stopped";
    ::munmap(shared, sizeof(std::atomic<int>));
    timing.wallSeconds = SecondsSince(start);
    if (error.empty() && order.Finished() != count) error = "the workers left tasks undone";
    return error.empty();
}

}  // namespace vantorra::cli::balance
