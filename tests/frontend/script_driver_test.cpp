// Script driver: malformed scripts are refused before anything runs, with every bad line named;
// waits count frames or game seconds; a stopped clock is reported instead of hanging; a failed
// line ends the script unless it is kept going, and a stop signal ends it in any case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "GalleryFixture.h"
#include "engine/StopSignal.h"
#include "frontend/ScriptDriver.h"

namespace vantorra::frontend::testing {
namespace {

// Each script runs through a fresh driver over the fixture's UI. The driver gets a callback that
// only records the path it is asked to capture, so no image is written, and the tests judge a run
// by its exit code, its error text, the recorded paths and the world's frame count.
class ScriptTest : public GalleryFixture {
protected:
    // Runs `text` as a script named "t", the name that starts each reported line ("t:1: ..."). The
    // recorded paths are cleared first and `errors` is overwritten, so both describe this run
    // alone. The codes seen here are 0 for a finished script, 1 for a failed or stopped line and 2
    // for a refused script.
    int Run(const std::string& text, std::string& errors, bool keepGoing = false) {
        screenshots.clear();
        ScriptDriver script(ui(), [this](const std::string& path) {
            screenshots.push_back(path);
            return std::string();
        });
        script.SetKeepGoing(keepGoing);
        std::istringstream in(text);
        std::ostringstream err;
        const int code = script.Run(in, "t", err);
        errors = err.str();
        return code;
    }
    std::vector<std::string> screenshots;
};

TEST_F(ScriptTest, MalformedLinesAreAllReportedAndNothingRuns) {
    std::string errors;
    // The first script line is a valid `wait 3`. A driver that ran lines while still parsing would
    // move this count by three before it met the bad second line.
    const long long before = world.Time().frameCount;
    const int code =
        Run("wait 3\n"
            "jump Canvas\n"
            "wait -1\n"
            "wait 2.5\n"
            "drag Canvas/Window 10\n"
            "expect-active Canvas maybe\n"
            "screenshot shot.jpg\n"
            "type Canvas/Header\n"
            "click \"Canvas/Header\n",
            errors);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(world.Time().frameCount, before);
    for (int line = 2; line <= 9; ++line) {
        EXPECT_NE(errors.find("t:" + std::to_string(line) + ":"), std::string::npos)
            << "line " << line << "\n"
            << errors;
    }
    EXPECT_NE(errors.find("unknown command \"jump\""), std::string::npos);
}

// A script named by mistake (a directory, a device, a FIFO) is refused at once, never run as an
// empty script or read without end.
TEST_F(ScriptTest, AScriptThatIsNoFileIsRefusedWithItsName) {
    // The process id keeps two test runs on one machine from sharing the directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("vantorra-scripts-" + std::to_string(::getpid()));
    // A leftover directory with the same id would already hold the pipe, and `mkfifo` fails on an
    // existing path.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Nobody writes to this pipe. A plain open for reading would block on it, so the driver has to
    // find out what the path is without waiting for data.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.string(), "is a directory, not a regular file"},
        {"/dev/urandom", "is a device, not a regular file"},
        {(dir / "pipe").string(), "is a FIFO, not a regular file"},
        {(dir / "nope").string(), "cannot be read (no such file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ScriptDriver script(ui(), [](const std::string&) { return std::string(); });
        std::ostringstream err;
        EXPECT_EQ(script.RunFile(c.path, err), 2);
        EXPECT_EQ(err.str(), "cannot read the script " + c.path + ": " + c.reason + "\n");
    }
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptTest, WaitsCountFramesAndGameSeconds) {
    std::string errors;
    const long long frames = world.Time().frameCount;
    // The comment and the blank line cost no frame: only `wait 5` counts, hence exactly five more.
    ASSERT_EQ(Run("# a comment\n\nwait 5\n", errors), 0) << errors;
    EXPECT_EQ(world.Time().frameCount, frames + 5);
    const double time = world.Time().time;
    // At scale 2 the bounds fit a frame that adds 1/30 game second: 30 frames make the second, and
    // one extra is allowed. The 5 subtracted below are the frames of the earlier wait, because
    // `frames` was read before it.
    world.SetTimeScale(2);
    ASSERT_EQ(Run("wait 1s\n", errors), 0) << errors;
    EXPECT_NEAR(world.Time().time - time, 1.0, 1.0 / 30);
    EXPECT_LE(world.Time().frameCount - frames - 5, 31);  // half the frames at double speed

    // Game time stands still at scale 0, so a wait in seconds could never end; it has to fail with
    // the cause named.
    world.SetTimeScale(0);
    EXPECT_EQ(Run("wait 1s\n", errors), 1);
    EXPECT_NE(errors.find("time scale 0"), std::string::npos) << errors;
}

TEST_F(ScriptTest, ScreenshotsAndQuotedPaths) {
    std::string errors;
    // `quit` ends the script with success, so the second screenshot is never asked for.
    ASSERT_EQ(Run("screenshot out/a.png\nexpect-text \"Canvas/Header/Title\" "
                  "\"Vantorra\"\nquit\nscreenshot b.png\n",
                  errors),
              0)
        << errors;
    EXPECT_EQ(screenshots, (std::vector<std::string>{"out/a.png"}));
}

TEST_F(ScriptTest, AFailedLineEndsTheScriptUnlessKeptGoingAndAStopEndsItAlways) {
    const std::string failing = "expect-text Canvas/Header/Title Nope\nscreenshot a.png\n";
    const struct {
        const char* name;
        std::string script;
        bool keepGoing;
        int signal;
        std::vector<std::string> shots;
        const char* said;
    } cases[] = {
        {"first failure ends it", failing, false, 0, {}, "t:1: expect-text"},
        {"kept going, the next line runs", failing, true, 0, {"a.png"}, "t:1: expect-text"},
        {"a stop ends it, kept going or not",
         failing,
         true,
         SIGTERM,
         {},
         "t:1: expect-text Canvas/Header/Title Nope\n  not run: stopped by SIGTERM\n"},
        {"a stop ends a long wait",
         "wait 1000000\nwait 86400s\n",
         false,
         SIGINT,
         {},
         "t:1: wait 1000000\n  not run: stopped by SIGINT\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stop is requested before the run, so it is already pending when the first line is
        // reached.
        if (c.signal != 0) engine::RequestStopForTest(c.signal);
        const long long frames = world.Time().frameCount;
        std::string errors;
        const int code = Run(c.script, errors, c.keepGoing);
        // The request outlives the run. It is cleared before the checks so that the next case, or
        // a later test, does not start out stopped.
        engine::ClearStopForTest();
        EXPECT_EQ(code, 1);
        EXPECT_EQ(screenshots, c.shots);
        EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
        if (c.signal != 0) {
            EXPECT_EQ(world.Time().frameCount, frames) << "no frame after a stop";
        }
    }
}

}  // namespace
}  // namespace vantorra::frontend::testing
