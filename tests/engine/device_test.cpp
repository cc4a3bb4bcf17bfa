// Device: local clock ticks, the injectable clock, GUID texts, the device identifier.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>

#include "engine/Device.h"
#include "engine/Guid.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace vantorra::engine {
namespace {

// Ticks are 100 ns steps from midnight on 1 January of year 1, which is tick 0. The second row
// fixes the scale: one day is 86,400 s times 10,000,000 ticks. In the fourth, the 15.250 s part
// adds 152,500,000, so milliseconds must survive the conversion.
TEST(Device, TicksCountFromYearOne) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        int64_t ticks;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0},
        {1, 1, 2, 0, 0, 0, 0, 864'000'000'000},
        {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000},
        {2000, 2, 29, 12, 30, 15, 250, 630'874'242'152'500'000},
        {2026, 12, 22, 21, 8, 0, 0, 639'335'704'800'000'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            TicksFromDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond),
            c.ticks)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(Device, ClockCanBeFixedAndAdvanced) {
    const int64_t start = TicksFromDateTime(2026, 1, 1, 8, 0, 0);
    Device::SetFixedNow(start);
    EXPECT_EQ(Device::NowTicks(), start);
    Device::AdvanceClock(90 * kTicksPerSecond);
    EXPECT_EQ(Device::NowTicks(), start + 90 * kTicksPerSecond);
    // The fixed clock is static state of Device and would outlive this test. The checks above are
    // EXPECTs, which do not return on failure, so this line is reached even then.
    Device::ResetClock();
    const int64_t real = Device::NowTicks();
    EXPECT_GT(real, TicksFromDateTime(2020, 1, 1, 0, 0, 0));
}

TEST(Device, GuidsAreWellFormedAndUnique) {
    struct Case {
        const char* name;
        std::string (*make)();
        char version;
    };
    for (const Case& c :
         {Case{"random", &NewGuid, '4'}, Case{"time-ordered", &NewTimeOrderedGuid, '7'}}) {
        SCOPED_TRACE(c.name);
        // The version digit opens the third group, and the fourth must open with 8, 9, a or b, the
        // variant bits 10 of a standard UUID. Uppercase hex fails the match.
        const std::regex form(std::string("^[0-9a-f]{8}-[0-9a-f]{4}-") + c.version +
                              "[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
        std::set<std::string> seen;
        for (int i = 0; i < 10000; ++i) {
            const std::string guid = c.make();
            ASSERT_TRUE(std::regex_match(guid, form)) << guid;
            seen.insert(guid);
        }
        EXPECT_EQ(seen.size(), 10000u);
    }
}

TEST(Device, TimeOrderedGuidsRiseWithTheClockAndPastIt) {
    // The first 12 hex digits are the millisecond, unless the id had to borrow from a later one.
    auto millisecondOf = [](const std::string& guid) {
        // Skips the dash at index 8 to join the first two groups. Their 12 hex digits are 48 bits,
        // which fit a signed 64-bit value.
        return std::stoll(guid.substr(0, 8) + guid.substr(9, 4), nullptr, 16);
    };
    // A second after the last id this process made, so that the clock here leads.
    const int64_t now = millisecondOf(NewTimeOrderedGuid()) + 1000;
    struct Step {
        const char* name;
        int64_t clock;
        bool stampIsTheClock;
    };
    // The order matters, as each id is compared with the one before. When the clock steps back to
    // now - 60,000, the last id is stamped now + 5, so a stamp taken from the clock would sort too
    // early.
    const Step steps[] = {
        {"a new millisecond", now, true},          {"the same millisecond", now, true},
        {"a later millisecond", now + 5, true},    {"the clock stepped back", now - 60'000, false},
        {"and forward again", now + 60'000, true},
    };
    std::string last = TimeOrderedGuidAt(now - 1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string guid = TimeOrderedGuidAt(step.clock);
        // Text order equals numeric order here because the ids have fixed width and lowercase hex,
        // and the digits come before a to f in ASCII.
        EXPECT_GT(guid, last) << "later ids sort after earlier ones as text";
        EXPECT_EQ(millisecondOf(guid) == step.clock, step.stampIsTheClock) << guid;
        last = guid;
    }
    // Thousands within one millisecond overflow its sequence and still rise.
    for (int i = 0; i < 5000; ++i) {
        const std::string guid = TimeOrderedGuidAt(now + 60'000);
        ASSERT_GT(guid, last);
        last = guid;
    }
}

TEST(Device, IdentifierIsMadeOnceAndKept) {
    const auto directory =
        std::filesystem::temp_directory_path() / ("vantorra-device-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    Device::SetDataDirectory(directory);
    const std::string first = Device::UniqueIdentifier();
    EXPECT_EQ(first.size(), 36u);
    Device::SetDataDirectory(directory);  // forgets the cached value, as a restart would
    EXPECT_EQ(Device::UniqueIdentifier(), first);
    std::filesystem::remove_all(directory);
}

// An identifier file that is no file (a FIFO would hang the start, /dev/zero fill the memory) is
// not read: a new identifier is made, kept in a plain file in its place, and read back next time.
TEST(Device, AnIdentifierThatIsNoFileIsReplacedNotRead) {
    const auto directory = std::filesystem::temp_directory_path() /
                           ("vantorra-device-odd-" + std::to_string(::getpid()));
    const auto path = directory / "device_id";
    const struct {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "is a FIFO"},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", path); },
         "is a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs an empty directory: the round before leaves a regular file at this
        // path, and neither mkfifo nor create_symlink replaces an existing one.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        c.make();
        Device::SetDataDirectory(directory);
        ScopedLogCapture log;
        const std::string made = Device::UniqueIdentifier();
        EXPECT_EQ(made.size(), 36u);
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        // symlink_status does not follow links, so this looks at the entry itself: a link left in
        // place would fail even if it pointed at a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        Device::SetDataDirectory(directory);
        EXPECT_EQ(Device::UniqueIdentifier(), made);
    }
    std::filesystem::remove_all(directory);
}

TEST(Random, SeededDrawsRepeatAndStayInRange) {
    RandomGenerator a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        // The upper bound is exclusive for integers, giving -3 to 3, while the float check below
        // accepts 5.0 itself. Both generators must make the same calls in the same order to stay
        // in step.
        const int x = a.Range(-3, 4);
        EXPECT_EQ(x, b.Range(-3, 4));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 4);
        const float f = a.Range(2.0f, 5.0f);
        EXPECT_EQ(f, b.Range(2.0f, 5.0f));
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 5.0f);
    }
    // Only one generator makes this call, so the equality below also shows that an empty range
    // uses up no draw.
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range answers its low end";
    // The width of this range, 4,294,967,295, does not fit a 32-bit int.
    EXPECT_EQ(a.Range(INT32_MIN, INT32_MAX), b.Range(INT32_MIN, INT32_MAX));
}

}  // namespace
}  // namespace vantorra::engine
