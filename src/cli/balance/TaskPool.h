// Runs independent simulation tasks side by side in worker processes. The game keeps its state in
// process-wide tables and singletons (the player tables, the current service, the battle's run,
// the gameplay generator), so threads would share them; a forked worker has its own copy of all
// of it and of the content already loaded. Each task answers one line of text; the lines are
// handed back in task order, so the output does not depend on how many workers ran or which of
// them was faster.
#pragma once

#include <functional>
#include <string>

namespace vantorra::cli::balance {

struct TaskPoolTiming {
    double wallSeconds = 0;
    // The processor time the tasks took, summed: about what one worker alone would need.
    double taskSeconds = 0;
};

struct TaskPoolCallbacks {
    // Once in each worker (in this process when jobs is 1), before its first task.
    std::function<void(int worker)> setUpWorker;
    // The task's line (without a line break). An exception ends the whole run with its message.
    std::function<std::string(int task)> run;
    // In task order, as soon as every earlier task's line is in.
    std::function<void(int task, const std::string& line)> onResult;
    // After each finished task, with the number finished so far.
    std::function<void(int finished)> onProgress;
};

// Tasks 0..count-1 over `jobs` workers (1 runs them here, in order). False with a message when a
// worker could not be started or failed.
bool RunTasks(int count, int jobs, const TaskPoolCallbacks& callbacks, TaskPoolTiming& timing,
              std::string& error);

}  // namespace vantorra::cli::balance
