// Every operation of the game service, described once. The public call and the backend slot of
// BaseGameService, the rules' overrides, the service console's row (`vantorra service --ops`,
// docs/console.md) and the test backend are all expanded from this list, so adding an operation
// is one entry here plus its rule in src/service/rules/.
//
// VANTORRA_SERVICE_OPERATIONS(OP) calls
//   OP(Name, Who, Result, Route, LogLine, Summary, (ArgType, argName, ...))
// once per operation, in the order the console lists them:
//   Who      where the call takes the caller's identity from: None (no identity), Current (the
//            logged-in player; refused without one) or Stored (the kept login);
//   Result   the result type the call answers (GameServiceResult.h);
//   Route    the ResultRouter member that merges a success into the client tables before the
//            caller's callback runs, or NoRoute;
//   LogLine  the line logged when the call begins. The log is compared line by line, so some
//            lines name the calls as they were once called; VANTORRA_STAGE_TRACE marks the stage
//            start, which writes its numbered trace instead;
//   Summary  what the console's table says the operation does;
//   the last field holds the arguments as type, name pairs in call order (at most three). A
//   type is one of std::string, int, uint16_t, bool or ItemAmounts; the console reads them as
//   "string", "integer", "integer" (0..65535), "boolean" and "object".
// The backend slot is Do<Name>(playerId, loginToken, arguments..., onFinish), the identity left
// out for Who = None.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

// clang-format off
#define VANTORRA_SERVICE_OPERATIONS(OP)                                                                      \
    OP(Register, None, PlayerResult, NoRoute, "Call Service: Register",                                      \
       "Make an account and log in to it", (std::string, username, std::string, password))                  \
    OP(Login, None, PlayerResult, NoRoute, "Call Service: Login",                                            \
       "Log in with a user name and password", (std::string, username, std::string, password))              \
    OP(RegisterOrLogin, None, PlayerResult, NoRoute, "Call Service: RegisterOrLogin",                        \
       "Log in, making the account first when there is none", (std::string, username, std::string, password)) \
    OP(GuestLogin, None, PlayerResult, NoRoute, "Call Service: GuestLogin",                                  \
       "Log in as the guest of a device", (std::string, deviceId))                                           \
    OP(ValidateLoginToken, Stored, PlayerResult, NoRoute, "Call Service: ValidateLoginToken",                \
       "Log in again with the kept login", (bool, refreshToken))                                             \
    OP(SetProfileName, Current, PlayerResult, OnGameServiceSetProfileNameResult,                             \
       "Call Service: SetProfileName", "Rename the current player", (std::string, profileName))             \
    OP(LevelUpItem, Current, ItemResult, OnGameServiceItemResult, "Call Service: LevelUpItem",               \
       "Feed materials (item id to amount) to an item", (std::string, itemId, ItemAmounts, materials))       \
    OP(EvolveItem, Current, ItemResult, OnGameServiceItemResult, "Call Service: EvolveItem",                 \
       "Evolve an item with materials", (std::string, itemId, ItemAmounts, materials))                       \
    OP(SellItems, Current, ItemResult, OnGameServiceItemResult, "Call Service: SellItems",                   \
       "Sell items (item id to amount)", (ItemAmounts, items))                                               \
    OP(StartStage, Current, StartStageResult, OnGameServiceStartStageResult, VANTORRA_STAGE_TRACE,           \
       "Pay a stage's stamina and open a battle session", (std::string, stageDataId))                        \
    OP(FinishStage, Current, FinishStageResult, OnGameServiceFinishStageResult,                              \
       "Call Service: FinishStage", "End a battle session (battleResult 1 lose, 2 win)",                     \
       (std::string, session, uint16_t, battleResult, int, deadCharacters))                                  \
    OP(ReportStageTurns, Current, GameServiceResult, NoRoute, "Call Service: ReportStageTurns",              \
       "Tell an open battle session the turns its battle took", (std::string, session, int, turns))        \
    OP(OpenStarChest, Current, StarChestResult, OnGameServiceStarChestResult,                                \
       "Call Service: OpenStarChest", "Open a chapter's star chest", (std::string, starChestId))             \
    OP(FinishRewardVideo, Current, FinishRewardVideoResult, OnGameServiceFinishRewardVideoResult,            \
       "Call Service: FinishRewardVideo", "Grant a watched reward video's currency", (int, amount))         \
    OP(ReviveCharacters, Current, CurrencyResult, OnGameServiceCurrencyResult,                               \
       "Call Service: ReviveCharacters", "Pay to revive the fallen formation", ())                           \
    OP(RewardVideo2, Current, CurrencyResult, OnGameServiceCurrencyResult, "Call Service: RewardVideo2",     \
       "Grant the second reward video's currency", ())                                                       \
    OP(SelectFormation, Current, PlayerResult, OnGameServicePlayerResult, "Call Service: SelectFormation",   \
       "Make a formation the one that fights", (std::string, formationName))                                 \
    OP(EquipItem, Current, ItemResult, OnGameServiceItemResult, "Call Service: EquipItem",                   \
       "Put a piece of equipment on a hero",                                                                 \
       (std::string, characterId, std::string, equipmentId, std::string, equipPosition))                    \
    OP(UnEquipItem, Current, ItemResult, OnGameServiceItemResult, "Call Service: UnEquipItem",               \
       "Take a piece of equipment off", (std::string, equipmentId))                                          \
    OP(OpenLootBox, Current, ItemResult, OnGameServiceItemResult, "Call Service: OpenLootBox",               \
       "Buy a loot box pack", (std::string, lootBoxDataId, int, packIndex))                                  \
    OP(OpenIapPackage_iOS, Current, ItemResult, OnGameServiceItemResult, "Call Service: OpenIAPPackage_iOS", \
       "Grant a package bought in the iOS store", (std::string, iapPackageDataId, std::string, receipt))     \
    OP(OpenIapPackage_Android, Current, ItemResult, OnGameServiceItemResult,                                 \
       "Call Service: DoOpenIAPPackage_Android", "Grant a package bought in the Android store",              \
       (std::string, iapPackageDataId, std::string, data, std::string, signature))                           \
    OP(GetAuthList, Current, AuthListResult, OnGameServiceAuthListResult, "Call Service: GetAuthList",       \
       "The current player's logins", ())                                                                    \
    OP(GetItemList, Current, ItemListResult, OnGameServiceItemListResult, "Call Service: GetItemList",       \
       "The current player's items", ())                                                                     \
    OP(GetCurrencyList, Current, CurrencyListResult, OnGameServiceCurrencyListResult,                        \
       "Call Service: GetCurrencyList", "The current player's currencies", ())                               \
    OP(GetStaminaList, Current, StaminaListResult, OnGameServiceStaminaListResult,                           \
       "Call Service: GetStaminaList", "The current player's staminas", ())                                  \
    OP(GetFormationList, Current, FormationListResult, OnGameServiceFormationListResult,                     \
       "Call Service: GetFormationList", "The current player's formation slots", ())                         \
    OP(SetFormation, Current, FormationListResult, OnGameServiceFormationListResult,                         \
       "Call Service: SetFormation", "Put a hero in a formation slot",                                       \
       (std::string, characterId, std::string, formationName, int, position))                               \
    OP(GetUnlockItemList, Current, UnlockItemListResult, OnGameServiceUnlockItemListResult,                  \
       "Call Service: GetUnlockItemList", "The items the current player has unlocked", ())                   \
    OP(GetClearStageList, Current, ClearStageListResult, OnGameServiceClearStageListResult,                  \
       "Call Service: GetClearStageList", "The stages the current player has cleared", ())                   \
    OP(GetLootBoxPityList, Current, LootBoxPityListResult, OnGameServiceLootBoxPityListResult,               \
       "Call Service: GetLootBoxPityList", "The current player's draws toward each loot box's guarantee", ()) \
    OP(GetAvailableLootBoxList, None, AvailableLootBoxListResult, OnGameServiceAvailableLootBoxListResult,   \
       "Call Service: GetAvailableLootBoxList", "The loot boxes on offer", ())                               \
    OP(GetAvailableIapPackageList, None, AvailableIapPackageListResult,                                      \
       OnGameServiceAvailableIapPackageListResult, "Call Service: GetAvailableIapPackageList",               \
       "The packages on offer", ())                                                                          \
    OP(GetHelperList, Current, FriendListResult, NoRoute, "Call Service: GetRandomPlayerList",               \
       "The helpers a battle may take along", ())                                                            \
    OP(GetFriendList, Current, FriendListResult, NoRoute, "Call Service: GetFriendList",                     \
       "The current player's friends", ())                                                                   \
    OP(GetFriendRequestList, Current, FriendListResult, NoRoute, "Call Service: GetFriendRequestList",       \
       "The friend requests waiting for the current player", ())                                             \
    OP(GetSentFriendRequestList, Current, FriendListResult, NoRoute,                                         \
       "Call Service: GetSentFriendRequestList",                                                             \
       "The players the current player has asked to be friends", ())                                         \
    OP(FriendRequest, Current, GameServiceResult, NoRoute, "Call Service: SendFriendRequest",                \
       "Ask a player to be friends", (std::string, targetPlayerId))                                          \
    OP(FriendAccept, Current, GameServiceResult, NoRoute, "Call Service: SendFriendAccept",                  \
       "Accept a friend request", (std::string, targetPlayerId))                                             \
    OP(FriendDecline, Current, GameServiceResult, NoRoute, "Call Service: SendFriendDecline",                \
       "Decline a friend request", (std::string, targetPlayerId))                                            \
    OP(FriendDelete, Current, GameServiceResult, NoRoute, "Call Service: SendFriendDelete",                  \
       "End a friendship", (std::string, targetPlayerId))                                                   \
    OP(GetQuestList, Current, QuestListResult, NoRoute, "Call Service: GetQuestList",                        \
       "The day's quests and the login calendar", ())                                                        \
    OP(ClaimQuestReward, Current, CurrencyResult, OnGameServiceCurrencyResult,                               \
       "Call Service: ClaimQuestReward", "Collect a done quest's reward", (std::string, questId))             \
    OP(ClaimLoginReward, Current, CurrencyResult, OnGameServiceCurrencyResult,                               \
       "Call Service: ClaimLoginReward", "Collect the login calendar's reward of the day", ())
// clang-format on

// The log line field of the stage start.
#define VANTORRA_STAGE_TRACE nullptr

// --- walking an argument list: VANTORRA_FOR_ARGS(M, (T1, n1, T2, n2)) is M(T1, n1) M(T2, n2) ---
#define VANTORRA_ARGS_UNPAREN(...) __VA_ARGS__
#define VANTORRA_ARGS_CAT(a, b) VANTORRA_ARGS_CAT_(a, b)
#define VANTORRA_ARGS_CAT_(a, b) a##b
#define VANTORRA_ARGS_NTH(_0, _1, _2, _3, _4, _5, _6, N, ...) N
#define VANTORRA_ARGS_COUNT(...) \
    VANTORRA_ARGS_NTH(_ __VA_OPT__(, ) __VA_ARGS__, 6, 5, 4, 3, 2, 1, 0)
#define VANTORRA_ARGS_0(M, ...)
#define VANTORRA_ARGS_2(M, T1, n1) M(T1, n1)
#define VANTORRA_ARGS_4(M, T1, n1, T2, n2) M(T1, n1) M(T2, n2)
#define VANTORRA_ARGS_6(M, T1, n1, T2, n2, T3, n3) M(T1, n1) M(T2, n2) M(T3, n3)
#define VANTORRA_FOR_ARGS_(M, ...) \
    VANTORRA_ARGS_CAT(VANTORRA_ARGS_, VANTORRA_ARGS_COUNT(__VA_ARGS__))(M, __VA_ARGS__)
#define VANTORRA_FOR_ARGS(M, ARGS) VANTORRA_FOR_ARGS_(M, VANTORRA_ARGS_UNPAREN ARGS)

// One parameter per argument, each followed by a comma (the callbacks always come last).
#define VANTORRA_ARG_PARAM(T, n) ::vantorra::service::ServiceArg<T> n,
#define VANTORRA_ARG_NAME(T, n) n,
// The identity parameters and arguments of a backend slot, by Who.
#define VANTORRA_IDENTITY_PARAMS_None
#define VANTORRA_IDENTITY_PARAMS_Current const std::string &playerId, const std::string &loginToken,
#define VANTORRA_IDENTITY_PARAMS_Stored VANTORRA_IDENTITY_PARAMS_Current
#define VANTORRA_IDENTITY_ARGS_None
#define VANTORRA_IDENTITY_ARGS_Current who.playerId, who.loginToken,
#define VANTORRA_IDENTITY_ARGS_Stored VANTORRA_IDENTITY_ARGS_Current

// The head of an operation's backend slot; `Tail` is `= 0` or `override`.
// clang-format off
#define VANTORRA_SERVICE_DO_SLOT(Name, Who, Result, Args, Tail)                              \
    void Do##Name(VANTORRA_IDENTITY_PARAMS_##Who VANTORRA_FOR_ARGS(VANTORRA_ARG_PARAM, Args) \
                      ::vantorra::service::ResultCallback<Result> onFinish) Tail
// clang-format on
// Declares every backend slot as an override (the rules, a test backend).
#define VANTORRA_SERVICE_OVERRIDE_ONE(Name, Who, Result, Route, LogLine, Summary, Args) \
    VANTORRA_SERVICE_DO_SLOT(Name, Who, Result, Args, override);
#define VANTORRA_SERVICE_OVERRIDES VANTORRA_SERVICE_OPERATIONS(VANTORRA_SERVICE_OVERRIDE_ONE)

namespace vantorra::service {

// How an argument is passed: numbers and flags by value, texts and amounts by reference.
template <class T>
using ServiceArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// Where a call takes the caller's identity from.
enum class ServiceIdentity { None, Current, Stored };

}  // namespace vantorra::service
