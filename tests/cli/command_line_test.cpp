// The `vantorra` binary's command-line habits, as a user meets them: usage errors exit 2 on
// stderr with the nearest name, results go to stdout and errors to stderr, long runs are capped,
// a display nobody answers and a save that cannot be opened end at once with their reason.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Ran {
    int code = -1;
    std::string out, err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("vantorra-command-line-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The binary on a data directory of this test's own; `environment` goes before it.
    Ran Vantorra(const std::string& arguments, const std::string& environment = "") {
        const std::string command = environment + " timeout 60 \"" + VANTORRA_BINARY +
                                    "\" --data-dir \"" + (root_ / "data").string() + "\" " +
                                    arguments + " >\"" + (root_ / "out").string() + "\" 2>\"" +
                                    (root_ / "err").string() + "\"";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(root_ / "out"),
                ReadFile(root_ / "err")};
    }

    fs::path root_;
};

TEST_F(CommandLineTest, UsageErrorsExitTwoOnStderrWithTheNearestName) {
    struct Case {
        const char* arguments;
        const char* said;
    };
    const Case cases[] = {
        {"plya", "unknown subcommand \"plya\"; did you mean \"play\"?"},
        {"ui lnit", "unknown subcommand \"lnit\"; did you mean \"lint\"?"},
        {"play --frmes 3", "unknown option \"--frmes\"; did you mean \"--frames\"?"},
        {"play --headless --zzz", "unknown option \"--zzz\"\n"},
        {"battle", "--stage is required"},
        {"battle --replay kept.json --seed 3", "--replay excludes --seed"},
        {"battle --replay kept.json --backend docstore", "--replay plays on the store it was"},
        {"play --headless --replay kept.json --seed 1", "--replay shows a kept battle"},
        {"play --frames many", "--frames"},
        {"play --headless --frames 999999999", "--frames must be 0 to 1000000"},
        {"--log-level loud play", "--log-level"},
        {"help plya", "no command \"plya\"; did you mean \"play\"?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Ran ran = Vantorra(c.arguments);
        EXPECT_EQ(ran.code, 2);
        EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
        EXPECT_EQ(ran.out, "");
    }
}

TEST_F(CommandLineTest, HelpIsASubcommandAndListsTheExitCodes) {
    const Ran all = Vantorra("help");
    EXPECT_EQ(all.code, 0);
    EXPECT_NE(all.out.find("Exit codes: 0 done"), std::string::npos) << all.out;
    const Ran play = Vantorra("help play");
    EXPECT_EQ(play.code, 0);
    EXPECT_NE(play.out.find("--headless"), std::string::npos) << play.out;
}

TEST_F(CommandLineTest, ResultsGoToStdoutAndTheLogFollowsTheLevel) {
    // The events are the output of `battle --events -`; its summary steps aside to stderr.
    const Ran events = Vantorra("battle --stage STAGE_1_1 --events -");
    ASSERT_EQ(events.code, 0) << events.err;
    EXPECT_EQ(events.out.rfind("{\"event\":\"battle_start\"", 0), 0u) << events.out;
    EXPECT_EQ(events.out.find("STAGE_1_1: "), std::string::npos);
    EXPECT_NE(events.err.find("STAGE_1_1: "), std::string::npos) << events.err;

    // A broken pack's errors are on stderr, not mixed into what `content check` prints.
    const Ran broken =
        Vantorra("content check \"" VANTORRA_SOURCE_DIR "/tests/data/loader/broken_pack\"");
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find("error: "), std::string::npos) << broken.err;
    EXPECT_EQ(broken.out.find("error: "), std::string::npos) << broken.out;

    const Ran chatty = Vantorra("--log-level info battle --stage STAGE_1_1");
    EXPECT_NE(chatty.err.find("Call Service: StartStage"), std::string::npos) << chatty.err;
    const Ran quiet = Vantorra("--quiet play --headless --frames 30");
    EXPECT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("Call Service"), std::string::npos) << quiet.err;
}

TEST_F(CommandLineTest, ADisplayNobodyAnswersAndABrokenSaveEndAtOnceWithTheirReason) {
    const Ran window =
        Vantorra("play --scene gallery", "DISPLAY=:77 WAYLAND_DISPLAY= SDL_VIDEODRIVER=");
    EXPECT_EQ(window.code, 1);
    EXPECT_NE(window.err.find("Cannot open a window: no display"), std::string::npos) << window.err;
    EXPECT_NE(window.err.find("--headless"), std::string::npos);
    EXPECT_EQ(window.err.find("XDG_RUNTIME_DIR"), std::string::npos) << "library noise";

    std::ofstream(root_ / "data" / "QelmarDb.sqlite3") << "not a database";
    const Ran save = Vantorra("play --headless --frames 3");
    EXPECT_EQ(save.code, 1);
    EXPECT_NE(save.err.find("The game's database cannot be opened"), std::string::npos) << save.err;
    EXPECT_EQ(ReadFile(root_ / "data" / "QelmarDb.sqlite3"), "not a database")
        << "the broken save is kept as it was";
}

}  // namespace
