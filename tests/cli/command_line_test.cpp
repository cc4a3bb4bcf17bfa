// The `vantorra` binary's command-line habits, as a user meets them: usage errors exit 2 on
// stderr with the nearest name, results go to stdout and errors to stderr, long runs are capped,
// a display nobody answers and a save that cannot be opened end at once with their reason, and
// SIGINT or SIGTERM end any run with 128 + the signal, the save kept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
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

    // The binary started with `arguments` (and `environment`, NAME=VALUE each) on `data`, its
    // stdin a pipe whose writing end is answered, stdout and stderr in <data>/out and <data>/err.
    static pid_t Start(const fs::path& data, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, int& input) {
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[0], 0);
            ::close(fds[0]);
            ::close(fds[1]);
            ::dup2(::open((data / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            ::dup2(::open((data / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            for (const std::string& variable : environment) ::putenv(::strdup(variable.c_str()));
            std::vector<std::string> all = {VANTORRA_BINARY, "--data-dir", data.string()};
            all.insert(all.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (std::string& argument : all) argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(VANTORRA_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(fds[0]);
        input = fds[1];
        return pid;
    }
    // Polls `done` for at most `seconds` (a guard against a hang, not a measure of speed).
    static bool Within(double seconds, const std::function<bool()>& done) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // The exit code, or -1 (the run killed) when it did not end within the guard.
    static int Finish(pid_t pid, double guardSeconds = 10) {
        int status = 0;
        if (!Within(guardSeconds, [&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root_;
};

// An X server of the test's own on a display number it picks itself, for as long as it lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp",
                    "-screen", "0", "1024x768x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the display's number once it takes connections.
        pollfd wait{fds[0], POLLIN, 0};
        char number[16] = {};
        if (::poll(&wait, 1, 10000) == 1 && ::read(fds[0], number, sizeof number - 1) > 0)
            display_ = ":" + std::string(number, std::strcspn(number, "\n"));
        ::close(fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Width and height from a PNG's header, or {0, 0}.
std::pair<int, int> PngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    return {word(16), word(20)};
}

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
        {"ui lint --pictures /nonexistent-vantorra-folder",
         "--pictures needs an existing folder: /nonexistent-vantorra-folder does not exist"},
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

// A long run of each kind is stopped by each signal: the frame loop of a headless run, the
// console waiting on stdin, a script's wait in a window (SDL's dummy driver, and a real X server
// where Xvfb is installed). Each ends with 128 + the signal and says so, and its save opens again
// with the player in it.
TEST_F(CommandLineTest, SigintAndSigtermEndEveryRunWithTheirCodeAndKeepTheSave) {
    // What SDL and the X and D-Bus libraries keep until the process ends is no leak of ours; under
    // the leak checker it would turn the signal's exit code into a failure.
    const std::string kWindowLeaks = std::string("LSAN_OPTIONS=suppressions=") + VANTORRA_SOURCE_DIR +
                                     "/tests/frontend/lsan.supp:print_suppressions=0";
    std::ofstream(root_ / "long.script")
        << "wait 2\nscreenshot " << (root_ / "shot.png").string() << "\nwait 86400s\n";
    const std::string login = "{\"op\":\"GuestLogin\",\"args\":{\"deviceId\":\"ci\"}}\n";
    const std::string script = (root_ / "long.script").string();
    const std::vector<std::string> headless = {"play",    "--headless", "--frames",
                                               "1000000", "--script",   script};
    const std::vector<std::string> window = {"play", "--script", script, "--size", "640x360"};
    const VirtualDisplay x;
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        int signal;
        bool console;
        bool needsX;
    } cases[] = {
        {"headless play, SIGTERM", headless, {}, SIGTERM, false, false},
        {"headless play on the document store, SIGINT", headless, {}, SIGINT, false, false},
        {"console on stdin, SIGINT", {"service", "--fast-password-hash"}, {}, SIGINT, true, false},
        {"console on the document store, SIGTERM",
         {"service", "--fast-password-hash", "--backend", "docstore"},
         {},
         SIGTERM,
         true,
         false},
        {"window script on the dummy driver, SIGTERM",
         window,
         {"SDL_VIDEODRIVER=dummy", kWindowLeaks},
         SIGTERM,
         false,
         false},
        {"window script under Xvfb, SIGINT",
         window,
         // The GL driver under Xvfb leaks from modules it unloads, which no suppression can
         // name; this case is about the signal, so the leak checker stays out of it.
         {"DISPLAY=" + x.Display(), "SDL_VIDEODRIVER=", "WAYLAND_DISPLAY=", kWindowLeaks,
          "ASAN_OPTIONS=detect_leaks=0"},
         SIGINT,
         false,
         true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsX && x.Display().empty()) {
            std::cout << "[ note ] no Xvfb here: \"" << c.name << "\" is left out\n";
            continue;
        }
        const fs::path data = root_ / ("data-" + std::to_string(index++));
        fs::create_directories(data);
        fs::remove(root_ / "shot.png");
        std::vector<std::string> arguments = c.arguments;
        const bool docStore = std::string(c.name).find("document store") != std::string::npos;
        if (docStore && !c.console) arguments.insert(arguments.end(), {"--backend", "docstore"});
        int input = -1;
        const pid_t pid = Start(data, arguments, c.environment, input);
        ASSERT_GT(pid, 0);
        if (c.console) {
            ASSERT_EQ(::write(input, login.data(), login.size()), ssize_t(login.size()));
        }
        // A headless run is stopped in its long --frames, once its save is open.
        const bool inWindow = c.arguments == window;
        const fs::path save = data / (docStore ? "QelmarDb.db" : "QelmarDb.sqlite3");
        const bool ready = Within(20, [&] {
            return c.console  ? ReadFile(data / "out").find("\"ok\":true") != std::string::npos
                   : inWindow ? fs::exists(root_ / "shot.png")
                              : fs::exists(save);
        });
        ASSERT_TRUE(ready) << ReadFile(data / "err");
        ::kill(pid, c.signal);
        EXPECT_EQ(Finish(pid), 128 + c.signal) << ReadFile(data / "err");
        ::close(input);
        const std::string name = c.signal == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_NE(ReadFile(data / "err").find("vantorra: stopped by " + name + "\n"),
                  std::string::npos)
            << ReadFile(data / "err");
        if (inWindow) {
            EXPECT_EQ(PngSize(ReadFile(root_ / "shot.png")), (std::pair{640, 360}));
        }

        // The save opens again: the console logs the same guest in, then ends with its input.
        const std::string first = ReadFile(data / "out");
        std::vector<std::string> again = {"service", "--fast-password-hash"};
        if (docStore) again.insert(again.end(), {"--backend", "docstore"});
        const pid_t second = Start(data, again, {}, input);
        ASSERT_EQ(::write(input, login.data(), login.size()), ssize_t(login.size()));
        ::close(input);
        EXPECT_EQ(Finish(second), 0) << ReadFile(data / "err");
        const std::string answer = ReadFile(data / "out");
        EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
        if (c.console) {
            // A login renews the token; the player is the one made before the stop.
            const auto id = [](const std::string& text) {
                const size_t at = text.find("\"id\":\"");
                return at == std::string::npos ? std::string() : text.substr(at, 44);
            };
            EXPECT_EQ(id(answer), id(first)) << first << answer;
            EXPECT_NE(id(first), "");
        }
    }
}

// A language's texts go out as CSV or PO and come back as the same language file; a file that is
// not one, or names a key the game lacks, is refused with its line and nothing is written.
TEST_F(CommandLineTest, ContentTextsGoOutAndComeBackAndBadFilesAreRefused) {
    const std::string scratch =
        "HOME=\"" + root_.string() + "\" XDG_DATA_HOME=\"" + root_.string() + "\"";
    std::string imported[2];
    const char* const formats[] = {"csv", "po"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(formats[i]);
        const fs::path file = root_ / (std::string("deu.") + formats[i]);
        const Ran out = Vantorra(
            std::string("content texts export --language DEU --format ") + formats[i], scratch);
        ASSERT_EQ(out.code, 0) << out.err;
        std::ofstream(file, std::ios::binary) << out.out;
        const fs::path json = root_ / (std::string("deu-") + formats[i] + ".json");
        const Ran in = Vantorra("content texts import \"" + file.string() +
                                    "\" --language DEU --output \"" + json.string() + "\"",
                                scratch);
        ASSERT_EQ(in.code, 0) << in.err;
        imported[i] = ReadFile(json);
        EXPECT_NE(imported[i].find("\"TEXT_NAV_HEROES\": \"Helden\""), std::string::npos);
    }
    EXPECT_EQ(imported[0], imported[1]);

    const struct {
        const char* name;
        const char* file;
        std::string text;
        const char* said;
    } bad[] = {
        {"a misspelt key", "t.csv", "key,source,translation\nTEXT_NAV_HEROSE,Heroes,Helden\n",
         "t.csv: line 2: unknown key \"TEXT_NAV_HEROSE\"; did you mean \"TEXT_NAV_HEROES\"?"},
        {"a key twice", "t.csv",
         "key,source,translation\nTEXT_NAV_SHOP,Shop,Laden\nTEXT_NAV_SHOP,Shop,Markt\n",
         "t.csv: line 3: \"TEXT_NAV_SHOP\" is given twice"},
        {"a row of two fields", "t.csv", "key,source,translation\nTEXT_NAV_SHOP,Laden\n",
         "t.csv: line 2: a row holds key, source and translation, got 2 field(s)"},
        {"no column names", "t.csv", "TEXT_NAV_SHOP,Shop,Laden\n",
         "t.csv: line 1: the first row names the columns: key,source,translation"},
        {"a quote never closed", "t.csv", "key,source,translation\nTEXT_NAV_SHOP,\"Shop,x\n",
         "t.csv: line 2: a quoted field is never closed"},
        {"an entry without its key", "t.po", "msgid \"Shop\"\nmsgstr \"Laden\"\n",
         "t.po: line 1: an entry without msgctxt (the key)"},
        {"a bad escape", "t.po", "msgctxt \"TEXT_NAV_SHOP\"\nmsgid \"Shop\\q\"\n",
         "t.po: line 2: expected a quoted text"},
        {"no format", "t.txt", "", "--format is csv or po"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        std::ofstream(root_ / c.file, std::ios::binary) << c.text;
        const fs::path json = root_ / "never.json";
        const Ran in = Vantorra("content texts import \"" + (root_ / c.file).string() +
                                    "\" --language DEU --output \"" + json.string() + "\"",
                                scratch);
        EXPECT_NE(in.code, 0);
        EXPECT_NE(in.err.find(c.said), std::string::npos) << in.err;
        EXPECT_FALSE(fs::exists(json));
    }
}

}  // namespace
