// The service console, line by line: a session from a guest login to a won stage, bad lines, and
// the console's own operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/ServiceConsole.h"
#include "cli/ServiceJson.h"
#include "engine/Device.h"
#include "engine/Settings.h"

namespace vantorra::cli {
namespace {

class ServiceConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-console-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        engine::Settings::Open(directory_ / "settings.json");
        options_.dbPath = directory_ / "QelmarDb.sqlite3";
        options_.contentDir = std::filesystem::path(VANTORRA_SOURCE_DIR) / "content" / "default";
        options_.fastPasswordHash = true;
    }
    void TearDown() override {
        engine::Settings::Close();
        engine::Device::ResetClock();
        std::filesystem::remove_all(directory_);
    }
    // Sends one line and parses the answer.
    Json Send(ServiceConsole& console, const Json& line) { return Json::parse(console.Handle(line.dump())); }

    std::filesystem::path directory_;
    ServiceConsoleOptions options_;
};

TEST_F(ServiceConsoleTest, AGuestPlaysAndWinsTheFirstStage) {
    ServiceConsole console(options_);
    ASSERT_TRUE(console.Ok()) << console.Error();
    EXPECT_TRUE(Send(console, {{"op", "Seed"}, {"args", {{"seed", 3}}}})["ok"]);
    const Json clock = Send(console, {{"op", "SetClock"}, {"args", {{"ticks", 639000000000000000}}}});
    EXPECT_EQ(clock["result"]["ms"], 63900000000000);

    const Json login = Send(console, {{"op", "GuestLogin"}, {"args", {{"deviceId", "console-device"}}}});
    ASSERT_TRUE(login["ok"]) << login.dump();
    const std::string playerId = login["result"]["player"]["id"];
    EXPECT_EQ(engine::Settings::GetString("PLAYER_ID"), playerId) << "the login is kept, as the game keeps it";

    EXPECT_TRUE(Send(console, {{"op", "SetProfileName"}, {"args", {{"profileName", "Tess"}}}})["ok"]);
    const Json staminas = Send(console, {{"op", "GetStaminaList"}});
    ASSERT_EQ(staminas["result"]["list"].size(), 1u);
    const int full = staminas["result"]["list"][0]["amount"];

    const Json start = Send(console, {{"op", "StartStage"}, {"args", {{"stageDataId", "STAGE_1_1"}}}});
    ASSERT_TRUE(start["ok"]) << start.dump();
    EXPECT_EQ(start["result"]["stamina"]["amount"], full - 4);
    const std::string session = start["result"]["session"];

    const Json win = Send(console, {{"op", "FinishStage"},
                                    {"args", {{"session", session}, {"battleResult", 2}, {"deadCharacters", 0}}}});
    ASSERT_TRUE(win["ok"]) << win.dump();
    EXPECT_EQ(win["result"]["rating"], 3);
    EXPECT_EQ(win["result"]["rewardPlayerExp"], 20);
    EXPECT_EQ(win["result"]["clearStage"]["bestRating"], 3);
    EXPECT_EQ(win["result"]["player"]["profileName"], "Tess");

    const Json again = Send(console, {{"op", "FinishStage"},
                                      {"args", {{"session", session}, {"battleResult", 2}, {"deadCharacters", 0}}}});
    EXPECT_EQ(again, (Json{{"op", "FinishStage"}, {"ok", false}, {"error", "ERROR_INVALID_BATTLE_SESSION"}}));

    const Json tables = Send(console, {{"op", "Tables"}})["result"];
    EXPECT_EQ(tables["currentPlayerId"], playerId);
    ASSERT_EQ(tables["players"].size(), 1u);
    EXPECT_EQ(tables["players"][0]["exp"], 20);
    EXPECT_GE(tables["players"][0]["level"], 1);
    ASSERT_EQ(tables["clearStages"].size(), 1u);
    EXPECT_EQ(tables["clearStages"][0]["dataId"], "STAGE_1_1");
    EXPECT_EQ(tables["staminas"][0]["amount"], full - 4) << "routed into the tables";
    ASSERT_FALSE(tables["items"].empty());
    EXPECT_TRUE(tables["items"][0].contains("sellPrice"));

    EXPECT_TRUE(Send(console, {{"op", "Logout"}})["ok"]);
    EXPECT_EQ(Send(console, {{"op", "GetItemList"}})["error"], "ERROR_INVALID_LOGIN_TOKEN");
}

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
    EXPECT_TRUE(std::filesystem::exists(options_.dbPath));
}

TEST_F(ServiceConsoleTest, BadLinesAreAnsweredAndTheConsoleGoesOn) {
    ServiceConsole console(options_);
    ASSERT_TRUE(console.Ok()) << console.Error();
    struct Case {
        std::string line;
        std::string error;  // the start of the answer's error
    };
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
        EXPECT_EQ(answer["error"].get<std::string>().rfind(c.error, 0), 0u) << c.line << " -> " << answer.dump();
    }
    EXPECT_EQ(console.Handle("   "), "");
    EXPECT_TRUE(Json::parse(console.Handle(R"({"op":"GetAvailableLootBoxList"})"))["ok"]);
}

TEST_F(ServiceConsoleTest, ABrokenDatabaseFileIsRefusedWithItsPath) {
    {
        std::ofstream file(options_.dbPath);
        file << std::string(4096, 'x');
    }
    ServiceConsole console(options_);
    EXPECT_FALSE(console.Ok());
    EXPECT_NE(console.Error().find(options_.dbPath.string()), std::string::npos) << console.Error();
}

}  // namespace
}  // namespace vantorra::cli
