// The service contract over a recording backend: which backend operation each call reaches and
// with whose identity, the call lifecycle and its log lines, events and callbacks, the answers to
// a missing login and to store faults, the stored login and the service clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeGameService.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerAuth.h"
#include "player/PlayerBattle.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerStamina.h"
#include "player/PlayerTables.h"
#include "player/PlayerUnlockItem.h"
#include "player/ServiceClock.h"
#include "service/Consts.h"
#include "support/PlayerRecords.h"

namespace vantorra::service {
namespace {

using engine::LogLevel;
using engine::Settings;
using testing::FakeGameService;
using Fault = FakeGameService::Fault;

// The lines every answer writes after the operation's own line.
const std::vector<std::string> kSuccessTail = {
    "Call Service: StartStage  4", "Call Service: StartStage  5", "Call Service: StartStage  6"};
// Differs from the success tail only in its last line, 7 instead of 6. The StartStage wording is
// shared by all the operations that answer, so a SellItems refusal ends with these lines too.
const std::vector<std::string> kErrorTail = {
    "Call Service: StartStage  4", "Call Service: StartStage  5", "Call Service: StartStage  7"};

// The head is taken by value and extended, so neither argument of the caller changes. Calls can be
// nested, which the stage start expectations use to put a line after the tail as well as before
// it.
std::vector<std::string> Concat(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Fixture for the whole contract. A fake service lives in a small world, and its events, backend
// calls and the tests' own callbacks write into one shared trace, so a single vector comparison
// checks their relative order. Log lines are captured separately and hold their own order. SetUp
// and TearDown also reset the state that outlives a test: player tables, settings and the device
// clock.
class ServiceContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side from sharing one
        // settings file.
        settingsPath_ = std::filesystem::temp_directory_path() /
                        ("vantorra-service-contract-" + std::to_string(::getpid()) + ".json");
        // A file left by an earlier process with the same id would otherwise supply a stored
        // login, and the tests that expect absent keys would fail.
        std::filesystem::remove(settingsPath_);
        Settings::Open(settingsPath_);
        // With the device clock held still, a service time set to the device time plus 1500 gives
        // an offset of exactly 1500, however long the test takes to run.
        engine::Device::SetFixedNow(engine::TicksFromDateTime(2026, 12, 22, 21, 0, 0));
        // The player tables are reached through static functions and so are shared by all tests in
        // the process. They are emptied here and again in TearDown, so that one test's login
        // cannot leak into the next.
        player::ClearAllPlayerData();

        // The service is added as a component of the world because the clock tests drive its
        // periodic refresh through world_.Tick and not by calling it directly.
        service_ = world_.CreateObject("GameService")->AddComponent<FakeGameService>();
        service_->OnServiceStart().Add(this, "Start", [this] { trace_.push_back("start"); });
        service_->OnServiceFinish().Add(this, "Finish", [this] { trace_.push_back("finish"); });
        // Backend operations go into the same trace as the two events. This is what lets a test
        // see that the backend runs after start and before finish.
        service_->onBackendCall = [this](const std::string& op) { trace_.push_back(op); };
    }
    // Settings are closed before their file is removed, so the file is not deleted under an open
    // store. The clock is released last, as a fixed time would carry over into later tests of the
    // same process.
    void TearDown() override {
        player::ClearAllPlayerData();
        Settings::Close();
        std::filesystem::remove(settingsPath_);
        engine::Device::ResetClock();
    }

    // Sets only the current player, in memory. The stored login is a separate pair written by
    // SetPrefsLogin, and tests that need both must set both.
    void LogIn(const std::string& id, const std::string& token) {
        auto current = std::make_shared<player::Player>();
        current->SetId(id);
        current->SetLoginToken(token);
        player::Player::SetCurrentPlayer(current);
    }
    // Matches whole entries. Counting "error" does not find "error
    // ERROR_NOT_ENOUGH_SOFT_CURRENCY".
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(trace_.begin(), trace_.end(), entry));
    }
    // Returns the texts of all levels together. Tests that expect a warning or an error beside the
    // usual lines ask the sink for one level instead, so that the extra line does not disturb the
    // list.
    std::vector<std::string> Lines() { return capture_.Sink().AllTexts(); }
    // Forgets what was recorded, for use between the rows of a table test. It leaves the fake's
    // answerError and fault, the logins and the settings as they are, so a loop has to set those
    // again for each row.
    void Reset() {
        trace_.clear();
        service_->calls.clear();
        capture_.Sink().Clear();
    }

    // Declared first, so it is built before the world and destroyed after it. Lines logged while
    // the world is built or torn down still find the capture in place.
    engine::ScopedLogCapture capture_;
    std::filesystem::path settingsPath_;
    engine::World world_;
    // Null until SetUp has run. It points to the component created in world_ and must not be used
    // after that world is gone.
    FakeGameService* service_ = nullptr;
    // "start", "finish", backend operations and callbacks, in the order they happened.
    std::vector<std::string> trace_;
};

// --- every operation: its line, its backend, its identity, its arguments ---

enum class Who { None, Current, Stored };

// One row of the operation table: how to make the call, and what the log and the recording backend
// must show for it. Three tests walk the same rows, so a new operation added here is checked for
// its identity, for the missing login and for its route.
struct OperationCase {
    const char* name;
    // Calls the operation; onSuccess is wrapped to fit the operation's result type.
    std::function<void(BaseGameService&, std::function<void()>, ErrorCallback)> call;
    // Kept as literal text and not built from the name, because the two do not always agree:
    // GetHelperList logs GetRandomPlayerList, and FriendRequest logs SendFriendRequest.
    const char* firstLine;
    const char* backend;
    // Says which login the backend must receive. It also decides what happens with nobody logged
    // in: only Current rows are then refused before they reach the backend.
    Who identity;
    // The arguments as the fake records them, joined by "|". Item amounts appear as "id=count"
    // pairs with commas between them, and an operation without arguments records an empty string.
    const char* arguments;
};

// A success callback of any result type that only says it ran.
auto Ok(std::function<void()> ran) {
    // The generic parameter accepts whatever result pointer the operation delivers, so one helper
    // serves all result types. The function is captured by copy and called without a check, so it
    // must not be empty.
    return [ran](auto) { ran(); };
}

// The ids are set in reverse alphabetical order on purpose of the check: the expected text
// "mat-b=2,mat-a=1" holds only if the amounts reach the backend in insertion order, and a sorted
// container would give mat-a first.
ItemAmounts Materials() {
    ItemAmounts materials;
    materials.Set("mat-b", 2);
    materials.Set("mat-a", 1);
    return materials;
}

using Ran = std::function<void()>;

// The table is built on the first call and then shared by reference. GetServiceTime is not in it
// because it raises no start or finish event, which the tests over this table demand of each row.
const std::vector<OperationCase>& Operations() {
    static const std::vector<OperationCase> cases = {
        {"Register",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.Register("ann", "pw", Ok(ok), e); },
         "Call Service: Register", "DoRegister", Who::None, "ann|pw"},
        {"Login",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.Login("ann", "pw", Ok(ok), e); },
         "Call Service: Login", "DoLogin", Who::None, "ann|pw"},
        {"RegisterOrLogin",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             s.RegisterOrLogin("ann", "pw", Ok(ok), e);
         },
         "Call Service: RegisterOrLogin", "DoRegisterOrLogin", Who::None, "ann|pw"},
        {"GuestLogin",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GuestLogin("device-7", Ok(ok), e); },
         "Call Service: GuestLogin", "DoGuestLogin", Who::None, "device-7"},
        {"ValidateLoginToken",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.ValidateLoginToken(true, Ok(ok), e); },
         "Call Service: ValidateLoginToken", "DoValidateLoginToken", Who::Stored, "true"},
        {"SetProfileName",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.SetProfileName("Ann", Ok(ok), e); },
         "Call Service: SetProfileName", "DoSetProfileName", Who::Current, "Ann"},
        {"LevelUpItem",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             s.LevelUpItem("hero-1", Materials(), Ok(ok), e);
         },
         "Call Service: LevelUpItem", "DoLevelUpItem", Who::Current, "hero-1|mat-b=2,mat-a=1"},
        {"EvolveItem",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             s.EvolveItem("hero-1", Materials(), Ok(ok), e);
         },
         "Call Service: EvolveItem", "DoEvolveItem", Who::Current, "hero-1|mat-b=2,mat-a=1"},
        {"SellItems",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.SellItems(Materials(), Ok(ok), e); },
         "Call Service: SellItems", "DoSellItems", Who::Current, "mat-b=2,mat-a=1"},
        {"StartStage",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.StartStage("stage-3", Ok(ok), e); },
         "Call Service: StartStage  1", "DoStartStage", Who::Current, "stage-3"},
        {"FinishStage",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             // The named result is recorded as its number. BATTLE_RESULT_WIN comes out as 2, so
             // the expected arguments read "session-9|2|1".
             s.FinishStage("session-9", BaseGameService::BATTLE_RESULT_WIN, 1, Ok(ok), e);
         },
         "Call Service: FinishStage", "DoFinishStage", Who::Current, "session-9|2|1"},
        {"ReportStageTurns",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             s.ReportStageTurns("session-9", 7, Ok(ok), e);
         },
         "Call Service: ReportStageTurns", "DoReportStageTurns", Who::Current, "session-9|7"},
        {"OpenStarChest",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.OpenStarChest("chest-1", Ok(ok), e); },
         "Call Service: OpenStarChest", "DoOpenStarChest", Who::Current, "chest-1"},
        {"FinishRewardVideo",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.FinishRewardVideo(30, Ok(ok), e); },
         "Call Service: FinishRewardVideo", "DoFinishRewardVideo", Who::Current, "30"},
        {"ReviveCharacters",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.ReviveCharacters(Ok(ok), e); },
         "Call Service: ReviveCharacters", "DoReviveCharacters", Who::Current, ""},
        {"RewardVideo2",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.RewardVideo2(Ok(ok), e); },
         "Call Service: RewardVideo2", "DoRewardVideo2", Who::Current, ""},
        {"SelectFormation",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             s.SelectFormation("formation-2", Ok(ok), e);
         },
         "Call Service: SelectFormation", "DoSelectFormation", Who::Current, "formation-2"},
        {"EquipItem",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             s.EquipItem("hero-1", "sword-1", "HAND", Ok(ok), e);
         },
         "Call Service: EquipItem", "DoEquipItem", Who::Current, "hero-1|sword-1|HAND"},
        {"UnEquipItem",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.UnEquipItem("sword-1", Ok(ok), e); },
         "Call Service: UnEquipItem", "DoUnEquipItem", Who::Current, "sword-1"},
        {"OpenLootBox",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.OpenLootBox("box-1", 1, Ok(ok), e); },
         "Call Service: OpenLootBox", "DoOpenLootBox", Who::Current, "box-1|1"},
        {"OpenIapPackage_iOS",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             // The logged name spells IAP in capitals while the method and the backend operation
             // use Iap. The comparison is exact, so the two spellings must not be unified on one
             // side only.
             s.OpenIapPackage_iOS("pack-1", "receipt", Ok(ok), e);
         },
         "Call Service: OpenIAPPackage_iOS", "DoOpenIapPackage_iOS", Who::Current,
         "pack-1|receipt"},
        {"OpenIapPackage_Android",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             // The log line of this operation carries the "Do" prefix that the other operations'
             // lines lack, and the test pins that text as it is.
             s.OpenIapPackage_Android("pack-1", "data", "sig", Ok(ok), e);
         },
         "Call Service: DoOpenIAPPackage_Android", "DoOpenIapPackage_Android", Who::Current,
         "pack-1|data|sig"},
        {"GetAuthList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetAuthList(Ok(ok), e); },
         "Call Service: GetAuthList", "DoGetAuthList", Who::Current, ""},
        {"GetItemList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetItemList(Ok(ok), e); },
         "Call Service: GetItemList", "DoGetItemList", Who::Current, ""},
        {"GetCurrencyList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetCurrencyList(Ok(ok), e); },
         "Call Service: GetCurrencyList", "DoGetCurrencyList", Who::Current, ""},
        {"GetStaminaList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetStaminaList(Ok(ok), e); },
         "Call Service: GetStaminaList", "DoGetStaminaList", Who::Current, ""},
        {"GetFormationList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetFormationList(Ok(ok), e); },
         "Call Service: GetFormationList", "DoGetFormationList", Who::Current, ""},
        {"SetFormation",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             s.SetFormation("hero-1", "formation-2", 10, Ok(ok), e);
         },
         "Call Service: SetFormation", "DoSetFormation", Who::Current, "hero-1|formation-2|10"},
        {"GetUnlockItemList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetUnlockItemList(Ok(ok), e); },
         "Call Service: GetUnlockItemList", "DoGetUnlockItemList", Who::Current, ""},
        {"GetClearStageList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetClearStageList(Ok(ok), e); },
         "Call Service: GetClearStageList", "DoGetClearStageList", Who::Current, ""},
        {"GetAvailableLootBoxList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetAvailableLootBoxList(Ok(ok), e); },
         "Call Service: GetAvailableLootBoxList", "DoGetAvailableLootBoxList", Who::None, ""},
        {"GetAvailableIapPackageList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) {
             // Like the loot box list, this one is asked for without an identity, so it must also
             // work before a login.
             s.GetAvailableIapPackageList(Ok(ok), e);
         },
         "Call Service: GetAvailableIapPackageList", "DoGetAvailableIapPackageList", Who::None, ""},
        {"GetHelperList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetHelperList(Ok(ok), e); },
         "Call Service: GetRandomPlayerList", "DoGetHelperList", Who::Current, ""},
        {"GetFriendList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetFriendList(Ok(ok), e); },
         "Call Service: GetFriendList", "DoGetFriendList", Who::Current, ""},
        {"GetFriendRequestList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetFriendRequestList(Ok(ok), e); },
         "Call Service: GetFriendRequestList", "DoGetFriendRequestList", Who::Current, ""},
        {"GetSentFriendRequestList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetSentFriendRequestList(Ok(ok), e); },
         "Call Service: GetSentFriendRequestList", "DoGetSentFriendRequestList", Who::Current, ""},
        {"FriendRequest",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.FriendRequest("bob", Ok(ok), e); },
         "Call Service: SendFriendRequest", "DoFriendRequest", Who::Current, "bob"},
        {"FriendAccept",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.FriendAccept("bob", Ok(ok), e); },
         "Call Service: SendFriendAccept", "DoFriendAccept", Who::Current, "bob"},
        {"FriendDecline",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.FriendDecline("bob", Ok(ok), e); },
         "Call Service: SendFriendDecline", "DoFriendDecline", Who::Current, "bob"},
        {"FriendDelete",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.FriendDelete("bob", Ok(ok), e); },
         "Call Service: SendFriendDelete", "DoFriendDelete", Who::Current, "bob"},
        {"GetQuestList",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.GetQuestList(Ok(ok), e); },
         "Call Service: GetQuestList", "DoGetQuestList", Who::Current, ""},
        {"ClaimQuestReward",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.ClaimQuestReward("WIN_3", Ok(ok), e); },
         "Call Service: ClaimQuestReward", "DoClaimQuestReward", Who::Current, "WIN_3"},
        {"ClaimLoginReward",
         [](BaseGameService& s, Ran ok, ErrorCallback e) { s.ClaimLoginReward(Ok(ok), e); },
         "Call Service: ClaimLoginReward", "DoClaimLoginReward", Who::Current, ""},
    };
    return cases;
}

// Makes each call once with a succeeding backend and checks the four things a row promises: log
// line, backend operation, arguments and identity. A wrong forward, such as a call wired to its
// neighbour's backend, fails under the name of its row.
TEST_F(ServiceContractTest, EveryOperationWritesItsLineAndReachesItsBackendWithItsIdentity) {
    // Current and stored logins differ, so a call that reads the wrong one shows.
    LogIn("current-player", "current-token");
    service_->SetPrefsLogin("stored-player", "stored-token");
    for (const OperationCase& op : Operations()) {
        SCOPED_TRACE(op.name);
        // Without this the counts and the recorded calls would add up over the rows, and the
        // checks for exactly one call would fail from the second row on.
        Reset();
        int successes = 0;
        std::vector<std::string> errors;
        op.call(
            *service_, [&] { ++successes; },
            [&](const std::string& error) { errors.push_back(error); });

        // An assertion and not an expectation, since front() on an empty vector is undefined. The
        // same holds for the size check on the calls below.
        ASSERT_FALSE(Lines().empty());
        // Only the first line is compared here. The lines that follow it are pinned in the
        // lifecycle tests.
        EXPECT_EQ(Lines().front(), op.firstLine);
        ASSERT_EQ(service_->calls.size(), 1u);
        const auto& call = service_->calls.front();
        EXPECT_EQ(call.operation, op.backend);
        EXPECT_EQ(call.arguments, op.arguments);
        switch (op.identity) {
            case Who::None:
                // Id and token are joined with a slash so that one comparison covers both. Two
                // empty strings give just "/".
                EXPECT_EQ(call.playerId + "/" + call.loginToken, "/");
                break;
            case Who::Current:
                EXPECT_EQ(call.playerId + "/" + call.loginToken, "current-player/current-token");
                break;
            case Who::Stored:
                EXPECT_EQ(call.playerId + "/" + call.loginToken, "stored-player/stored-token");
                break;
        }
        EXPECT_EQ(successes, 1);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(Count("start"), 1);
        EXPECT_EQ(Count("finish"), 1);
    }
}

// Nobody logged in: an operation for the logged-in player cannot name one. It answers the token
// error through the usual lifecycle (so the overlay opens and closes) and never reaches the
// backend; the others work as ever.
TEST_F(ServiceContractTest, WithoutALoggedInPlayerTheirOperationsAnswerInvalidLoginToken) {
    // A stored login is present although nobody is current. ValidateLoginToken needs it, and an
    // operation that wrongly fell back to it would show up as a backend call.
    service_->SetPrefsLogin("stored-player", "stored-token");
    for (const OperationCase& op : Operations()) {
        SCOPED_TRACE(op.name);
        Reset();
        int successes = 0;
        std::vector<std::string> errors;
        op.call(
            *service_, [&] { ++successes; },
            [&](const std::string& error) { errors.push_back(error); });

        EXPECT_EQ(Count("start"), 1);
        EXPECT_EQ(Count("finish"), 1);
        // Rows with no identity or the stored one are complete here: one backend call and one
        // success, with no current player needed.
        if (op.identity != Who::Current) {
            EXPECT_EQ(service_->calls.size(), 1u);
            EXPECT_EQ(successes, 1);
            continue;
        }
        // The refusal happens inside the service. The backend sees nothing, yet start and finish
        // were both counted once above.
        EXPECT_TRUE(service_->calls.empty());
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(errors, std::vector<std::string>{"ERROR_INVALID_LOGIN_TOKEN"});
        // StartStage is the one operation with extra numbered lines. The inner Concat gives 4, 5,
        // 7, 3 and the outer one puts 1 and 2 in front, so the whole reads 1, 2, 4, 5, 7, 3. The
        // others write their own line and then 4, 5, 7.
        const std::vector<std::string> expected =
            op.name == std::string("StartStage")
                ? Concat({"Call Service: StartStage  1", "Call Service: StartStage  2"},
                         Concat(kErrorTail, {"Call Service: StartStage  3"}))
                : Concat({op.firstLine}, kErrorTail);
        EXPECT_EQ(capture_.Sink().Texts(LogLevel::Info), expected);
        // The warning names the method and not the log line's wording, so the row for
        // GetHelperList expects GetHelperList here although its first line says
        // GetRandomPlayerList.
        EXPECT_EQ(capture_.Sink().Texts(LogLevel::Warning),
                  std::vector<std::string>{"Game service: " + std::string(op.name) +
                                           " needs a logged-in player; call it after a login has "
                                           "set Player::SetCurrentPlayer"});
    }
}

// A router that writes each route it is handed into the trace, as "route <Route>".
class TracingRouter final : public ResultRouter {
public:
    // Keeps a reference to the fixture's trace, so that routes land between the events and
    // callbacks recorded there. The router must not outlive that vector.
    explicit TracingRouter(std::vector<std::string>& trace) : trace_(trace) {}
// Writes one override per route. Route and result type are separate parameters because the type
// alone does not tell them apart: Player and SetProfileName both take a PlayerResult. A route name
// that the base class does not have fails to compile because of the override keyword.
#define VANTORRA_TRACE_ROUTE(Route, Type)                     \
    void OnGameService##Route##Result(const Type&) override { \
        trace_.push_back("route " #Route);                    \
    }
    VANTORRA_TRACE_ROUTE(Item, ItemResult)
    VANTORRA_TRACE_ROUTE(StartStage, StartStageResult)
    VANTORRA_TRACE_ROUTE(FinishRewardVideo, FinishRewardVideoResult)
    VANTORRA_TRACE_ROUTE(FinishStage, FinishStageResult)
    VANTORRA_TRACE_ROUTE(Currency, CurrencyResult)
    VANTORRA_TRACE_ROUTE(StarChest, StarChestResult)
    VANTORRA_TRACE_ROUTE(Player, PlayerResult)
    VANTORRA_TRACE_ROUTE(SetProfileName, PlayerResult)
    VANTORRA_TRACE_ROUTE(AuthList, AuthListResult)
    VANTORRA_TRACE_ROUTE(CurrencyList, CurrencyListResult)
    VANTORRA_TRACE_ROUTE(FormationList, FormationListResult)
    VANTORRA_TRACE_ROUTE(ItemList, ItemListResult)
    VANTORRA_TRACE_ROUTE(StaminaList, StaminaListResult)
    VANTORRA_TRACE_ROUTE(UnlockItemList, UnlockItemListResult)
    VANTORRA_TRACE_ROUTE(ClearStageList, ClearStageListResult)
    VANTORRA_TRACE_ROUTE(LootBoxPityList, LootBoxPityListResult)
    VANTORRA_TRACE_ROUTE(AvailableLootBoxList, AvailableLootBoxListResult)
    VANTORRA_TRACE_ROUTE(AvailableIapPackageList, AvailableIapPackageListResult)
#undef VANTORRA_TRACE_ROUTE

private:
    std::vector<std::string>& trace_;
};

// Every success reaches the router once, through the route that keeps its tables, after the
// finish event and before the caller's callback; a refusal and a store fault reach it not at all.
// Logins and the friend lists are kept in no table.
TEST_F(ServiceContractTest, EverySuccessIsRoutedOnceBeforeTheCallersCallback) {
    // Maps an operation to the route it must take. An operation missing from the map, such as
    // Login or ReportStageTurns, must take none, and the exact trace comparison below enforces
    // that. No row leads to LootBoxPityList, so a call of that route would fail the test as well.
    const std::map<std::string, std::string> routes = {
        {"SetProfileName", "SetProfileName"},
        {"LevelUpItem", "Item"},
        {"EvolveItem", "Item"},
        {"SellItems", "Item"},
        {"EquipItem", "Item"},
        {"UnEquipItem", "Item"},
        {"OpenLootBox", "Item"},
        {"OpenIapPackage_iOS", "Item"},
        {"OpenIapPackage_Android", "Item"},
        {"StartStage", "StartStage"},
        {"FinishStage", "FinishStage"},
        {"FinishRewardVideo", "FinishRewardVideo"},
        {"OpenStarChest", "StarChest"},
        {"ReviveCharacters", "Currency"},
        {"RewardVideo2", "Currency"},
        {"ClaimQuestReward", "Currency"},
        {"ClaimLoginReward", "Currency"},
        {"SelectFormation", "Player"},
        {"GetAuthList", "AuthList"},
        {"GetItemList", "ItemList"},
        {"GetCurrencyList", "CurrencyList"},
        {"GetStaminaList", "StaminaList"},
        {"GetFormationList", "FormationList"},
        {"SetFormation", "FormationList"},
        {"GetUnlockItemList", "UnlockItemList"},
        {"GetClearStageList", "ClearStageList"},
        {"GetAvailableLootBoxList", "AvailableLootBoxList"},
        {"GetAvailableIapPackageList", "AvailableIapPackageList"},
    };
    // One way for the backend to end a call: the error code it answers, the fault it raises, and
    // the word the caller's callback then writes into the trace.
    struct Answer {
        const char* error;
        Fault fault;
        const char* callback;
    };
    // A success, a refusal with a code, and a throw before any answer. In the last row the code is
    // empty and the caller still gets the error callback, since the throw leaves no result to hand
    // out.
    const Answer answers[] = {{"", Fault::None, "success"},
                              {"ERROR_INVALID_DATA", Fault::None, "error"},
                              {"", Fault::ThrowBeforeAnswer, "error"}};
    TracingRouter router(trace_);
    service_->SetResultRouter(&router);
    LogIn("current-player", "current-token");
    service_->SetPrefsLogin("stored-player", "stored-token");
    for (const OperationCase& op : Operations()) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(op.name) + " answering \"" + answer.error + "\" " +
                         answer.callback);
            Reset();
            // Both are set for each answer because Reset leaves them alone. Otherwise the fault of
            // one operation's last row would spoil the next operation's success row.
            service_->answerError = answer.error;
            service_->fault = answer.fault;
            op.call(
                *service_, [&] { trace_.push_back("success"); },
                [&](const std::string&) { trace_.push_back("error"); });
            // The full expected order. For EquipItem a success reads start, DoEquipItem, finish,
            // route Item, success, while a refusal reads start, DoEquipItem, finish, error.
            // Routing before the callback means the caller can already read the updated tables
            // when it is told.
            std::vector<std::string> expected = {"start", op.backend, "finish"};
            const auto route = routes.find(op.name);
            if (answer.callback == std::string("success") && route != routes.end()) {
                expected.push_back("route " + route->second);
            }
            expected.push_back(answer.callback);
            EXPECT_EQ(trace_, expected);
        }
    }
    // The router is a local of this test, while the service lives on until the fixture is
    // destroyed. Unhooking it keeps the service from holding a pointer to a dead object.
    service_->SetResultRouter(nullptr);
}

// A current-player id that names no record in the player table is nobody logged in too.
TEST_F(ServiceContractTest, ACurrentPlayerIdWithoutItsRecordCountsAsNoLogin) {
    // Sets the id alone. SetUp emptied the player table, so the id finds no record and there is no
    // token to send with the call.
    player::Player::SetCurrentPlayerId("vanished");
    std::string error;
    service_->GetItemList({}, [&](const std::string& e) { error = e; });
    EXPECT_EQ(error, "ERROR_INVALID_LOGIN_TOKEN");
    EXPECT_TRUE(service_->calls.empty());
}

// --- the lifecycle ---

TEST_F(ServiceContractTest, ACallRunsStartBackendFinishThenOneCallbackWithItsLines) {
    // Each row gives the backend's answer together with the complete trace and the complete log it
    // must lead to, so that an extra event or line fails just as a missing one does.
    struct Case {
        const char* error;
        std::vector<std::string> trace;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"",
         {"start", "DoLevelUpItem", "finish", "success"},
         Concat({"Call Service: LevelUpItem"}, kSuccessTail)},
        {"ERROR_NOT_ENOUGH_SOFT_CURRENCY",
         {"start", "DoLevelUpItem", "finish", "error ERROR_NOT_ENOUGH_SOFT_CURRENCY"},
         Concat({"Call Service: LevelUpItem"}, kErrorTail)},
    };
    LogIn("p", "t");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Reset();
        service_->answerError = c.error;
        service_->LevelUpItem(
            "hero-1", Materials(),
            [&](std::shared_ptr<ItemResult>) { trace_.push_back("success"); },
            [&](const std::string& e) { trace_.push_back("error " + e); });
        // Compares the entire sequence. Finish comes before the callback, so the overlay is
        // already closed when the caller reacts to the answer.
        EXPECT_EQ(trace_, c.trace);
        EXPECT_EQ(Lines(), c.lines);
    }
}

// Pins where the caller's callback falls among the numbered lines: after 5 and before 6 or 7, with
// 3 written last of all. The numbers therefore do not appear in counting order, and sorting them
// would break the expectation.
TEST_F(ServiceContractTest, StageStartWritesItsNumberedLinesInOrder) {
    struct Case {
        const char* error;
        const char* answerLine;
    };
    const Case cases[] = {{"", "Call Service: StartStage  6"},
                          {"ERROR_NOT_ENOUGH_STAGE_STAMINA", "Call Service: StartStage  7"}};
    LogIn("p", "t");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Reset();
        service_->answerError = c.error;
        // The callbacks log too, to show where they run among the numbered lines.
        service_->StartStage(
            "stage-1", [](std::shared_ptr<StartStageResult>) { engine::Log::Info("callback"); },
            [](const std::string&) { engine::Log::Info("callback"); });
        EXPECT_EQ(Lines(), (std::vector<std::string>{
                               "Call Service: StartStage  1", "Call Service: StartStage  2",
                               "Call Service: StartStage  4", "Call Service: StartStage  5",
                               "callback", c.answerLine, "Call Service: StartStage  3"}));
    }
}

// Walks the combinations of answer and supplied callbacks. The empty error string alone decides
// for success. A callback that was not supplied is skipped without falling back to the other one,
// so an error nobody listens for does not reach the success callback.
TEST_F(ServiceContractTest, TheResultDecidesWhichCallbackRunsAndMissingOnesAreSkipped) {
    struct Case {
        const char* name;
        const char* error;
        // The two flags say which callbacks are passed and the two counts below say how often each
        // must run. The counts are 0 whenever the matching callback is left out.
        bool giveSuccess;
        bool giveError;
        int successes;
        int errors;
    };
    const Case cases[] = {
        {"empty error is a success", "", true, true, 1, 0},
        {"an error code goes to the error callback", "ERROR_INVALID_STAGE_DATA", true, true, 0, 1},
        {"success without an error callback", "", true, false, 1, 0},
        {"an error without an error callback reaches nobody", "ERROR_INVALID_STAGE_DATA", true,
         false, 0, 0},
        {"an error without a success callback", "ERROR_INVALID_STAGE_DATA", false, true, 0, 1},
        {"a success without a success callback reaches nobody", "", false, true, 0, 0},
        {"no callbacks at all", "", false, false, 0, 0},
    };
    LogIn("p", "t");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        service_->answerError = c.error;
        int successes = 0;
        int errors = 0;
        // Both start as empty functions, and an empty one is what the service receives for a
        // callback that the row leaves out.
        ResultCallback<StartStageResult> onSuccess;
        ErrorCallback onError;
        if (c.giveSuccess)
            onSuccess = [&](std::shared_ptr<StartStageResult> r) {
                ++successes;
                EXPECT_TRUE(r->Success());
            };
        if (c.giveError)
            onError = [&](const std::string& e) {
                ++errors;
                EXPECT_EQ(e, c.error);
            };
        service_->StartStage("stage-1", onSuccess, onError);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(errors, c.errors);
        // Holds for all rows, including the one without callbacks. If finish depended on a
        // listener, the overlay opened by start would stay up.
        EXPECT_EQ(Count("finish"), 1) << "the overlay closes whoever listens";
    }
}

// Calls HandleResult directly with no result object, as a backend might answer. There is no
// success flag to read in that case, so it must go to the error callback and still raise finish.
TEST_F(ServiceContractTest, HandleResultTakesAMissingResultForAnUnknownError) {
    std::string error;
    // The result type has to be spelled out, since a null pointer gives the compiler nothing to
    // deduce it from.
    service_->HandleResult<ItemResult>(nullptr, {}, [&](const std::string& e) { error = e; });
    EXPECT_EQ(error, "ERROR_UNKNOW");
    EXPECT_EQ(Count("finish"), 1);
}

// The logout handler runs on the start event, before the backend is reached. The backend still
// receives "p" and "t", so the service must have read the identity before it raised start. Reading
// it later would find nobody logged in.
TEST_F(ServiceContractTest, TheIdentityIsTakenWhenTheCallIsMade) {
    LogIn("p", "t");
    // A logout while the call is under way (here: as the overlay opens) does not change whose call
    // it is.
    service_->OnServiceStart().Add(this, "Logout",
                                   [] { player::Player::SetCurrentPlayer(nullptr); });
    service_->GetItemList();
    ASSERT_EQ(service_->calls.size(), 1u);
    EXPECT_EQ(service_->calls.front().playerId, "p");
    EXPECT_EQ(service_->calls.front().loginToken, "t");
}

// Nested calls must not disturb each other. The inner call runs its whole lifecycle between "auth
// list" and "auth list done", so the service has to be finished with the outer call's bookkeeping,
// including its finish event, before it runs the callback.
TEST_F(ServiceContractTest, ACallbackMayStartAnotherCallWhichFinishesInsideIt) {
    LogIn("p", "t");
    service_->GetAuthList([&](std::shared_ptr<AuthListResult>) {
        trace_.push_back("auth list");
        service_->GetItemList(
            [&](std::shared_ptr<ItemListResult>) { trace_.push_back("item list"); });
        trace_.push_back("auth list done");
    });
    EXPECT_EQ(trace_,
              (std::vector<std::string>{"start", "DoGetAuthList", "finish", "auth list", "start",
                                        "DoGetItemList", "finish", "item list", "auth list done"}));
}

// --- store faults and misbehaving backends ---

TEST_F(ServiceContractTest, AStoreFaultAnswersUnknownClosesTheOverlayAndLogsAnError) {
    // Two kinds of throw before an answer. A std::exception contributes its message to the log
    // line, while anything else has no message to read and gets a fixed wording.
    struct Case {
        Fault fault;
        const char* faultLine;
    };
    const Case cases[] = {
        {Fault::ThrowBeforeAnswer, "Game service store fault in SellItems: disk I/O error"},
        {Fault::ThrowNonStdBeforeAnswer,
         "Game service store fault in SellItems: an exception that is not a std::exception"},
    };
    LogIn("p", "t");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faultLine);
        Reset();
        service_->fault = c.fault;
        int successes = 0;
        std::vector<std::string> errors;
        // The fault must stay inside the service. The caller learns of it only through the error
        // callback, just as it learns of a refusal.
        EXPECT_NO_THROW(service_->SellItems(
            Materials(), [&](std::shared_ptr<ItemResult>) { ++successes; },
            [&](const std::string& e) { errors.push_back(e); }));
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(errors, std::vector<std::string>{"ERROR_UNKNOW"});
        // The callbacks here count into locals and do not write to the trace, so it ends with
        // finish. Finish is present although the backend never answered.
        EXPECT_EQ(trace_, (std::vector<std::string>{"start", "DoSellItems", "finish"}));
        EXPECT_EQ(capture_.Sink().Texts(LogLevel::Error), std::vector<std::string>{c.faultLine});
        // At info level a fault looks the same as an ordinary refusal. The detail is carried only
        // by the error line checked above.
        EXPECT_EQ(capture_.Sink().Texts(LogLevel::Info),
                  Concat({"Call Service: SellItems"}, kErrorTail));
    }
}

TEST_F(ServiceContractTest, AStoreFaultInAStageStartKeepsItsNumberedLines) {
    LogIn("p", "t");
    service_->fault = Fault::ThrowBeforeAnswer;
    std::string error;
    service_->StartStage("stage-1", {}, [&](const std::string& e) { error = e; });
    EXPECT_EQ(error, "ERROR_UNKNOW");
    // Only info lines are compared here, because the fault adds a line at error level that would
    // otherwise stand among them.
    EXPECT_EQ(
        capture_.Sink().Texts(LogLevel::Info),
        (std::vector<std::string>{"Call Service: StartStage  1", "Call Service: StartStage  2",
                                  "Call Service: StartStage  4", "Call Service: StartStage  5",
                                  "Call Service: StartStage  7", "Call Service: StartStage  3"}));
    EXPECT_EQ(capture_.Sink().Texts(LogLevel::Error),
              std::vector<std::string>{"Game service store fault in StartStage: disk I/O error"});
}

// The caller had its one answer before the backend failed: it gets no second one.
TEST_F(ServiceContractTest, AFaultAfterTheAnswerIsOnlyLogged) {
    LogIn("p", "t");
    // The fake answers first and throws afterwards, so the success callback has a result when the
    // fault arrives.
    service_->fault = Fault::ThrowAfterAnswer;
    int successes = 0;
    int errors = 0;
    EXPECT_NO_THROW(service_->OpenLootBox(
        "box-1", 0, [&](std::shared_ptr<ItemResult>) { ++successes; },
        [&](const std::string&) { ++errors; }));
    // One success and no error: turning the late fault into an error answer would tell the caller
    // two contradicting things about one loot box. The error log is the only place where it shows.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(Count("finish"), 1);
    EXPECT_EQ(capture_.Sink().Texts(LogLevel::Error),
              std::vector<std::string>{"Game service store fault in OpenLootBox: disk full"});
}

// The second answer is dropped before it has any effect: no second callback and no second finish.
// It is logged as an error that names the operation, since it points to a misbehaving backend.
TEST_F(ServiceContractTest, ASecondAnswerFromTheBackendIsIgnored) {
    LogIn("p", "t");
    service_->fault = Fault::AnswerTwice;
    int successes = 0;
    service_->EquipItem("hero-1", "sword-1", "HAND",
                        [&](std::shared_ptr<ItemResult>) { ++successes; });
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Count("finish"), 1);
    EXPECT_EQ(capture_.Sink().Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Game service: EquipItem answered twice; the second answer is ignored"});
}

// A fault in the caller's own callback is the caller's: it is not dressed up as a store fault and
// it does not unwind through the backend.
TEST_F(ServiceContractTest, AnExceptionFromTheCallersCallbackReachesTheCaller) {
    LogIn("p", "t");
    int errors = 0;
    // The success callback throws, and the exception must come out of the service call with its
    // type intact. A service that ran callbacks inside its own fault handling would catch it and
    // answer an unknown error instead.
    EXPECT_THROW(service_->GetStaminaList(
                     [](std::shared_ptr<StaminaListResult>) { throw std::logic_error("view bug"); },
                     [&](const std::string&) { ++errors; }),
                 std::logic_error);
    // The error callback stays silent, because the caller already had its answer when its own code
    // threw.
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(service_->calls.size(), 1u);
    // Finish is raised before the callback runs, so the exception cannot leave the overlay open.
    EXPECT_EQ(Count("finish"), 1);
    EXPECT_TRUE(capture_.Sink().Texts(LogLevel::Error).empty());
}

// --- the stored login ---

TEST_F(ServiceContractTest, BattleOptionsStayForTheSamePlayerAndGoForAnother) {
    // The battle options belong to whoever is stored as the player. Storing the same player again
    // with a new token keeps them, and storing another player removes all three.
    struct Case {
        const char* name;
        const char* nextPlayer;
        bool optionsKept;
    };
    const Case cases[] = {{"same player again", "p1", true}, {"another player", "p2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service_->SetPrefsLogin("p1", "token-1");
        // The options are written after "p1" has been stored, so whatever that first call cleared
        // does not matter and each row starts with all three present.
        Settings::SetInt(Consts::KeyIsAutoPlay, 1);
        Settings::SetInt(Consts::KeyIsSpeedMultiply, 1);
        Settings::SetInt(Consts::KeyAutoPolicy, 1);
        service_->SetPrefsLogin(c.nextPlayer, "token-2");
        // Written through the constants but checked by literal key. A renamed constant would lose
        // the options players already have on their devices, and this is where it would fail.
        EXPECT_EQ(Settings::HasKey("G_IS_AUTO_PLAY"), c.optionsKept);
        EXPECT_EQ(Settings::HasKey("G_IS_SPEED_MULTIPLY"), c.optionsKept);
        EXPECT_EQ(Settings::HasKey("G_AUTO_POLICY"), c.optionsKept) << "the auto policy with them";
        EXPECT_EQ(service_->GetPrefsPlayerId(), c.nextPlayer);
        EXPECT_EQ(service_->GetPrefsLoginToken(), "token-2");
    }
}

TEST_F(ServiceContractTest, TheStoredLoginIsOnDiskUnderItsKeys) {
    EXPECT_EQ(service_->GetPrefsPlayerId(), "") << "absent reads as empty";
    EXPECT_EQ(service_->GetPrefsLoginToken(), "");
    service_->SetPrefsLogin("p1", "token-1");
    Settings::Close();  // forget the memory copy; what follows is read back from the file
    Settings::Open(settingsPath_);
    // Reads the literal keys from the reopened file, so both the key names and the write to disk
    // are checked, which reading back through the service would not prove.
    EXPECT_EQ(Settings::GetString("PLAYER_ID"), "p1");
    EXPECT_EQ(Settings::GetString("LOGIN_TOKEN"), "token-1");
}

// Logout clears the player's tables but keeps cleared stages and battles. It also overwrites the
// stored login with empty strings and does not remove the keys. All of this must be done by the
// time the callback runs.
TEST_F(ServiceContractTest, LogoutEmptiesThePlayersTablesAndLeavesAnEmptyStoredLogin) {
    LogIn("p1", "token-1");
    service_->SetPrefsLogin("p1", "token-1");
    // Puts a record into the tables checked below. Without it the checks for emptiness would hold
    // even if Logout cleared nothing.
    support::SeedOneOfEachKind("p1");

    int loggedOut = 0;
    service_->Logout([&] {
        ++loggedOut;
        EXPECT_EQ(player::Player::CurrentPlayer(), nullptr) << "all done before the callback";
    });

    EXPECT_EQ(loggedOut, 1);
    EXPECT_EQ(player::Player::CurrentPlayer(), nullptr);
    EXPECT_TRUE(player::Player::DataMap().Empty());
    EXPECT_TRUE(player::PlayerAuth::DataMap().Empty());
    EXPECT_TRUE(player::PlayerCurrency::DataMap().Empty());
    EXPECT_TRUE(player::PlayerFormation::DataMap().Empty());
    EXPECT_TRUE(player::PlayerItem::DataMap().Empty());
    EXPECT_TRUE(player::PlayerStamina::DataMap().Empty());
    EXPECT_TRUE(player::PlayerUnlockItem::DataMap().Empty());
    EXPECT_EQ(player::PlayerClearStage::DataMap().Size(), 1u) << "cleared stages stay";
    EXPECT_EQ(player::PlayerBattle::DataMap().Size(), 1u) << "battles stay";
    EXPECT_TRUE(Settings::HasKey("PLAYER_ID"));
    EXPECT_TRUE(Settings::HasKey("LOGIN_TOKEN"));
    // The second argument is what an absent key would return. Getting "" and not "absent" shows
    // that the key is there with an empty value.
    EXPECT_EQ(Settings::GetString("PLAYER_ID", "absent"), "");
    EXPECT_EQ(Settings::GetString("LOGIN_TOKEN", "absent"), "");

    // The next start checks the stored login: two empty strings, which no player matches.
    service_->ValidateLoginToken(false);
    ASSERT_EQ(service_->calls.size(), 1u);
    EXPECT_EQ(service_->calls.front().playerId, "");
    EXPECT_EQ(service_->calls.front().loginToken, "");
    // By now nobody is logged in and the tables are already empty, so this also covers logging out
    // a second time.
    EXPECT_NO_THROW(service_->Logout()) << "without a callback";
}

// --- the service clock ---

TEST_F(ServiceContractTest, GetServiceTimeSetsTheOffsetQuietly) {
    // The offset is service time minus device time. With the clock fixed in SetUp, the device time
    // read here is still the one the service subtracts later.
    const int64_t device = player::ServiceClock::DeviceTime();
    service_->serviceTime = device + 1500;
    service_->GetServiceTime();
    EXPECT_EQ(service_->ServiceTimeOffset(), 1500);
    EXPECT_EQ(player::ServiceClock::ServiceTimeOffset(), 1500) << "published for the views";
    EXPECT_TRUE(trace_.empty()) << "no start or finish: the overlay must not flash";
    EXPECT_TRUE(Lines().empty());
}

// Goes through both ways to fail, an error answer and a throw, after one good refresh has set the
// offset to -200. In both cases the old offset stays in use.
TEST_F(ServiceContractTest, AFailedServiceTimeKeepsTheLastOffset) {
    service_->serviceTime = player::ServiceClock::DeviceTime() - 200;
    service_->GetServiceTime();
    ASSERT_EQ(service_->ServiceTimeOffset(), -200);

    // The answer carries a service time of 0. Taking it at face value would set the offset to
    // minus the whole device time, so the error must be checked before the value is used.
    service_->answerError = GameServiceErrorCode::UNKNOW;  // answers serviceTime 0
    service_->GetServiceTime();
    EXPECT_EQ(service_->ServiceTimeOffset(), -200);

    // The error is cleared so that the fault alone causes the second failure.
    service_->answerError.clear();
    service_->fault = Fault::ThrowBeforeAnswer;
    EXPECT_NO_THROW(service_->GetServiceTime()) << "it runs from the frame loop";
    EXPECT_EQ(service_->ServiceTimeOffset(), -200);
    // The exception is caught and logged under the name of the operation, like the faults of other
    // calls, but without any event, as the empty trace below shows.
    EXPECT_EQ(
        capture_.Sink().Texts(LogLevel::Error),
        std::vector<std::string>{"Game service store fault in GetServiceTime: database is locked"});
    EXPECT_TRUE(trace_.empty());
}

TEST_F(ServiceContractTest, TheOffsetRefreshesOnTheFirstFrameThenEveryFiveUnscaledSeconds) {
    EXPECT_EQ(service_->ServiceTimeOffset(), 0) << "0 until the first refresh";
    // A paused battle: game time stands still, the refresh must not.
    world_.SetTimeScale(0);
    std::vector<int> refreshesAfterFrame;
    for (int frame = 1; frame <= 11; ++frame) {
        // The service time is set to the device time plus the frame number, so the offset tells
        // which frame's refresh was the last. An offset of 1 after frame 5 shows that frames 2 to
        // 5 did not ask again.
        service_->serviceTime = player::ServiceClock::DeviceTime() + frame;
        // Each tick passes one unscaled second. With the time scale at 0 no game time goes by, so
        // a refresh counted in scaled time would stop after the first one.
        world_.Tick(1.0f);
        refreshesAfterFrame.push_back(service_->ServiceTimeCalls());
        if (frame == 1 || frame == 5) {
            EXPECT_EQ(service_->ServiceTimeOffset(), 1) << "frame " << frame;
        }
    }
    // The first refresh comes at frame 1 and the next ones five seconds apart, at frames 6 and 11.
    // That makes three calls in eleven frames, and the last offset taken is 11.
    EXPECT_EQ(refreshesAfterFrame, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}));
    EXPECT_EQ(service_->ServiceTimeOffset(), 11);
    EXPECT_TRUE(trace_.empty()) << "refreshes raise no events";
}

// Checks that the time of short frames is accumulated. A service that compared a single frame's
// length with the interval would never refresh again after the first frame.
TEST_F(ServiceContractTest, ShortFramesAddUpToTheRefreshInterval) {
    world_.Tick(0.1f);
    ASSERT_EQ(service_->ServiceTimeCalls(), 1);
    // 45 frames of 0.1 s make about 4.5 s since the first refresh, which is still short of the
    // interval.
    for (int frame = 0; frame < 45; ++frame) world_.Tick(0.1f);  // 4.5 s
    EXPECT_EQ(service_->ServiceTimeCalls(), 1);
    // Ten more frames bring the total to about 5.5 s. The half second of margin on both sides of 5
    // s is there because 0.1 has no exact float value, so the sum need not hit 5 on a given frame.
    for (int frame = 0; frame < 10; ++frame) world_.Tick(0.1f);  // past 5 s
    EXPECT_EQ(service_->ServiceTimeCalls(), 2);
}

}  // namespace
}  // namespace vantorra::service
