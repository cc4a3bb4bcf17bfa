// A backend for tests of the service contract and of its callers: it records each Do... call with
// the identity and arguments it was given, and answers with a chosen error code, or misbehaves on
// purpose (a store fault before or after answering, answering twice).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "service/BaseGameService.h"

namespace vantorra::service::testing {

// Stands in for a real backend by overriding the protected Do... hooks of BaseGameService. Apart
// from DoGetServiceTime, each override flattens its arguments to text and passes them to Answer,
// which logs the call, runs the hook, applies the chosen fault and completes the callback before
// returning. No game state is kept between calls, so what an answer holds depends on the public
// fields and not on earlier operations. The fields are read without locking, so a test must set
// them and make its calls without overlapping threads.
class FakeGameService : public BaseGameService {
public:
    // One logged backend call. playerId and loginToken stay empty for operations that receive no
    // identity, such as DoLogin or DoGetServiceTime, so an empty value there doesn't by itself
    // mean that the caller lost it.
    struct Call {
        std::string operation;
        std::string playerId;
        std::string loginToken;
        std::string arguments;  // the other arguments joined with "|"
    };
    // How a backend call misbehaves. The setting isn't used up by a call: it applies to the
    // following calls too until the test sets it back to None.
    enum class Fault {
        None,
        ThrowBeforeAnswer,        // a std::exception, before the completion callback
        ThrowNonStdBeforeAnswer,  // something that is not a std::exception
        ThrowAfterAnswer,         // after the completion callback ran
        AnswerTwice,
    };

    // Backend calls in the order they arrived, each added before any fault is raised, so a call
    // that threw is here as well. Nothing in this class clears the list; a test that wants to
    // count from a certain point has to clear it or remember the size.
    std::vector<Call> calls;
    // The error every answer carries; empty answers success.
    std::string answerError;
    // Read while a call is running, after onBackendCall in the operations that go through Answer,
    // so the hook can still change it for the call in progress.
    Fault fault = Fault::None;
    // The serviceTime of DoGetServiceTime answers.
    int64_t serviceTime = 0;
    // Runs inside each backend call before it answers (to log or trace the order of things).
    std::function<void(const std::string& operation)> onBackendCall;

    // Counts by scanning the log, so clearing calls also resets this number. The text compared
    // must stay identical to the one DoGetServiceTime records.
    int ServiceTimeCalls() const {
        int count = 0;
        for (const Call& call : calls) count += call.operation == "DoGetServiceTime" ? 1 : 0;
        return count;
    }

    using BaseGameService::HandleResult;

protected:
    // There is no player identity at this stage, so both identity fields are logged empty and the
    // credentials go into arguments: "ann" and "pw" become "ann|pw".
    void DoRegister(const std::string& username, const std::string& password,
                    ResultCallback<PlayerResult> onFinish) override {
        Answer("DoRegister", "", "", username + "|" + password, onFinish);
    }
    void DoLogin(const std::string& username, const std::string& password,
                 ResultCallback<PlayerResult> onFinish) override {
        Answer("DoLogin", "", "", username + "|" + password, onFinish);
    }
    void DoRegisterOrLogin(const std::string& username, const std::string& password,
                           ResultCallback<PlayerResult> onFinish) override {
        Answer("DoRegisterOrLogin", "", "", username + "|" + password, onFinish);
    }
    void DoGuestLogin(const std::string& deviceId, ResultCallback<PlayerResult> onFinish) override {
        Answer("DoGuestLogin", "", "", deviceId, onFinish);
    }
    // The flag is logged as a word, so a test can tell from arguments alone whether a token
    // refresh was asked for.
    void DoValidateLoginToken(const std::string& playerId, const std::string& loginToken,
                              bool refreshToken, ResultCallback<PlayerResult> onFinish) override {
        Answer("DoValidateLoginToken", playerId, loginToken, refreshToken ? "true" : "false",
               onFinish);
    }
    void DoSetProfileName(const std::string& playerId, const std::string& loginToken,
                          const std::string& profileName,
                          ResultCallback<PlayerResult> onFinish) override {
        Answer("DoSetProfileName", playerId, loginToken, profileName, onFinish);
    }
    // The item comes first, then the materials as written by Join: item "sword" with two of "ore"
    // gives "sword|ore=2". With no materials the bar remains, giving "sword|".
    void DoLevelUpItem(const std::string& playerId, const std::string& loginToken,
                       const std::string& itemId, const ItemAmounts& materials,
                       ResultCallback<ItemResult> onFinish) override {
        Answer("DoLevelUpItem", playerId, loginToken, itemId + "|" + Join(materials), onFinish);
    }
    void DoEvolveItem(const std::string& playerId, const std::string& loginToken,
                      const std::string& itemId, const ItemAmounts& materials,
                      ResultCallback<ItemResult> onFinish) override {
        Answer("DoEvolveItem", playerId, loginToken, itemId + "|" + Join(materials), onFinish);
    }
    // Here the whole arguments text is the Join output, without a leading item id, so selling
    // nothing is logged as an empty string.
    void DoSellItems(const std::string& playerId, const std::string& loginToken,
                     const ItemAmounts& items, ResultCallback<ItemResult> onFinish) override {
        Answer("DoSellItems", playerId, loginToken, Join(items), onFinish);
    }
    // The new lock state is logged after the id, for example "sword|true" for locking and
    // "sword|false" for unlocking.
    void DoSetItemLock(const std::string& playerId, const std::string& loginToken,
                       const std::string& itemId, bool locked,
                       ResultCallback<ItemResult> onFinish) override {
        Answer("DoSetItemLock", playerId, loginToken, itemId + (locked ? "|true" : "|false"), onFinish);
    }
    void DoStartStage(const std::string& playerId, const std::string& loginToken,
                      const std::string& stageDataId,
                      ResultCallback<StartStageResult> onFinish) override {
        Answer("DoStartStage", playerId, loginToken, stageDataId, onFinish);
    }
    // The session is logged but not compared with anything from DoStartStage, so a test can finish
    // a stage it never started. Both numbers are written in decimal: session "s1", result 3 and 0
    // dead characters give "s1|3|0".
    void DoFinishStage(const std::string& playerId, const std::string& loginToken,
                       const std::string& session, uint16_t battleResult, int deadCharacters,
                       ResultCallback<FinishStageResult> onFinish) override {
        Answer("DoFinishStage", playerId, loginToken,
               session + "|" + std::to_string(battleResult) + "|" + std::to_string(deadCharacters),
               onFinish);
    }
    void DoFinishRewardVideo(const std::string& playerId, const std::string& loginToken, int amount,
                             ResultCallback<FinishRewardVideoResult> onFinish) override {
        Answer("DoFinishRewardVideo", playerId, loginToken, std::to_string(amount), onFinish);
    }
    // The operation takes nothing beyond the identity, so arguments is empty. The list getters
    // below that take an identity log the same shape.
    void DoRewardVideo2(const std::string& playerId, const std::string& loginToken,
                        ResultCallback<CurrencyResult> onFinish) override {
        Answer("DoRewardVideo2", playerId, loginToken, "", onFinish);
    }
    void DoReviveCharacters(const std::string& playerId, const std::string& loginToken,
                            ResultCallback<CurrencyResult> onFinish) override {
        Answer("DoReviveCharacters", playerId, loginToken, "", onFinish);
    }
    void DoSelectFormation(const std::string& playerId, const std::string& loginToken,
                           const std::string& formationName,
                           ResultCallback<PlayerResult> onFinish) override {
        Answer("DoSelectFormation", playerId, loginToken, formationName, onFinish);
    }
    // The order is character, equipment, position, as in the parameter list. Expectations in tests
    // depend on that order, because the joined text carries no field names.
    void DoEquipItem(const std::string& playerId, const std::string& loginToken,
                     const std::string& characterId, const std::string& equipmentId,
                     const std::string& equipPosition,
                     ResultCallback<ItemResult> onFinish) override {
        Answer("DoEquipItem", playerId, loginToken,
               characterId + "|" + equipmentId + "|" + equipPosition, onFinish);
    }
    void DoUnEquipItem(const std::string& playerId, const std::string& loginToken,
                       const std::string& equipmentId,
                       ResultCallback<ItemResult> onFinish) override {
        Answer("DoUnEquipItem", playerId, loginToken, equipmentId, onFinish);
    }
    void DoGetAuthList(const std::string& playerId, const std::string& loginToken,
                       ResultCallback<AuthListResult> onFinish) override {
        Answer("DoGetAuthList", playerId, loginToken, "", onFinish);
    }
    void DoGetItemList(const std::string& playerId, const std::string& loginToken,
                       ResultCallback<ItemListResult> onFinish) override {
        Answer("DoGetItemList", playerId, loginToken, "", onFinish);
    }
    void DoGetCurrencyList(const std::string& playerId, const std::string& loginToken,
                           ResultCallback<CurrencyListResult> onFinish) override {
        Answer("DoGetCurrencyList", playerId, loginToken, "", onFinish);
    }
    void DoGetStaminaList(const std::string& playerId, const std::string& loginToken,
                          ResultCallback<StaminaListResult> onFinish) override {
        Answer("DoGetStaminaList", playerId, loginToken, "", onFinish);
    }
    void DoGetFormationList(const std::string& playerId, const std::string& loginToken,
                            ResultCallback<FormationListResult> onFinish) override {
        Answer("DoGetFormationList", playerId, loginToken, "", onFinish);
    }
    void DoGetUnlockItemList(const std::string& playerId, const std::string& loginToken,
                             ResultCallback<UnlockItemListResult> onFinish) override {
        Answer("DoGetUnlockItemList", playerId, loginToken, "", onFinish);
    }
    void DoGetClearStageList(const std::string& playerId, const std::string& loginToken,
                             ResultCallback<ClearStageListResult> onFinish) override {
        Answer("DoGetClearStageList", playerId, loginToken, "", onFinish);
    }
    // This call gets neither identity nor arguments, so the operation name is all that its log
    // entry holds.
    void DoGetAvailableLootBoxList(ResultCallback<AvailableLootBoxListResult> onFinish) override {
        Answer("DoGetAvailableLootBoxList", "", "", "", onFinish);
    }
    void DoGetAvailableIapPackageList(
        ResultCallback<AvailableIapPackageListResult> onFinish) override {
        Answer("DoGetAvailableIapPackageList", "", "", "", onFinish);
    }
    // The position is logged last and in decimal: character "c1", formation "f1" and position 2
    // give "c1|f1|2".
    void DoSetFormation(const std::string& playerId, const std::string& loginToken,
                        const std::string& characterId, const std::string& formationName,
                        int position, ResultCallback<FormationListResult> onFinish) override {
        Answer("DoSetFormation", playerId, loginToken,
               characterId + "|" + formationName + "|" + std::to_string(position), onFinish);
    }
    void DoOpenLootBox(const std::string& playerId, const std::string& loginToken,
                       const std::string& lootBoxDataId, int packIndex,
                       ResultCallback<ItemResult> onFinish) override {
        Answer("DoOpenLootBox", playerId, loginToken,
               lootBoxDataId + "|" + std::to_string(packIndex), onFinish);
    }
    // The receipt is logged exactly as passed in and isn't examined, so any text will do in a
    // test; success or failure comes from answerError alone.
    void DoOpenIapPackage_iOS(const std::string& playerId, const std::string& loginToken,
                              const std::string& iapPackageDataId, const std::string& receipt,
                              ResultCallback<ItemResult> onFinish) override {
        Answer("DoOpenIapPackage_iOS", playerId, loginToken, iapPackageDataId + "|" + receipt,
               onFinish);
    }
    void DoOpenIapPackage_Android(const std::string& playerId, const std::string& loginToken,
                                  const std::string& iapPackageDataId, const std::string& data,
                                  const std::string& signature,
                                  ResultCallback<ItemResult> onFinish) override {
        Answer("DoOpenIapPackage_Android", playerId, loginToken,
               iapPackageDataId + "|" + data + "|" + signature, onFinish);
    }
    void DoGetHelperList(const std::string& playerId, const std::string& loginToken,
                         ResultCallback<FriendListResult> onFinish) override {
        Answer("DoGetHelperList", playerId, loginToken, "", onFinish);
    }
    void DoGetFriendList(const std::string& playerId, const std::string& loginToken,
                         ResultCallback<FriendListResult> onFinish) override {
        Answer("DoGetFriendList", playerId, loginToken, "", onFinish);
    }
    void DoGetFriendRequestList(const std::string& playerId, const std::string& loginToken,
                                ResultCallback<FriendListResult> onFinish) override {
        Answer("DoGetFriendRequestList", playerId, loginToken, "", onFinish);
    }
    void DoGetSentFriendRequestList(const std::string& playerId, const std::string& loginToken,
                                    ResultCallback<FriendListResult> onFinish) override {
        Answer("DoGetSentFriendRequestList", playerId, loginToken, "", onFinish);
    }
    // The friend operations log the target player as arguments and keep no list of requests, so an
    // accept or a decline needs no earlier request to succeed.
    void DoFriendRequest(const std::string& playerId, const std::string& loginToken,
                         const std::string& targetPlayerId,
                         ResultCallback<GameServiceResult> onFinish) override {
        Answer("DoFriendRequest", playerId, loginToken, targetPlayerId, onFinish);
    }
    void DoFriendAccept(const std::string& playerId, const std::string& loginToken,
                        const std::string& targetPlayerId,
                        ResultCallback<GameServiceResult> onFinish) override {
        Answer("DoFriendAccept", playerId, loginToken, targetPlayerId, onFinish);
    }
    void DoFriendDecline(const std::string& playerId, const std::string& loginToken,
                         const std::string& targetPlayerId,
                         ResultCallback<GameServiceResult> onFinish) override {
        Answer("DoFriendDecline", playerId, loginToken, targetPlayerId, onFinish);
    }
    void DoFriendDelete(const std::string& playerId, const std::string& loginToken,
                        const std::string& targetPlayerId,
                        ResultCallback<GameServiceResult> onFinish) override {
        Answer("DoFriendDelete", playerId, loginToken, targetPlayerId, onFinish);
    }
    // Builds its own result because Answer fills in nothing but the error, while this one must
    // also carry a time. It handles ThrowBeforeAnswer itself; the other fault settings leave its
    // answer unchanged.
    void DoGetServiceTime(ResultCallback<ServiceTimeResult> onFinish) override {
        calls.push_back({"DoGetServiceTime", "", "", ""});
        // Thrown after the call is logged, so a failed attempt still counts in ServiceTimeCalls,
        // and onFinish isn't run.
        if (fault == Fault::ThrowBeforeAnswer) throw std::runtime_error("database is locked");
        auto result = std::make_shared<ServiceTimeResult>();
        result->error = answerError;
        // A failed answer carries time 0 whatever the field holds: with serviceTime 500, an empty
        // answerError gives 500 and any other gives 0.
        result->serviceTime = answerError.empty() ? serviceTime : 0;
        onFinish(result);
    }

private:
    // Writes the amounts as "id=amount" pairs parted by commas, in the iteration order of the
    // container: "ore" 2 followed by "wood" 5 gives "ore=2,wood=5". An empty container gives an
    // empty string.
    static std::string Join(const ItemAmounts& amounts) {
        std::string text;
        for (const auto& [id, amount] : amounts) {
            // A written pair holds at least "=", so text is empty only before the first pair, and
            // the comma can't be left out later even if an id is empty.
            if (!text.empty()) text += ",";
            text += id + "=" + std::to_string(amount);
        }
        return text;
    }

    // Shared path of the overrides. T is deduced from the callback, so a new operation needs no
    // extra code here as long as its result type can be default constructed and has an error that
    // takes a string. Fields other than error keep their defaults, on success too.
    template <class T>
    void Answer(std::string operation, std::string playerId, std::string loginToken,
                std::string arguments, const ResultCallback<T>& onFinish) {
        // Logging comes first so that the entry exists whatever the hook, the fault or the
        // callback does next. operation is copied rather than moved because the hook below still
        // needs it.
        calls.push_back(
            {operation, std::move(playerId), std::move(loginToken), std::move(arguments)});
        // The check matters because calling an empty std::function throws. An exception from the
        // hook itself leaves this method before any answer is given.
        if (onBackendCall) onBackendCall(operation);
        if (fault == Fault::ThrowBeforeAnswer) throw std::runtime_error("disk I/O error");
        // Throws an int, which passes by handlers for std::exception and is caught by a catch-all
        // or a handler for int.
        if (fault == Fault::ThrowNonStdBeforeAnswer) throw 42;
        auto result = std::make_shared<T>();
        result->error = answerError;
        onFinish(result);
        // The second answer hands over the same result object as the first, so changes that the
        // first callback made to it are visible in the second.
        if (fault == Fault::AnswerTwice) onFinish(result);
        // By now the callback has run to its end, so the caller sees both a complete answer and an
        // exception for a single call.
        if (fault == Fault::ThrowAfterAnswer) throw std::runtime_error("disk full");
    }
};

}  // namespace vantorra::service::testing
