// Log: three levels, pluggable sinks. Every layer writes through here; tests attach a MemoryLogSink
// to assert the exact lines the game is expected to print.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantorra::engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Writes "[info] text" lines to standard error.
class StderrLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

// Keeps every line in memory, for tests.
class MemoryLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
        bool operator==(const Line&) const = default;
    };
    void Write(LogLevel level, std::string_view text) override;
    const std::vector<Line>& Lines() const { return lines_; }
    // Only the texts of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    std::vector<std::string> AllTexts() const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Removes every sink, the default stderr sink included.
    static void ClearSinks();
    // Lines below this level are dropped (the default lets everything through).
    static void SetMinimumLevel(LogLevel level);
};

// Captures the log for the lifetime of the object, and mutes the other sinks meanwhile, so that a
// test can assert exact lines without noise on the terminal.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    MemoryLogSink& Sink() { return *sink_; }
    const std::vector<MemoryLogSink::Line>& Lines() const { return sink_->Lines(); }

private:
    std::shared_ptr<MemoryLogSink> sink_;
    std::vector<std::shared_ptr<LogSink>> saved_;
};

}  // namespace vantorra::engine
