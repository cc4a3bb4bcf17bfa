// Log sinks and the process-wide sink list.
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace vantorra::engine {

namespace {

// Sends log lines to a shared list of sinks and lets a capture object swap that list for a while.
// The list and the minimum level live in one process-wide state, and its mutex guards both. A
// write drops lines below the minimum, copies the list under the lock, then calls the sinks after
// releasing it.
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrLogSink>()};
    LogLevel minimum = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void StderrLogSink::Write(LogLevel level, std::string_view text) {
    // The view need not end in a null, so its length bounds the print.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(text.size()),
                 text.data());
}

void MemoryLogSink::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

std::vector<std::string> MemoryLogSink::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& line : lines_) {
        if (line.level == level) texts.push_back(line.text);
    }
    return texts;
}

std::vector<std::string> MemoryLogSink::AllTexts() const {
    std::vector<std::string> texts;
    for (const auto& line : lines_) texts.push_back(line.text);
    return texts;
}

// Matches a whole line, so "load" is not found in "loaded".
bool MemoryLogSink::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& line) { return line.text == text; });
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(state.mutex);
        if (static_cast<int>(level) < static_cast<int>(state.minimum)) return;
        // Working on a copy lets a sink log or change the sink list without deadlocking on the
        // mutex, and the shared pointers keep a sink alive if it is removed mid-write.
        sinks = state.sinks;
    }
    for (const auto& sink : sinks) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Drops each entry holding this pointer, so a sink added twice is gone after one call.
    std::erase(state.sinks, sink);
}

void Log::ClearSinks() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.clear();
}

void Log::SetMinimumLevel(LogLevel level) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.minimum = level;
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<MemoryLogSink>()) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    saved_ = std::move(state.sinks);
    state.sinks = {sink_};
}

ScopedLogCapture::~ScopedLogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Puts the saved list back whole, so sinks added during the capture are lost and nested
    // captures must end in reverse order.
    state.sinks = std::move(saved_);
}

}  // namespace vantorra::engine
