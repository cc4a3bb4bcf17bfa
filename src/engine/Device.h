// The device the game runs on: local clock, identifier, data directory, and what kind of
// platform it is. The clock is injectable so tests and the service console can set "now".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vantorra::engine {

// 100-nanosecond ticks since 0001-01-01 00:00 of the given (proleptic Gregorian) local date and time.
int64_t TicksFromDateTime(int year, int month, int day, int hour, int minute, int second,
                          int millisecond = 0);

constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int64_t kTicksPerSecond = 10'000'000;
// The last tick of 9999-12-31, the end of the clock's range (the first is 0).
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

class Device {
public:
    // Local wall-clock time as ticks (see TicksFromDateTime), plus any offset set by AdvanceClock.
    static int64_t NowTicks();
    // Replaces the clock source; an empty function goes back to the real clock.
    static void SetClock(std::function<int64_t()> source);
    // Stops the clock at a fixed time; AdvanceClock moves it on.
    static void SetFixedNow(int64_t ticks);
    static void AdvanceClock(int64_t ticks);
    // Real clock, no offset.
    static void ResetClock();

    // Where settings, the device identifier and the databases live. Defaults to
    // $XDG_DATA_HOME/vantorra, else ~/.local/share/vantorra; created (mode 0700) on first use.
    static const std::filesystem::path& DataDirectory();
    static void SetDataDirectory(std::filesystem::path directory);
    // The directory DataDirectory defaults to, neither set nor created.
    static std::filesystem::path DefaultDataDirectory();
    // The directory DataDirectory answers (the one set, else the default), not created: for a
    // tool that must look at it before anything is made there.
    static std::filesystem::path DataDirectoryPath();

    // Made once per data directory and kept in it.
    static const std::string& UniqueIdentifier();

    static bool HasGraphicsDevice();
    static void SetHasGraphicsDevice(bool value);
    static bool IsMobilePlatform() { return false; }
};

}  // namespace vantorra::engine
