// The `vantorra` binary's command-line habits, as a user meets them: usage errors exit 2 on
// stderr with the nearest name, results go to stdout and errors to stderr, long runs are capped,
// a display nobody answers and a save that cannot be opened end at once with their reason.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

    // The binary on a data directory of this test's own; `environment` goes before it, and
    // `input` is all its stdin holds.
    Ran Vantorra(const std::string& arguments, const std::string& environment = "",
                 const std::string& input = "") {
        std::ofstream(root_ / "in", std::ios::trunc) << input;
        const std::string command =
            environment + " timeout 60 \"" + VANTORRA_BINARY + "\" --data-dir \"" +
            (root_ / "data").string() + "\" " + arguments + " <\"" + (root_ / "in").string() +
            "\" >\"" + (root_ / "out").string() + "\" 2>\"" + (root_ / "err").string() + "\"";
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
    EXPECT_NE(all.out.find("Subcommands:\n  play "), std::string::npos)
        << "the program's own help, not that of help:\n"
        << all.out;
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

// Starting over deletes the game's own files and nothing of the player's: only after a typed
// "yes" (or --yes), the maker's folder only with --maker, and never through a link.
TEST_F(CommandLineTest, ResetDeletesOnlyTheGamesFilesAndOnlyWhenTold) {
    const char* const gameFiles[] = {
        "settings.json",        "device_id",   "QelmarDb.sqlite3", "QelmarDb.sqlite3-wal",
        "QelmarDb.sqlite3-shm", "QelmarDb.db", "QelmarDb.db-lock"};
    const fs::path data = root_ / "data";
    const fs::path maker = root_ / "data-maker";
    const auto fill = [&] {
        fs::create_directories(maker);
        for (const char* name : gameFiles) std::ofstream(data / name) << name;
        std::ofstream(data / "notes.txt") << "the player's own";
        std::ofstream(maker / "settings.json") << "maker";
    };
    const auto present = [&](const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    fill();
    const std::vector<std::string> everything = present(data);

    for (const char* answer : {"no\n", "", "y\n", "yes please\n"}) {
        SCOPED_TRACE(std::string("answered \"") + answer + "\"");
        const Ran declined = Vantorra("reset --maker", "", answer);
        EXPECT_EQ(declined.code, 1);
        EXPECT_NE(declined.out.find((data / "QelmarDb.db-lock").string()), std::string::npos)
            << "it names what it would delete:\n"
            << declined.out;
        EXPECT_NE(declined.out.find("Nothing was deleted."), std::string::npos) << declined.out;
        EXPECT_EQ(present(data), everything);
        EXPECT_TRUE(fs::exists(maker / "settings.json"));
    }

    const Ran told = Vantorra("reset --yes");
    EXPECT_EQ(told.code, 0) << told.err;
    EXPECT_EQ(present(data), std::vector<std::string>{"notes.txt"});
    EXPECT_TRUE(fs::exists(maker / "settings.json")) << "the maker's folder needs --maker";

    const Ran typed = Vantorra("reset --maker", "", "yes\n");
    EXPECT_EQ(typed.code, 0) << typed.err;
    EXPECT_FALSE(fs::exists(maker)) << "the maker's folder, left empty, goes too";
    EXPECT_EQ(present(data), std::vector<std::string>{"notes.txt"});

    const Ran again = Vantorra("reset");
    EXPECT_EQ(again.code, 0);
    EXPECT_NE(again.out.find("Nothing to delete"), std::string::npos) << again.out;

    // A data directory that is a link, or a file, is refused whole; an absent one is not made.
    fs::remove_all(data);
    fs::create_directories(root_ / "elsewhere");
    std::ofstream(root_ / "elsewhere" / "settings.json") << "kept";
    fs::create_directory_symlink(root_ / "elsewhere", data);
    const Ran linked = Vantorra("reset --yes");
    EXPECT_EQ(linked.code, 1);
    EXPECT_NE(linked.err.find("is a link"), std::string::npos) << linked.err;
    EXPECT_TRUE(fs::exists(root_ / "elsewhere" / "settings.json"));
    fs::remove(data);
    std::ofstream(data) << "a file";
    EXPECT_EQ(Vantorra("reset --yes").code, 1);
    EXPECT_EQ(ReadFile(data), "a file");
    fs::remove(data);
    EXPECT_EQ(Vantorra("reset --yes").code, 0);
    EXPECT_FALSE(fs::exists(data));
}

}  // namespace
