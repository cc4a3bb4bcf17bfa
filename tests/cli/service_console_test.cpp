// The service console, line by line: a session from a guest login to a won stage, bad lines, and
// the console's own operations.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include "cli/ServiceConsole.h"
#include "cli/ServiceJson.h"
#include "support/DocExamples.h"
#include "engine/Device.h"
#include "engine/Settings.h"

namespace vantorra::cli {
namespace {

// Gives each test its own directory with its own database and settings file. The settings and the
// device clock are reached through static calls, not through the console, so SetUp and TearDown
// have to open and undo them around each test. A test adjusts options_ if it needs to, builds a
// console from them, and sends it lines with Send, which turns a Json value into one line of text
// and parses the text that comes back.
class ServiceConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side apart, and the test name keeps
        // the tests of one process apart. An id can come round again, so the next line clears
        // whatever an earlier run left under the same name.
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-console-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        // The settings have to be open before a test builds its console, because a login is
        // written there as PLAYER_ID and tests read it back.
        engine::Settings::Open(directory_ / "settings.json");
        options_.dbPath = directory_ / "QelmarDb.sqlite3";
        options_.contentDir = std::filesystem::path(VANTORRA_SOURCE_DIR) / "content" / "default";
        options_.fastPasswordHash = true;
    }
    void TearDown() override {
        // Close the settings before the directory that holds their file is deleted.
        engine::Settings::Close();
        // SetClock and AdvanceClock move a clock that outlives the console, so without this reset
        // the next test would start at the time this one left.
        engine::Device::ResetClock();
        std::filesystem::remove_all(directory_);
    }
    // Sends one line and parses the answer.
    Json Send(ServiceConsole& console, const Json& line) { return Json::parse(console.Handle(line.dump())); }

    std::filesystem::path directory_;
    // Changes have to be made before the console is constructed, as the document store test does
    // with the backend and the path.
    ServiceConsoleOptions options_;
};

// The console examples of the docs, as printed: each request line (the quoted JSON after
// `printf '%s\n'`) is answered ok, and where the doc shows the answers, each answer begins as shown
// (up to the "..." that stands for the rest).
TEST_F(ServiceConsoleTest, TheDocsExamplesAnswerAsPrinted) {
    // Guards against a pass without any checks: if the docs changed their quoting, no fence would
    // yield a request, the loops would do nothing, and only this flag would fail the test.
    bool found = false;
    for (const char* doc : {"/README.md", "/docs/console.md"}) {
        for (const test::DocFence& fence : test::DocFences(std::string(VANTORRA_SOURCE_DIR) + doc)) {
            std::istringstream lines(fence.body);
            std::string line;
            std::vector<std::string> requests, shown;
            while (std::getline(lines, line)) {
                // The searched text is 14 characters long: "printf" and a space make 7, the quoted
                // %s\n makes 6, and the closing space 1. The scan below therefore starts at printf
                // + 14, just past the format string.
                const size_t printf = line.find("printf '%s\\n' ");
                if (printf == std::string::npos) {
                    // A line counts as a shown answer only when it starts with a brace and a
                    // request came before it in the same fence, so JSON printed ahead of the
                    // command is ignored.
                    if (!requests.empty() && line.rfind("{", 0) == 0) shown.push_back(line);
                    continue;
                }
                // Walks the quoted texts after the format string. Single quotes in a shell cannot
                // contain another one, so the next quote always closes the text. For
                // '{"op":"Tables"}' '{"op":"Logout"}' it collects two requests, then finds no
                // further quote and ends. A quoted text that does not begin with a brace belongs
                // to something else on the command line and stops the walk.
                for (size_t open = line.find('\'', printf + 14); open != std::string::npos;) {
                    const size_t close = line.find('\'', open + 1);
                    if (close == std::string::npos || line[open + 1] != '{') break;
                    requests.push_back(line.substr(open + 1, close - open - 1));
                    open = line.find('\'', close + 1);
                }
            }
            if (requests.empty()) continue;
            found = true;
            SCOPED_TRACE(std::string(doc) + ": " + fence.body);
            // Each fence starts from an empty store, so one example cannot depend on players made
            // by another. The console of the previous fence is already destroyed here, and
            // removing a file that does not exist is no error.
            std::filesystem::remove(options_.dbPath);
            ServiceConsole console(options_);
            ASSERT_TRUE(console.Ok()) << console.Error();
            // All requests of a fence go to one console in order, because later lines may need the
            // login made by earlier ones.
            for (size_t i = 0; i < requests.size(); ++i) {
                const std::string answer = console.Handle(requests[i]);
                EXPECT_TRUE(Json::parse(answer).value("ok", false)) << answer;
                // A doc may show fewer answers than it sends requests; the rest are only checked
                // for ok.
                if (i < shown.size()) {
                    // Without "..." in the line, find gives npos and substr keeps the whole line.
                    // The comparison is on text, not on parsed JSON, so the member order of the
                    // answer has to match the doc as well.
                    const std::string head = shown[i].substr(0, shown[i].find("..."));
                    EXPECT_EQ(answer.substr(0, head.size()), head);
                }
            }
        }
    }
    EXPECT_TRUE(found) << "no console example found in the docs";
}

// One session in which each step feeds the next: the login gives the player id, StartStage gives
// the session that FinishStage needs, and Tables then shows what was stored. The order matters,
// and Logout has to stay last.
TEST_F(ServiceConsoleTest, AGuestPlaysAndWinsTheFirstStage) {
    ServiceConsole console(options_);
    ASSERT_TRUE(console.Ok()) << console.Error();
    EXPECT_TRUE(Send(console, {{"op", "Seed"}, {"args", {{"seed", 3}}}})["ok"]);
    const Json clock = Send(console, {{"op", "SetClock"}, {"args", {{"ticks", 639000000000000000}}}});
    // A millisecond is 10000 ticks, so 639000000000000000 ticks are 63900000000000 ms.
    EXPECT_EQ(clock["result"]["ms"], 63900000000000);

    const Json login = Send(console, {{"op", "GuestLogin"}, {"args", {{"deviceId", "console-device"}}}});
    ASSERT_TRUE(login["ok"]) << login.dump();
    const std::string playerId = login["result"]["player"]["id"];
    EXPECT_EQ(engine::Settings::GetString("PLAYER_ID"), playerId) << "the login is kept, as the game keeps it";

    EXPECT_TRUE(Send(console, {{"op", "SetProfileName"}, {"args", {{"profileName", "Tess"}}}})["ok"]);
    const Json staminas = Send(console, {{"op", "GetStaminaList"}});
    ASSERT_EQ(staminas["result"]["list"].size(), 1u);
    // The amount before the stage is the baseline for the checks below, so they depend only on the
    // stage's cost of 4 and not on how much stamina a new player gets.
    const int full = staminas["result"]["list"][0]["amount"];

    const Json start = Send(console, {{"op", "StartStage"}, {"args", {{"stageDataId", "STAGE_1_1"}}}});
    ASSERT_TRUE(start["ok"]) << start.dump();
    EXPECT_EQ(start["result"]["stamina"]["amount"], full - 4);
    const std::string session = start["result"]["session"];

    // Battle result 2 with no dead character earns rating 3. The document store test sends the
    // same result with one dead character and gets 2.
    const Json win = Send(console, {{"op", "FinishStage"},
                                    {"args", {{"session", session}, {"battleResult", 2}, {"deadCharacters", 0}}}});
    ASSERT_TRUE(win["ok"]) << win.dump();
    EXPECT_EQ(win["result"]["rating"], 3);
    EXPECT_EQ(win["result"]["rewardPlayerExp"], 20);
    EXPECT_EQ(win["result"]["clearStage"]["bestRating"], 3);
    EXPECT_EQ(win["result"]["player"]["profileName"], "Tess");

    // A session can be finished once. The same line sent again must be refused, or a script could
    // collect the reward repeatedly.
    const Json again = Send(console, {{"op", "FinishStage"},
                                      {"args", {{"session", session}, {"battleResult", 2}, {"deadCharacters", 0}}}});
    // Comparing the whole object also proves that the refusal carries no result or reason. The
    // outer parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(again, (Json{{"op", "FinishStage"}, {"ok", false}, {"error", "ERROR_INVALID_BATTLE_SESSION"}}));

    // Read after the refused second finish, so the 20 exp and the single clear stage below also
    // show that the repeat paid nothing.
    const Json tables = Send(console, {{"op", "Tables"}})["result"];
    EXPECT_EQ(tables["currentPlayerId"], playerId);
    // The sizes are asserted, not just expected, because the next lines index the lists, and
    // reading a missing element of a const Json is undefined.
    ASSERT_EQ(tables["players"].size(), 1u);
    EXPECT_EQ(tables["players"][0]["exp"], 20);
    EXPECT_GE(tables["players"][0]["level"], 1);
    ASSERT_EQ(tables["clearStages"].size(), 1u);
    EXPECT_EQ(tables["clearStages"][0]["dataId"], "STAGE_1_1");
    EXPECT_EQ(tables["staminas"][0]["amount"], full - 4) << "routed into the tables";
    ASSERT_FALSE(tables["items"].empty());
    EXPECT_TRUE(tables["items"][0].contains("sellPrice"));

    EXPECT_TRUE(Send(console, {{"op", "Logout"}})["ok"]);
    // The console is still running, but without a login the operation is refused with the
    // service's own error code.
    EXPECT_EQ(Send(console, {{"op", "GetItemList"}})["error"], "ERROR_INVALID_LOGIN_TOKEN");
}

// No Login line is sent after Register. The settings, an operation that needs a login, and the
// current player in the tables must all agree that the new account is already logged in.
TEST_F(ServiceConsoleTest, ANewAccountIsLoggedIn) {
    ServiceConsole console(options_);
    ASSERT_TRUE(console.Ok()) << console.Error();
    const Json made =
        Send(console, {{"op", "Register"}, {"args", {{"username", "tess"}, {"password", "pw"}}}});
    ASSERT_TRUE(made["ok"]) << made.dump();
    const std::string playerId = made["result"]["player"]["id"];
    EXPECT_EQ(engine::Settings::GetString("PLAYER_ID"), playerId);
    const Json items = Send(console, {{"op", "GetItemList"}});
    EXPECT_TRUE(items["ok"]) << items.dump();
    EXPECT_EQ(Send(console, {{"op", "Tables"}})["result"]["currentPlayerId"], playerId);
}

// A store fault answers the code the game shows, and what the store said, so a script can tell a
// full disk from a broken rule.
TEST_F(ServiceConsoleTest, AStoreFaultAnswersTheStoresReason) {
    ServiceConsole console(options_);
    ASSERT_TRUE(console.Ok()) << console.Error();
    // The login has to succeed before the trigger exists, so that there is a player row for the
    // later update to hit.
    ASSERT_TRUE(Send(console, {{"op", "GuestLogin"}, {"args", {{"deviceId", "full-disk"}}}})["ok"]);
    // A second connection makes every write of a player fail as a full disk would.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(options_.dbPath.c_str(), &db), SQLITE_OK);
    // A trigger is part of the database schema, so it stays after this connection closes and fires
    // for the console's own connection. It needs the player table, which is there once the console
    // has opened the store. ABORT fails the statement with the given text; only updates of player
    // are affected, while reads and inserts work on.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER full BEFORE UPDATE ON player BEGIN SELECT RAISE(ABORT, "
                           "'no room left on "
                           "the device'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const Json answer =
        Send(console, {{"op", "SetProfileName"}, {"args", {{"profileName", "Tess"}}}});
    EXPECT_EQ(answer["error"], "ERROR_UNKNOW");
    // The default of an empty text turns a missing reason into a failed expectation with the
    // answer printed, where a direct read would throw.
    EXPECT_NE(answer.value("reason", "").find("no room left on the device"), std::string::npos)
        << answer.dump();
    // Sent straight after the fault on the same console, so a reason kept from the earlier answer
    // would show up here.
    const Json sold = Send(console, {{"op", "SellItems"}, {"args", {{"items", {{"nothing", 1}}}}}});
    EXPECT_FALSE(sold.contains("reason")) << "an answer without a fault has none: " << sold.dump();
}

// Repeats the core of the session on the other backend: login, start, finish. Backend and path are
// switched before the console is built.
TEST_F(ServiceConsoleTest, TheDocumentStoreBackendAnswersTheSameWay) {
    options_.backend = ServiceBackend::DocStore;
    options_.dbPath = directory_ / "QelmarDb.db";
    ServiceConsole console(options_);
    ASSERT_TRUE(console.Ok()) << console.Error();
    ASSERT_TRUE(Send(console, {{"op", "GuestLogin"}, {"args", {{"deviceId", "doc-device"}}}})["ok"]);
    const Json start = Send(console, {{"op", "StartStage"}, {"args", {{"stageDataId", "STAGE_1_1"}}}});
    ASSERT_TRUE(start["ok"]) << start.dump();
    const Json win = Send(console, {{"op", "FinishStage"},
                                    {"args", {{"session", start["result"]["session"]}, {"battleResult", 2},
                                              {"deadCharacters", 1}}}});
    EXPECT_EQ(win["result"]["rating"], 2);
    // Shows that the store was written to the configured path and not just held in memory.
    EXPECT_TRUE(std::filesystem::exists(options_.dbPath));
}

// The table `service --ops` prints and docs/console.md is written from: it names every operation
// the console answers, and each operation takes exactly the arguments listed, of the listed types.
TEST_F(ServiceConsoleTest, TheOperationTableMatchesWhatTheConsoleReads) {
    ServiceConsole console(options_);
    ASSERT_TRUE(console.Ok()) << console.Error();
    std::vector<std::string> listed;
    for (const ConsoleOperation& op : ConsoleOperations()) listed.push_back(op.name);
    // OperationNames is compared element by element, so the table, which has an order of its own,
    // is sorted first.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, console.OperationNames());

    // One plain value for each argument type the table may name. The values only need the right
    // type; whether they refer to anything real does not matter here.
    const std::map<std::string, Json> samples = {
        {"string", "x"}, {"integer", 0}, {"boolean", false}, {"object", Json::object()}};
    for (const ConsoleOperation& op : ConsoleOperations()) {
        SCOPED_TRACE(op.name);
        Json args = Json::object();
        for (const ConsoleArgument& argument : op.arguments) {
            // Stops with the unknown type's name, where at() on the next line would throw without
            // saying which argument was meant.
            ASSERT_TRUE(samples.count(argument.type)) << argument.type;
            args[argument.name] = samples.at(argument.type);
        }
        const Json answer = Send(console, {{"op", op.name}, {"args", args}});
        const std::string error = answer.value("error", "");
        // The operation may well fail, for example because nothing is called "x" or no one is
        // logged in. Only an error that begins with BAD_REQUEST would mean that the table and the
        // console disagree about the arguments.
        EXPECT_EQ(error.rfind("BAD_REQUEST", 0), std::string::npos) << answer.dump();
        // Each listed argument is read: without it the operation is refused, naming it.
        for (const ConsoleArgument& argument : op.arguments) {
            // Removes one argument at a time and leaves the others valid, so the error can only
            // name the missing one. It also fixes an order: the arguments are checked before any
            // rule of the service, such as the need for a login.
            Json fewer = args;
            fewer.erase(argument.name);
            const Json refused = Send(console, {{"op", op.name}, {"args", fewer}});
            EXPECT_EQ(refused.value("error", ""),
                      std::string("BAD_REQUEST: missing argument \"") + argument.name + "\"");
        }
    }
    const std::string text = ConsoleOperationsText();
    EXPECT_NE(text.find("OpenLootBox lootBoxDataId:string packIndex:integer"), std::string::npos) << text;
}

// docs/console.md's table of operations is the one `service --ops --markdown` prints, so the doc
// follows every operation added to the service; on a difference the message is the table to paste.
TEST(ServiceConsoleDocs, TheDocsTableIsTheOperationTable) {
    std::ifstream doc(std::string(VANTORRA_SOURCE_DIR) + "/docs/console.md");
    ASSERT_TRUE(doc) << "docs/console.md";
    std::string line, table;
    bool inTable = false;
    while (std::getline(doc, line)) {
        // The header row itself is part of the table, so the flag is set before the line is added.
        if (line.rfind("| Operation |", 0) == 0) inTable = true;
        if (!inTable) continue;
        // The first empty line ends the table. If the header is never found, the table stays empty
        // and the comparison below fails.
        if (line.empty()) break;
        table += line + "\n";
    }
    EXPECT_EQ(table, ConsoleOperationsMarkdown()) << "the table for docs/console.md:\n"
                                                  << ConsoleOperationsMarkdown();
}

TEST_F(ServiceConsoleTest, BadLinesAreAnsweredAndTheConsoleGoesOn) {
    ServiceConsole console(options_);
    ASSERT_TRUE(console.Ok()) << console.Error();
    struct Case {
        std::string line;
        std::string error;  // the start of the answer's error
    };
    // The rows fail at different stages of reading a line: the JSON itself, the op, its name, a
    // missing argument, an argument of the wrong type, an amount inside an object, and the type of
    // args. The last row is well formed and passes all of these, and is refused only because this
    // test never logs in.
    const Case cases[] = {
        {"{not json", "BAD_REQUEST: malformed JSON"},
        {"[1,2]", "BAD_REQUEST: a line needs an \"op\" text"},
        {R"({"op":"Fly"})", "BAD_REQUEST: unknown op \"Fly\""},
        {R"({"op":"Login","args":{"username":"a"}})", "BAD_REQUEST: missing argument \"password\""},
        {R"({"op":"OpenLootBox","args":{"lootBoxDataId":"x","packIndex":"one"}})",
         "BAD_REQUEST: argument \"packIndex\" must be a whole number"},
        {R"({"op":"SellItems","args":{"items":{"a":1.5}}})", "BAD_REQUEST: argument \"items\": the amount of \"a\""},
        {R"({"op":"GetItemList","args":[]})", "BAD_REQUEST: \"args\" must be an object"},
        {R"({"op":"GetItemList"})", "ERROR_INVALID_LOGIN_TOKEN"},
    };
    for (const Case& c : cases) {
        const Json answer = Json::parse(console.Handle(c.line));
        EXPECT_EQ(answer["ok"], false) << c.line;
        // rfind with position 0 looks only at the start of the text, so 0 means that the error
        // begins with the expected words.
        EXPECT_EQ(answer["error"].get<std::string>().rfind(c.error, 0), 0u) << c.line << " -> " << answer.dump();
    }
    // A blank line gets an empty answer, not a JSON one, so it is compared as text; parsing it
    // would throw.
    EXPECT_EQ(console.Handle("   "), "");
    EXPECT_TRUE(Json::parse(console.Handle(R"({"op":"GetAvailableLootBoxList"})"))["ok"]);
}

// Lines that once aborted the console, wrapped its clock or read a number as another one. Each is
// answered with valid UTF-8 JSON (the parse below checks it) and the next line is answered too.
// Rows run in order: the clock rows start from the clock the row before left.
TEST_F(ServiceConsoleTest, HostileLinesAreAnsweredAndTheConsoleGoesOn) {
    ServiceConsole console(options_);
    ASSERT_TRUE(console.Ok()) << console.Error();
    // The line's object and the args object are two levels themselves, so kMaxNesting - 2 arrays
    // reach the limit exactly and one more exceeds it. With the 64 of the message, 62 arrays pass
    // and 63 are refused. The accepted row also shows that an argument the operation does not know
    // is ignored.
    const auto nested = [](size_t levels) {  // an "args" member `levels` arrays deep
        return R"({"op":"GetAvailableLootBoxList","args":{"a":)" + std::string(levels, '[') +
               std::string(levels, ']') + "}}";
    };
    // With the clock at this value, one more millisecond leaves the range. The row with
    // 922337203685477 ms is sharper: it makes 9223372036854770000 ticks, which still fits a signed
    // 64-bit number, but adding it to the clock would overflow. From 0, the negative moves must be
    // refused in the same way.
    const std::string maxTicks = std::to_string(engine::kMaxTicks);
    // Holds a NUL inside the op text. The row passes sizeof - 1 as the length, which keeps that
    // NUL and drops only the terminator; building the string from the pointer alone would stop at
    // the NUL and test a cut line.
    static const char kNul[] = "{\"op\":\"Tables\0\"}";
    const std::string malformed = "BAD_REQUEST: malformed JSON";
    const std::string tooDeep = "BAD_REQUEST: nested deeper than 64 levels";
    struct Case {
        std::string line;
        std::string error;  // the start of the answer's error; empty when the line succeeds
    };
    // Several rows sit on a number's edge: 2147483648 is one above the largest 32-bit int,
    // 18446744073709551615 would turn into -1 if read as signed, and 1e400 fits no double, so the
    // parser rejects it, while 1e300 parses but is not a whole number. In the row with 100
    // brackets, an escaped quote comes before them: a depth count that ignored the escape would
    // think the text had ended and refuse the line.
    const Case cases[] = {
        {"{\"op\":\xff}", malformed},
        {"{\"op\":\"GuestLogin\",\"args\":{\"deviceId\":\"\xff\"}}", malformed},
        {"{\"op\":\"GuestLogin\",\"args\":{\"deviceId\":\"\xe2\x80\"}}", malformed},  // a cut character
        {"{\xe2\x80\x9cop\xe2\x80\x9d:\xe2\x80\x9cTables\xe2\x80\x9d}", malformed},   // typographic quotes
        {R"({"op":"GuestLogin","args":{"deviceId":"\udc00"}})", malformed},             // a lone surrogate
        {std::string(kNul, sizeof kNul - 1), malformed},
        {nested(100'000), tooDeep},
        {nested(ServiceConsole::kMaxNesting - 2), ""},
        {nested(ServiceConsole::kMaxNesting - 1), tooDeep},
        {R"({"op":"GuestLogin","args":{"deviceId":"\")" + std::string(100, '[') + "\"}}", ""},  // brackets in a text
        {R"({"op":"GuestLogin","args":{"deviceId":{"id":"x"}}})", "BAD_REQUEST: argument \"deviceId\" must be a text"},
        {R"({"op":"SellItems","args":{"items":"all"}})", "BAD_REQUEST: argument \"items\" must be an object"},
        {R"({"op":"ValidateLoginToken","args":{"refreshToken":1}})",
         "BAD_REQUEST: argument \"refreshToken\" must be true or false"},
        {R"({"op":"OpenLootBox","args":{"lootBoxDataId":"x","packIndex":18446744073709551615}})",
         "BAD_REQUEST: argument \"packIndex\" is out of range"},
        {R"({"op":"OpenLootBox","args":{"lootBoxDataId":"x","packIndex":2147483648}})",
         "BAD_REQUEST: argument \"packIndex\" is out of range"},
        {R"({"op":"SellItems","args":{"items":{"a":18446744073709551615}}})",
         "BAD_REQUEST: argument \"items\": the amount of \"a\" is out of range"},
        {R"({"op":"FinishRewardVideo","args":{"amount":1e400}})", malformed},
        {R"({"op":"FinishRewardVideo","args":{"amount":1e300}})", "BAD_REQUEST: argument \"amount\" must be a whole number"},
        {R"({"op":"Seed","args":{"seed":-1}})", "BAD_REQUEST: argument \"seed\" is out of range"},
        {R"({"op":"GuestLogin","args":{"deviceId":")" + std::string(ServiceConsole::kMaxLineBytes, 'x') + "\"}}",
         "BAD_REQUEST: a line may hold at most"},
        {R"({"op":"SetClock","args":{"ticks":9223372036854775807}})", "BAD_REQUEST: argument \"ticks\" is out of range"},
        {R"({"op":"SetClock","args":{"ticks":)" + std::to_string(engine::kMaxTicks + 1) + "}}",
         "BAD_REQUEST: argument \"ticks\" is out of range"},
        {R"({"op":"SetClock","args":{"ticks":-1}})", "BAD_REQUEST: argument \"ticks\" is out of range"},
        {R"({"op":"SetClock","args":{"ticks":)" + maxTicks + "}}", ""},
        {R"({"op":"AdvanceClock","args":{"ms":1}})", "BAD_REQUEST: argument \"ms\" is out of range"},
        {R"({"op":"AdvanceClock","args":{"ms":922337203685477}})", "BAD_REQUEST: argument \"ms\" is out of range"},
        {R"({"op":"SetClock","args":{"ticks":0}})", ""},
        {R"({"op":"AdvanceClock","args":{"ms":-1}})", "BAD_REQUEST: argument \"ms\" is out of range"},
        {R"({"op":"AdvanceClock","args":{"ms":-922337203685477}})", "BAD_REQUEST: argument \"ms\" is out of range"},
    };
    for (const Case& c : cases) {
        // Some rows are as long as the line limit or longer, so only their start goes into the
        // failure message.
        SCOPED_TRACE(c.line.substr(0, 120));
        // Without exceptions a bad answer becomes a discarded value, so the test reports the row
        // it came from.
        const Json answer = Json::parse(console.Handle(c.line), nullptr, /*allow_exceptions=*/false);
        ASSERT_FALSE(answer.is_discarded()) << "not valid UTF-8 JSON";
        if (c.error.empty()) {
            EXPECT_EQ(answer["ok"], true) << answer.dump();
        } else {
            EXPECT_EQ(answer["ok"], false);
            EXPECT_EQ(answer.value("error", "").rfind(c.error, 0), 0u) << answer.dump();
        }
        EXPECT_TRUE(Send(console, {{"op", "GetAvailableLootBoxList"}})["ok"]);
    }
    // The last accepted clock row set 0, so one millisecond must give exactly the ticks of one
    // millisecond. Any refused move that had been partly applied would show in the sum.
    const Json clock = Send(console, {{"op", "AdvanceClock"}, {"args", {{"ms", 1}}}});
    EXPECT_EQ(clock["result"]["ticks"], engine::kTicksPerMillisecond) << "the refused moves left the clock alone";
    EXPECT_EQ(Send(console, {{"op", "SetClock"}, {"args", {{"ticks", engine::kMaxTicks}}}})["result"]["ms"],
              engine::kMaxTicks / engine::kTicksPerMillisecond);
    // The largest clock value is the last tick of the year 9999, one before the year 10000 begins.
    EXPECT_EQ(engine::kMaxTicks, engine::TicksFromDateTime(10000, 1, 1, 0, 0, 0) - 1);
}

// The console program keeps no more of an endless line than it needs to refuse it.
TEST_F(ServiceConsoleTest, TheProgramRefusesAnEndlessLineAndReadsOn) {
    // The long line is three times the limit, so its unread rest must be dropped up to the
    // newline. Were the rest taken as lines of its own, the second answer would be another refusal
    // and not the one for Seed. The line is made of brackets, yet the error is about length, so
    // the size is checked before the nesting.
    std::istringstream in(std::string(3 * ServiceConsole::kMaxLineBytes, '[') + "\n" +
                          R"({"op":"Seed","args":{"seed":1}})" + "\n");
    std::ostringstream out;
    std::ostringstream err;
    // A refused line is an answer, not a failure of the program, so the exit code stays 0.
    ASSERT_EQ(RunServiceConsole(in, out, err, options_), 0) << err.str();
    std::istringstream answers(out.str());
    std::string refused;
    std::string answered;
    std::getline(answers, refused);
    std::getline(answers, answered);
    EXPECT_EQ(Json::parse(refused)["error"].get<std::string>().rfind("BAD_REQUEST: a line may hold at most", 0), 0u);
    EXPECT_EQ(Json::parse(answered)["ok"], true);
}

// A text a damaged store hands back, bytes that are not UTF-8 included, still makes a valid answer.
TEST_F(ServiceConsoleTest, StoredTextThatIsNotUtf8IsAnsweredAsValidJson) {
    {
        // The block ends this console's life before the file is changed, so the second console
        // below has to load the damaged text from the store.
        ServiceConsole console(options_);
        ASSERT_TRUE(console.Ok()) << console.Error();
        ASSERT_TRUE(Send(console, {{"op", "GuestLogin"}, {"args", {{"deviceId", "damaged"}}}})["ok"]);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(options_.dbPath.c_str(), &db), SQLITE_OK);
    // X'54FF' is the letter T and the byte FF, which never occurs in UTF-8. SQLite's cast to TEXT
    // does not check the bytes, so they are stored as they are.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE player SET profileName = CAST(X'54FF' AS TEXT)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ServiceConsole console(options_);
    ASSERT_TRUE(console.Ok()) << console.Error();
    // This console is sent no login line, so the player it answers with comes from the login the
    // first console left behind.
    const Json answer = Json::parse(console.Handle(R"({"op":"ValidateLoginToken","args":{"refreshToken":false}})"),
                                    nullptr, /*allow_exceptions=*/false);
    ASSERT_FALSE(answer.is_discarded());
    // EF BF BD is U+FFFD, the replacement character: the T survives and the one bad byte becomes
    // one replacement.
    EXPECT_EQ(answer["result"]["player"]["profileName"], "T\xef\xbf\xbd");
    EXPECT_TRUE(Json::parse(console.Handle(R"({"op":"Tables"})"))["ok"]);
}

TEST_F(ServiceConsoleTest, ABrokenDatabaseFileIsRefusedWithItsPath) {
    {
        // The inner block closes the stream, so all 4096 bytes are on disk before the console
        // opens the file. They lack the header of an SQLite file, so the store cannot be read.
        std::ofstream file(options_.dbPath);
        file << std::string(4096, 'x');
    }
    ServiceConsole console(options_);
    EXPECT_FALSE(console.Ok());
    EXPECT_NE(console.Error().find(options_.dbPath.string()), std::string::npos) << console.Error();
}

}  // namespace
}  // namespace vantorra::cli
