// UIPlayer: another player (or the logged-in one) with level, main character and the four
// friend actions; the player lists (friends, requests, helpers) that reload from the service
// each time they appear; UIAllPlayerInfo, the header with the current player, currencies and
// stage stamina.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "player/Player.h"
#include "screens/ResourceViews.h"
#include "screens/UIItem.h"
#include "ui/UIDataItemList.h"

namespace vantorra::screens {

class UIPlayerList;
using PlayerPtr = std::shared_ptr<const player::Player>;

class UIPlayer : public ui::UIDataItem<PlayerPtr> {
public:
    engine::Ref<engine::Text> textProfileName;
    engine::Ref<UILevel> uiLevel;
    engine::Ref<UIItem> uiMainCharacter;
    // "Brann Emberfist, level 8, power 312": the player's main hero, to compare helpers by.
    engine::Ref<engine::Text> textMainCharacter;
    engine::Ref<UIPlayerList> uiPlayerList;
    engine::Ref<engine::Button> buttonFriendRequest;
    engine::Ref<engine::Button> buttonFriendAccept;
    engine::Ref<engine::Button> buttonFriendDecline;
    engine::Ref<engine::Button> buttonFriendDelete;
    engine::Event<> eventFriendRequestSuccess, eventFriendRequestFail;
    engine::Event<> eventFriendAcceptSuccess, eventFriendAcceptFail;
    engine::Event<> eventFriendDeclineSuccess, eventFriendDeclineFail;
    engine::Event<> eventFriendDeleteSuccess, eventFriendDeleteFail;

    // Asks once: a player already asked (SentFriendRequests) shows the request as pending, its
    // button off.
    void OnClickFriendRequest();
    void OnClickFriendAccept();
    void OnClickFriendDecline();
    void OnClickFriendDelete();

    void UpdateData() override;
    void Clear() override;
    bool IsEmpty() const override { return !data || data->Id().empty(); }

    static bool IsRequestPending(const std::string& targetPlayerId);

protected:
    // Also follows SentFriendRequests: a request sent from elsewhere turns this row pending.
    void Update() override;

private:
    void ShowRequestState();
    int drawnRequestsVersion_ = -1;
    void SetupInfo(const player::Player& shown);
    void BindButton(const engine::Ref<engine::Button>& button, const char* name,
                    void (UIPlayer::*handler)());
    // After a successful accept, decline or delete the entry leaves its list at once.
    void RemoveFromList();
    std::string idleRequestLabel_;
};

// Whom the current player has asked to be friends, as the service last answered
// (GetSentFriendRequestList). The friends screen and the battle's offer both read it and reload
// it from the service, so a request sent in one place shows in the other.
class SentFriendRequests {
public:
    static bool Contains(const std::string& playerId);
    static const std::vector<std::shared_ptr<player::Player>>& Players();
    // Moves on with every answer, so views can tell that they should draw again.
    static int Version();
    // Asks the service again; `then` runs after its answer, also after a refusal (which keeps
    // what was known). The local stores answer inside the call.
    static void Reload(std::function<void()> then = {});
    // Forgets everything (a new process state in tests).
    static void Clear();
};

class UIPlayerList : public ui::UIDataItemList<UIPlayer, PlayerPtr> {
public:
    using ui::UIDataItemList<UIPlayer, PlayerPtr>::SetListItem;
    UIPlayer* SetListItem(const PlayerPtr& player);
    void SetListItems(const std::vector<std::shared_ptr<player::Player>>& list,
                      const std::function<void(UIPlayer*)>& onSetListItem = {});
};

// Each reloads from the service whenever it becomes active.
class UIFriendList : public UIPlayerList {
protected:
    void OnEnable() override;
};
class UIFriendRequestList : public UIPlayerList {
protected:
    void OnEnable() override;
};
class UIHelperList : public UIPlayerList {
protected:
    void OnEnable() override;
};
// The players asked to be friends: reloads SentFriendRequests when it becomes active and draws
// it again whenever it changes.
class UISentFriendRequestList : public UIPlayerList {
protected:
    void OnEnable() override;
    void Update() override;

private:
    int drawnVersion_ = -1;
};

class UIAllPlayerInfo : public engine::Component {
public:
    engine::Ref<UIPlayer> uiPlayer;
    engine::Ref<UICurrency> uiSoftCurrency;
    engine::Ref<UICurrency> uiHardCurrency;
    // Any other currency shown, by id.
    struct CurrencyView {
        std::string currencyId;
        engine::Ref<UICurrency> view;
    };
    std::vector<CurrencyView> uiCurrencies;
    engine::Ref<UIStamina> uiStageStamina;

protected:
    void Update() override;
};

}  // namespace vantorra::screens
