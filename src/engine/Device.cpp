// Local clock ticks, the data directory and the device identifier.
#include "engine/Device.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "engine/FileUtil.h"
#include "engine/Guid.h"
#include "engine/Log.h"

namespace vantorra::engine {

namespace {

// Days from 0001-01-01 to the given date in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Shift so the year starts in March; the leap day then falls at the end of the year.
    year -= month <= 2 ? 1 : 0;
    // C++ division rounds toward zero, so negative years are shifted first: year -1 gives (-1 -
    // 399) / 400 = -1, which keeps yearOfEra within 0 to 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // Months count from March as 0, and 153 is the length of each five-month run of 31, 30, 31,
    // 30, 31 days. April 1 gives (153 * 1 + 2) / 5 = 31, the days in March.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    // No term for the 400-year leap rule is needed, as yearOfEra stays below 400; the 146097 days
    // per era on the next line include that day.
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t daysSince0000_03_01 = era * 146097 + dayOfEra;
    // 0001-01-01 is 306 days after 0000-03-01.
    return daysSince0000_03_01 - 306;
}

// Splits the time into whole seconds, which go through the local calendar, and a remainder below a
// second, which the calendar fields cannot hold. Being local time, the result jumps when daylight
// saving starts or ends.
int64_t RealLocalTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceSecond =
        duration_cast<nanoseconds>(now - system_clock::from_time_t(seconds)).count();
    // tm counts years from 1900 and months from 0. The remainder goes from nanoseconds to
    // 100-nanosecond ticks: a quarter second is 250,000,000 / 100 = 2,500,000 ticks.
    return TicksFromDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec) +
           sinceSecond / 100;
}

// State shared by all of Device's methods; each field is read and written with the mutex held.
struct DeviceState {
    std::mutex mutex;
    // Empty means the real clock.
    std::function<int64_t()> clock;
    int64_t offset = 0;
    std::filesystem::path dataDirectory;
    // True once creation of the current directory has been tried, even if that failed.
    bool dataDirectoryReady = false;
    // Empty until UniqueIdentifier first loads or makes it for the current directory.
    std::string identifier;
    bool hasGraphicsDevice = false;
};

// A function-local static is built on first use, so Device also works from the constructors of
// other static objects.
DeviceState& State() {
    static DeviceState state;
    return state;
}

// A variable that is set but empty counts as unset. With neither variable usable, the answer is a
// hidden folder below the current directory.
std::filesystem::path DirectoryFromEnvironment() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "vantorra";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "vantorra";
    }
    return std::filesystem::current_path() / ".vantorra";
}

// Accepts lowercase hexadecimal digits in groups of 8-4-4-4-12 with dashes between them. An
// uppercase digit fails the test, and UniqueIdentifier then replaces the stored text.
bool LooksLikeIdentifier(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

// For 0001-01-02 00:00:01.500, days is 1 and seconds is 86,401, giving 864,015,000,000 ticks. The
// time fields are not range-checked, so a leap second of 60 simply carries into the next minute.
int64_t TicksFromDateTime(int year, int month, int day, int hour, int minute, int second,
                          int millisecond) {
    const int64_t days = DaysFromCivil(year, month, day);
    const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return seconds * kTicksPerSecond + millisecond * kTicksPerMillisecond;
}

// The clock is copied under the lock but called after it is released: the mutex is not recursive,
// so a clock that used Device itself would otherwise block for ever.
int64_t Device::NowTicks() {
    auto& state = State();
    std::function<int64_t()> clock;
    int64_t offset;
    {
        std::lock_guard lock(state.mutex);
        clock = state.clock;
        offset = state.offset;
    }
    return (clock ? clock() : RealLocalTicks()) + offset;
}

void Device::SetClock(std::function<int64_t()> source) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.clock = std::move(source);
    // Offsets belong to the clock they were added to, so AdvanceClock has to come after SetClock
    // or SetFixedNow.
    state.offset = 0;
}

void Device::SetFixedNow(int64_t ticks) {
    SetClock([ticks] { return ticks; });
}

// Works on the real clock too. After SetFixedNow(1000), advancing by 50 makes NowTicks answer
// 1050; a negative amount moves time back.
void Device::AdvanceClock(int64_t ticks) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.offset += ticks;
}

void Device::ResetClock() { SetClock({}); }

const std::filesystem::path& Device::DataDirectory() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The environment is read once here and the answer kept, so later changes to the variables
    // have no effect on it.
    if (state.dataDirectory.empty()) state.dataDirectory = DirectoryFromEnvironment();
    if (!state.dataDirectoryReady) {
        try {
            EnsureDirectory(state.dataDirectory);
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
        // Set after a failure as well, so the error is logged once and not on every call; the path
        // is still answered.
        state.dataDirectoryReady = true;
    }
    return state.dataDirectory;
}

std::filesystem::path Device::DefaultDataDirectory() { return DirectoryFromEnvironment(); }

std::filesystem::path Device::DataDirectoryPath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The default is not stored, so looking at it here does not settle the choice that
    // DataDirectory makes later.
    return state.dataDirectory.empty() ? DirectoryFromEnvironment() : state.dataDirectory;
}

void Device::SetDataDirectory(std::filesystem::path directory) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.dataDirectory = std::move(directory);
    // Makes the next DataDirectory call create the new folder, and the cleared identifier makes
    // UniqueIdentifier read the one kept there.
    state.dataDirectoryReady = false;
    state.identifier.clear();
}

const std::string& Device::UniqueIdentifier() {
    // Must come before the lock below, because DataDirectory takes the same non-recursive mutex.
    const auto path = DataDirectory() / "device_id";
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.identifier.empty()) return state.identifier;
    // A missing file is the normal first run and passes without a warning. Any other failed read
    // leaves the bytes empty, so it fails the identifier test and reaches the warning.
    if (FileRead read = ReadRegularFile(path, {.maxBytes = 4096});
        read.status != FileRead::Status::Missing) {
        std::string& stored = read.bytes;
        // The file is written with a line end, which would break the exact length test of 36
        // characters.
        while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) {
            stored.pop_back();
        }
        if (LooksLikeIdentifier(stored)) {
            state.identifier = stored;
            return state.identifier;
        }
        Log::Warning("The device identifier in " + path.string() + " is damaged" +
                     (read.Ok() ? std::string() : " (" + read.reason + ")") + "; making a new one");
    }
    // Kept in memory before the write, so if the write fails the identifier still stays the same
    // until the process ends or the directory changes.
    state.identifier = NewGuid();
    try {
        WriteFileAtomically(path, state.identifier + "\n");
    } catch (const std::exception& error) {
        Log::Error(std::string("The device identifier could not be kept: ") + error.what());
    }
    return state.identifier;
}

// Answers what SetHasGraphicsDevice last stored, or false before that; no hardware is probed.
bool Device::HasGraphicsDevice() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.hasGraphicsDevice;
}

void Device::SetHasGraphicsDevice(bool value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.hasGraphicsDevice = value;
}

}  // namespace vantorra::engine
