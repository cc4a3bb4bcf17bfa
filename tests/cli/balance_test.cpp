// `vantorra balance` and `vantorra battle` run as a user runs them, on the shipped content and a
// small sample: the lines have their fields, the same seed gives the same lines however many
// workers play, team files are checked, battle runs leave the player's database alone, the tools
// that play on scratch stores leave a player's data directory as it was, and the shipped campaign
// meets the targets of docs/balance.md on a small sample.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// What one run of a command left behind. `code` stays -1 when the command could not be started or
// did not exit normally, so it matches none of the exit codes the tests expect.
struct Ran {
    int code = -1;
    std::string out;
    std::vector<std::string> lines;
};

// Each test gets a directory of its own, named by process id and test name so that parallel runs
// do not collide. It serves as data directory and also holds the captured stderr, team files,
// databases and scripts.
class BalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-balance-test-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory left by a run that was killed could have
        // this same name; the test must start from an empty one.
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // The binary with these arguments; stdout is kept, stderr goes to a file of its own.
    Ran Vantorra(const std::string& arguments) {
        return Shell(std::string("\"") + VANTORRA_BINARY + "\" --data-dir \"" +
                     directory_.string() + "\" " + arguments);
    }
    // The line goes through the shell, which lets callers put variable assignments in front of the
    // program. Each call overwrites stderr.txt, so Stderr() speaks only of the latest command and
    // must be read before the next one runs.
    Ran Shell(const std::string& line) {
        const std::string command = line + " 2>\"" + (directory_ / "stderr.txt").string() + "\"";
        Ran ran;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return ran;
        char buffer[4096];
        // The pipe is drained to its end before pclose waits for the child; a child with more
        // output than the pipe holds could not finish otherwise.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            ran.out.append(buffer, n);
        const int status = ::pclose(pipe);
        ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Only text ended by a newline becomes a line: "a\nb" gives the one line "a", while "b" is
        // still found in `out`.
        for (size_t at = 0, end; (end = ran.out.find('\n', at)) != std::string::npos; at = end + 1)
            ran.lines.push_back(ran.out.substr(at, end - at));
        return ran;
    }
    std::string Stderr() {
        std::ifstream in(directory_ / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path directory_;
};

// Comparing the result with an expected set is exact both ways: a missing field fails and so does
// an added one, while their order does not matter. A new output field therefore has to be added to
// the sets in these tests.
std::set<std::string> Keys(const json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.insert(key);
    return keys;
}

TEST_F(BalanceTest, StagesGiveOneLinePerStageAndTheSameLinesForAnyNumberOfJobs) {
    const Ran one = Vantorra("balance --stage all --runs 2 --seed 7 --json --jobs 1");
    ASSERT_EQ(one.code, 0) << Stderr();
    const Ran four = Vantorra("balance --stage all --runs 2 --seed 7 --json --jobs 4");
    ASSERT_EQ(four.code, 0) << Stderr();
    EXPECT_EQ(four.out, one.out) << "the seeds decide the lines, not the scheduling";

    // At least one stage line and the summary. The loops below run while i + 1 < size to leave out
    // that last summary line, and lines.back() needs a line to exist.
    ASSERT_GE(one.lines.size(), 2u);
    const std::set<std::string> stageKeys = {"stage",          "chapter",   "team",
                                             "runs",           "winRate",   "avgTurns",
                                             "avgGameSeconds", "avgRating", "stalled"};
    std::set<std::string> stages;
    for (size_t i = 0; i + 1 < one.lines.size(); ++i) {
        SCOPED_TRACE(one.lines[i]);
        const json line = json::parse(one.lines[i]);
        EXPECT_EQ(Keys(line), stageKeys);
        EXPECT_EQ(line["runs"], 2);
        EXPECT_EQ(line["team"], "start");
        EXPECT_GE(line["winRate"].get<double>(), 0.0);
        EXPECT_LE(line["winRate"].get<double>(), 1.0);
        EXPECT_GT(line["avgTurns"].get<double>(), 0.0);
        EXPECT_TRUE(stages.insert(line["stage"].get<std::string>()).second) << "each stage once";
    }
    const json summary = json::parse(one.lines.back());
    EXPECT_EQ(summary["summary"], "stages");
    // The summary must agree with the lines before it: 13 lines in all would mean 12 stages and,
    // at two runs each, 24 battles.
    EXPECT_EQ(summary["stages"], one.lines.size() - 1);
    EXPECT_EQ(summary["battles"], 2 * (one.lines.size() - 1));

    // The number of jobs was just shown not to change the output, so a difference from the first
    // run can only come from the seed.
    const Ran other = Vantorra("balance --stage all --runs 2 --seed 8 --json --jobs 4");
    ASSERT_EQ(other.code, 0) << Stderr();
    EXPECT_NE(other.out, one.out) << "another seed plays other battles";
}

TEST_F(BalanceTest, TheCampaignGivesBattlesToClearPerStageAndComparesWithReplaysOnly) {
    // The two limits given here return as bounds below: no player spends more than 4 battles on a
    // stage, and at most 2 players clear it.
    const std::string arguments = "balance --campaign --players 2 --max-battles 4 --json";
    const Ran one = Vantorra(arguments + " --jobs 1");
    ASSERT_EQ(one.code, 0) << Stderr();
    const Ran four = Vantorra(arguments + " --jobs 4");
    ASSERT_EQ(four.code, 0) << Stderr();
    EXPECT_EQ(four.out, one.out);

    ASSERT_GE(one.lines.size(), 2u);
    for (size_t i = 0; i + 1 < one.lines.size(); ++i) {
        SCOPED_TRACE(one.lines[i]);
        const json line = json::parse(one.lines[i]);
        EXPECT_EQ(Keys(line), (std::set<std::string>{"stage", "chapter", "battlesToClear",
                                                     "teamPower", "cleared"}));
        const json& spread = line["battlesToClear"];
        EXPECT_LE(spread["median"].get<int>(), spread["p90"].get<int>());
        EXPECT_LE(spread["p90"].get<int>(), spread["max"].get<int>());
        EXPECT_LE(spread["max"].get<int>(), 4);
        EXPECT_LE(line["cleared"].get<int>(), 2);
    }
    const json summary = json::parse(one.lines.back());
    EXPECT_EQ(summary["summary"], "campaign");
    EXPECT_EQ(summary["players"], 2);
    EXPECT_TRUE(summary["upgrades"].get<bool>());
    // These ASSERTs stop the test before the lookups that follow, because operator[] on a const
    // json object requires the key to be there.
    ASSERT_TRUE(summary.contains("replaysOnly")) << "both totals, for comparison";
    EXPECT_TRUE(summary["replaysOnly"].contains("totalBattles"));

    EXPECT_EQ(summary["policy"], "random");
    ASSERT_TRUE(summary.contains("otherPolicy")) << "the campaign prints both auto policies";
    EXPECT_EQ(summary["otherPolicy"]["policy"], "smart");
    // The other policy's totals must have the same fields as the main ones, whatever those fields
    // are.
    EXPECT_EQ(Keys(summary["otherPolicy"]["replaysOnly"]), Keys(summary["replaysOnly"]));

    // With upgrades off the campaign itself is the replays-only one, so its summary has nothing to
    // compare with and must leave `replaysOnly` out.
    const Ran replays = Vantorra(arguments + " --jobs 2 --no-upgrades --backend docstore");
    ASSERT_EQ(replays.code, 0) << Stderr();
    const json alone = json::parse(replays.lines.back());
    EXPECT_FALSE(alone["upgrades"].get<bool>());
    EXPECT_FALSE(alone.contains("replaysOnly"));
}

// The targets of docs/balance.md, on a sample small enough for every build: ten battles a stage,
// three campaign players. The full measurement (50 runs, 20 players) is the page's own output.
TEST_F(BalanceTest, TheShippedCampaignMeetsItsTargetsOnASmallSample) {
    const Ran stages = Vantorra("balance --stage all --runs 10 --json --jobs 4");
    ASSERT_EQ(stages.code, 0) << Stderr();
    ASSERT_GE(stages.lines.size(), 2u);
    // The chapter is printed as a string and compared as a number, since as text "10" would sort
    // before "9". A chapter that does not start with a number makes stoi throw, which fails the
    // test.
    const auto chapterOf = [](const json& line) {
        return std::stoi(line["chapter"].get<std::string>());
    };
    // A first pass finds the highest chapter, so the check on the final chapter follows the
    // content without a number written here.
    int lastChapter = 0;
    for (size_t i = 0; i + 1 < stages.lines.size(); ++i)
        lastChapter = std::max(lastChapter, chapterOf(json::parse(stages.lines[i])));
    // With a single chapter the same lines would have to reach 0.9 and stay under 0.2 at once.
    ASSERT_GT(lastChapter, 1);
    for (size_t i = 0; i + 1 < stages.lines.size(); ++i) {
        SCOPED_TRACE(stages.lines[i]);
        const json line = json::parse(stages.lines[i]);
        const int chapter = chapterOf(line);
        if (chapter == 1) {
            // Over ten battles this allows one loss at most: 9 wins give 0.9 and pass, 8 give 0.8
            // and fail.
            EXPECT_GE(line["winRate"].get<double>(), 0.9) << "the start team wins";
        }
        if (chapter == lastChapter) {
            // Strictly below 0.2, so one win in ten passes and two do not. Chapters between the
            // first and the last have no bound on their win rate here.
            EXPECT_LT(line["winRate"].get<double>(), 0.2) << "but not here";
        }
    }
    EXPECT_EQ(json::parse(stages.lines.back())["stalled"], 0);

    const Ran campaign = Vantorra("balance --campaign --players 3 --json --jobs 4");
    ASSERT_EQ(campaign.code, 0) << Stderr();
    ASSERT_GE(campaign.lines.size(), 2u);
    for (size_t i = 0; i + 1 < campaign.lines.size(); ++i) {
        SCOPED_TRACE(campaign.lines[i]);
        const json line = json::parse(campaign.lines[i]);
        EXPECT_EQ(line["cleared"], 3) << "every player clears every stage";
        const json& spread = line["battlesToClear"];
        EXPECT_LE(spread["median"].get<int>(), 3);
        EXPECT_LE(spread["p90"].get<int>(), 8);
        EXPECT_LE(spread["max"].get<int>(), 15);
    }
    const json summary = json::parse(campaign.lines.back());
    EXPECT_EQ(summary["stalled"], 0);
    EXPECT_EQ(summary["replaysOnly"]["stalled"], 0);
    // The comparison is strict: equal medians fail, as upgrades would then save nothing.
    EXPECT_LT(summary["totalBattles"]["median"].get<int>(),
              summary["replaysOnly"]["totalBattles"]["median"].get<int>())
        << "upgrading saves battles over replaying only";
    const json& other = summary["otherPolicy"];
    EXPECT_EQ(other["stalled"], 0);
    EXPECT_LT(other["totalBattles"]["median"].get<int>(),
              other["replaysOnly"]["totalBattles"]["median"].get<int>())
        << "on the " << other["policy"] << " auto policy too";
}

TEST_F(BalanceTest, ThePolicyAndTheMechanicLeftOutArePlayedAndWrongOnesRefused) {
    const Ran smart = Vantorra("balance --stage STAGE_1_1 --runs 2 --policy smart --json");
    ASSERT_EQ(smart.code, 0) << Stderr();
    // One stage was asked for, so there is one stage line and the summary.
    ASSERT_EQ(smart.lines.size(), 2u);
    EXPECT_EQ(json::parse(smart.lines.back())["policy"], "smart");

    // Each mechanic plays the stage twice and says what leaving it out did; without their
    // skills the start team cannot win a stage it always wins with them.
    const struct {
        const char* without;
        const char* stage;
        // Whether a large loss of wins is expected. For the other mechanics only the fields and
        // the arithmetic of the change are checked, not its size or sign.
        bool drops;
    } cases[] = {{"crits", "STAGE_1_1", false},  {"blocks", "STAGE_1_1", false},
                 {"evasion", "STAGE_1_1", false}, {"buffs", "STAGE_1_1", false},
                 {"heals", "STAGE_1_1", false},   {"skills", "STAGE_2_2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.without);
        const Ran ran = Vantorra(std::string("balance --stage ") + c.stage +
                                 " --runs 3 --json --without " + c.without);
        ASSERT_EQ(ran.code, 0) << Stderr();
        ASSERT_EQ(ran.lines.size(), 2u);
        const json line = json::parse(ran.lines[0]);
        EXPECT_EQ(Keys(line), (std::set<std::string>{"stage", "chapter", "without", "winRate",
                                                     "winRateWithout", "change"}));
        EXPECT_EQ(line["without"], c.without);
        // The change is in percentage points, rounded to one decimal. With 3 wins of 3 against 2
        // of 3 the difference is -0.333, times 1000 is about -333, and divided by 10 gives -33.3.
        EXPECT_DOUBLE_EQ(line["change"].get<double>(),
                         std::nearbyint(1000 * (line["winRateWithout"].get<double>() -
                                                line["winRate"].get<double>())) /
                             10);
        if (c.drops) {
            // With three runs and a full win rate, one win without skills gives -66.7 and passes,
            // while two give -33.3 and fail.
            EXPECT_LT(line["change"].get<double>(), -50) << line.dump();
        }
        const json summary = json::parse(ran.lines.back());
        EXPECT_EQ(summary["summary"], "without");
        // Only one stage is played, so it is named here even when the change is zero or a gain.
        EXPECT_EQ(summary["largestDropStage"], c.stage);
    }

    const struct {
        const char* arguments;
        // Text that stderr must contain. In the last case both options are valid by themselves,
        // and it is their combination that is refused.
        const char* says;
    } refused[] = {
        {"balance --stage STAGE_1_1 --policy clever", "--policy"},
        {"balance --stage STAGE_1_1 --without luck", "--without"},
        {"balance --campaign --without crits", "--without compares stages"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.arguments);
        const Ran ran = Vantorra(r.arguments);
        // Refused arguments and team files exit with 2, apart from the 1 of a battle that cannot
        // be paid for in the stamina test below.
        EXPECT_EQ(ran.code, 2);
        EXPECT_NE(Stderr().find(r.says), std::string::npos) << Stderr();
    }
}

TEST_F(BalanceTest, ATeamFilePlaysInPlaceOfTheStartTeamAndItsFaultsNameTheirPlace) {
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is handed to the binary. Writing the same name again replaces the old text, which lets
    // the cases share bad.json.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(directory_ / name) << text;
        return (directory_ / name).string();
    };
    // Equipment appears in both accepted forms, a bare id and an object with a level, and the
    // second hero leaves out `evolve` and `equipment`. Level 20 is the top of the range named in
    // the faults below.
    const std::string good =
        write("good.json", R"({"heroes": [{"id": "AERIN", "level": 20, "evolve": 1,
                                     "equipment": ["IRON_SWORD", {"id": "OAK_BUCKLER", "level": 3}]},
                                    {"id": "KESTREL", "level": 10}]})");
    const Ran ran =
        Vantorra("balance --stage STAGE_1_1 --runs 2 --json --jobs 2 --team \"" + good + "\"");
    ASSERT_EQ(ran.code, 0) << Stderr();
    ASSERT_EQ(ran.lines.size(), 2u);
    EXPECT_EQ(json::parse(ran.lines[0])["team"], good);

    struct Case {
        const char* text;
        const char* expected;
    };
    // Each text holds one fault. Places count from zero, so the second item of the first hero is
    // heroes[0].equipment[1]. "AERIN" as equipment is a real id of the wrong kind.
    const Case cases[] = {
        {R"({"heroes": [{"id": "NOBODY"}]})", "heroes[0].id: no hero \"NOBODY\""},
        {R"({"heroes": [{"id": "AERIN", "level": 99}]})",
         "heroes[0].level: a whole number from 1 to 20"},
        {R"({"heroes": [{"id": "MIRELLE", "evolve": 1}]})", "\"MIRELLE\" evolves no further"},
        {R"({"heroes": [{"id": "AERIN", "equipment": ["IRON_SWORD", "ASH_STAFF"]}]})",
         "heroes[0].equipment[1]: \"ASH_STAFF\" has no position left free"},
        {R"({"heroes": [{"id": "AERIN", "equipment": ["AERIN"]}]})", "no equipment \"AERIN\""},
        {R"({"heroes": []})", "heroes: an array of one to 5 heroes"},
        {"not json", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = write("bad.json", c.text);
        const Ran bad = Vantorra("balance --stage STAGE_1_1 --runs 1 --team \"" + path + "\"");
        EXPECT_EQ(bad.code, 2);
        // The team is checked before anything is printed, so a refused file leaves no partial
        // results on stdout.
        EXPECT_TRUE(bad.out.empty());
        EXPECT_NE(Stderr().find(c.expected), std::string::npos) << Stderr();
    }
    // A folder named in its place is refused by name, not read as an empty team.
    const Ran folder =
        Vantorra("balance --stage STAGE_1_1 --runs 1 --team \"" + directory_.string() + "\"");
    EXPECT_EQ(folder.code, 2);
    EXPECT_NE(Stderr().find(directory_.string() + ": is a directory, not a regular file"),
              std::string::npos)
        << Stderr();
}

TEST_F(BalanceTest, BattleRunsStartFromTheStoredPlayerAndLeaveItsDatabaseAlone) {
    // All four commands share this database, so their order matters: each one meets whatever the
    // earlier ones stored.
    const std::string db = "--db \"" + (directory_ / "player.sqlite3").string() + "\"";
    // A fresh player holds 30 stamina and the stage costs 4: ten runs carried over would run dry.
    const Ran runs = Vantorra("battle --stage STAGE_1_1 --runs 10 " + db);
    // Ten runs at 4 stamina cost 40, more than the 30 held, so success shows that each run begins
    // again from the stored player.
    ASSERT_EQ(runs.code, 0) << Stderr();
    EXPECT_NE(runs.out.find("10 battles"), std::string::npos) << runs.out;
    // Waiting for stamina happens on the runs' own clock: the next process is not short of it.
    const Ran waited = Vantorra("battle --stage STAGE_3_4 --runs 12 --recover-stamina " + db);
    ASSERT_EQ(waited.code, 0) << Stderr();
    // Seven runs cost 28 of the 30, which works only if the two commands before took almost
    // nothing from the stored player. This time the spending is kept.
    const Ran next = Vantorra("battle --stage STAGE_1_1 --runs 7 --keep-progress " + db);
    ASSERT_EQ(next.code, 0) << Stderr();
    EXPECT_NE(next.out.find("7 battles"), std::string::npos) << next.out;
    // About 2 stamina remain, less than the 4 one battle costs, so the spending must have reached
    // the database and outlived the process that did it.
    const Ran dry = Vantorra("battle --stage STAGE_1_1 --runs 2 --keep-progress " + db);
    EXPECT_EQ(dry.code, 1) << "progress kept: the stamina spent is gone";
    EXPECT_NE(Stderr().find("ERROR_NOT_ENOUGH_STAGE_STAMINA"), std::string::npos) << Stderr();
}

// Every file and folder under `root`, each file by its size and a hash of its bytes (a failure
// names the files that changed without printing a database).
std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
    // A sorted map makes two snapshots comparable whatever order the directory is walked in.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            // The trailing slash sets a folder apart from a file of the same name, and listing
            // folders lets a new empty one be noticed.
            files[name + "/"] = "";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        // std::hash is only sure to repeat within one run of a program, which is enough as both
        // snapshots are taken by this process. Times are not recorded, so rewriting a file with
        // the same bytes passes.
        files[name] = std::to_string(bytes.size()) + " bytes, hash " +
                      std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

TEST_F(BalanceTest, ToolsOnScratchStoresLeaveThePlayersDataDirectoryByteForByte) {
    // A player as the game leaves one: a guest logged in through the screens, its login stored.
    const std::filesystem::path xdg = directory_ / "xdg", player = xdg / "vantorra";
    // These commands go through Shell because Vantorra() always passes --data-dir, and here the
    // tools have to find the player's directory from the environment. HOME is redirected too,
    // which keeps the real home directory out of the test.
    const std::string environment = "XDG_DATA_HOME=\"" + xdg.string() + "\" HOME=\"" +
                                    (directory_ / "home").string() + "\" \"" + VANTORRA_BINARY +
                                    "\" ";
    const std::filesystem::path script = directory_ / "guest.script";
    std::ofstream(script) << "wait 2\nclick Canvas/ClickStart\nwait 1\n"
                             "click Canvas/LoginDialog/Guest\nwait 1\n"
                             "type Overlay/InputDialog/Card/Input Keeper\n"
                             "click Overlay/InputDialog/Card/Buttons/Ok\nwait 3\n";
    ASSERT_EQ(Shell(environment + "play --headless --script \"" + script.string() + "\"").code, 0)
        << Stderr();
    const auto before = Snapshot(player);
    // Guards against an empty comparison: had the game stored nothing here, the checks below could
    // pass without proving anything.
    ASSERT_TRUE(before.count("settings.json")) << "the seeded player has stored settings";

    // The picture lies outside the player's directory, so writing it does not alter the snapshot.
    const std::string picture = (directory_ / "preview.png").string();
    const char* const tools[] = {
        "ui lint --size 450x800",
        "battle --stage STAGE_1_1 --runs 2",
        "balance --stage STAGE_1_1 --runs 2 --jobs 1",
        "preview --item AERIN --level 5",
    };
    for (const char* tool : tools) {
        SCOPED_TRACE(tool);
        EXPECT_EQ(Shell(environment + tool).code, 0) << Stderr();
        // Each tool is compared with the same first snapshot, so a change made by one also fails
        // those after it; the first tool reported is the one to look at.
        EXPECT_EQ(Snapshot(player), before);
    }
    EXPECT_EQ(Shell(environment + "preview --item AERIN --screenshot \"" + picture + "\"").code, 0)
        << Stderr();
    EXPECT_EQ(Snapshot(player), before) << "preview --screenshot";
}

}  // namespace
