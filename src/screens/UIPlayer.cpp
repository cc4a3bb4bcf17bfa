// Player view, player lists and the header.
#include "screens/UIPlayer.h"

#include <set>
#include <utility>

#include "data/BaseItem.h"
#include "data/GameDatabase.h"
#include "player/ItemPower.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "screens/ScreenDrawing.h"
#include "screens/ScreenServices.h"

namespace vantorra::screens {

using player::Player;

// Safe to call on each redraw: the handler is removed by owner and name before it is added, so one
// click never runs it twice. The button is shown only while the view has data, and SetActive is
// called only on a change.
void UIPlayer::BindButton(const engine::Ref<engine::Button>& button, const char* name,
                          void (UIPlayer::*handler)()) {
    if (!button) return;
    engine::Ref<UIPlayer> self(this);
    button->OnClick().Remove(this, name);
    button->OnClick().Add(this, name, [self, handler] {
        if (UIPlayer* view = self.Get()) (view->*handler)();
    });
    const bool show = !IsEmpty();
    if (button->Owner()->ActiveSelf() != show) button->Owner()->SetActive(show);
}

namespace {
// One shared answer about the friend requests the player has sent, read by all rows and lists. The
// ids mirror the players for quick lookup, and both are replaced together.
struct SentState {
    // The player the answer was for: another login reads nothing until its own answer.
    std::string playerId;
    std::vector<std::shared_ptr<Player>> players;
    std::set<std::string> ids;
    // Goes up with each new answer or clear. Views compare it with the version they last drew, so
    // they need no subscription.
    int version = 0;
};
// Created on first use and shared by the whole program; callers get a reference and change it in
// place.
SentState& Sent() {
    static SentState state;
    return state;
}
// A lasting empty list, so Players can return a reference even when the stored answer belongs to
// another login.
const std::vector<std::shared_ptr<Player>>& NoPlayers() {
    static const std::vector<std::shared_ptr<Player>> none;
    return none;
}
}  // namespace

// False for everyone until an answer for the current player has arrived, even if an earlier
// login's ids are still stored.
bool SentFriendRequests::Contains(const std::string& playerId) {
    const SentState& sent = Sent();
    return sent.playerId == Player::CurrentPlayerId() && sent.ids.count(playerId) > 0;
}

// The reference points at shared state that Reload and Clear overwrite, so read it at once and
// don't keep it.
const std::vector<std::shared_ptr<Player>>& SentFriendRequests::Players() {
    return Sent().playerId == Player::CurrentPlayerId() ? Sent().players : NoPlayers();
}

int SentFriendRequests::Version() {
    return Sent().version;
}

// Asks the service for the sent requests and replaces the shared answer. The callback runs on
// every path, without a service, on success and on error, so a caller waiting on it is not left
// hanging. An error leaves the earlier answer and version as they were.
void SentFriendRequests::Reload(std::function<void()> then) {
    service::BaseGameService* gameService = ScreenServices::GameService();
    if (gameService == nullptr) {
        if (then) then();
        return;
    }
    // Saved when asking, not when answered: if the login changes in between, the answer is filed
    // under the old player and the new one doesn't read it.
    const std::string asking = Player::CurrentPlayerId();
    gameService->GetSentFriendRequestList(
        [asking, then](std::shared_ptr<service::FriendListResult> result) {
            SentState& sent = Sent();
            sent.playerId = asking;
            sent.players = result->list;
            sent.ids.clear();
            for (const auto& player : sent.players)
                if (player) sent.ids.insert(player->Id());
            ++sent.version;
            if (then) then();
        },
        [then](const std::string& error) {
            ScreenServices::OnGameServiceError(error);
            if (then) then();
        });
}

// Empties the answer but moves the version on instead of resetting it. A row that drew version 3
// sees 4 and redraws; from a reset to 0, later reloads could reach 3 again and the row would miss
// the change.
void SentFriendRequests::Clear() {
    const int version = Sent().version;
    Sent() = SentState{};
    Sent().version = version + 1;
}

bool UIPlayer::IsRequestPending(const std::string& targetPlayerId) {
    return SentFriendRequests::Contains(targetPlayerId);
}

// Checks the shared version each frame, so a row picks up a new answer without its own data
// changing.
void UIPlayer::Update() {
    UIDataItem::Update();
    if (drawnRequestsVersion_ != SentFriendRequests::Version()) ShowRequestState();
}

// The version is noted before anything can return, so a view without a request button doesn't come
// back here each frame. A pending request turns the button off and changes its label.
void UIPlayer::ShowRequestState() {
    drawnRequestsVersion_ = SentFriendRequests::Version();
    engine::Button* button = buttonFriendRequest.Get();
    if (button == nullptr) return;
    const bool pending = data && IsRequestPending(data->Id());
    button->SetInteractable(!pending);
    if (engine::GameObject* label = button->Owner()->Find("Label")) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            // The idle label is the one the row was built with.
            if (idleRequestLabel_.empty()) idleRequestLabel_ = text->GetText();
            text->SetText(pending ? app::LanguageManager::GetText(app::GameText::FRIEND_PENDING)
                                  : idleRequestLabel_);
        }
    }
}

// An empty view is drawn from a default Player, which blanks the fields a previous player left
// behind. The buttons are bound and shown or hidden next, and the request state is drawn last.
void UIPlayer::UpdateData() {
    if (data)
        SetupInfo(*data);
    else
        SetupInfo(Player{});
    BindButton(buttonFriendRequest, "OnClickFriendRequest", &UIPlayer::OnClickFriendRequest);
    BindButton(buttonFriendAccept, "OnClickFriendAccept", &UIPlayer::OnClickFriendAccept);
    BindButton(buttonFriendDecline, "OnClickFriendDecline", &UIPlayer::OnClickFriendDecline);
    BindButton(buttonFriendDelete, "OnClickFriendDelete", &UIPlayer::OnClickFriendDelete);
    ShowRequestState();
}

void UIPlayer::SetupInfo(const Player& shown) {
    SetText(textProfileName, shown.ProfileName());
    if (UILevel* level = uiLevel.Get()) level->SetLevel(shown);
    // The line stays empty when the player has no main character or the database doesn't know its
    // id.
    if (textMainCharacter) {
        std::string line;
        const data::GameDatabase* db = data::GameDatabase::Current();
        if (!shown.MainCharacter().empty() && db != nullptr &&
            db->Items().Contains(shown.MainCharacter())) {
            // A temporary item built from the character's id and experience, used only to work out
            // the level and power for the line.
            player::PlayerItem hero;
            hero.SetDataId(shown.MainCharacter());
            hero.SetExp(shown.MainCharacterExp());
            const data::BaseItem* definition = hero.ItemData();
            line = app::CompositeFormat(
                app::LanguageManager::GetText(app::GameText::FORMAT_HELPER_HERO),
                {definition != nullptr ? definition->LocalTitle() : shown.MainCharacter(),
                 N0(hero.Level()), N0(player::ItemPower(hero))});
        }
        SetText(textMainCharacter, line);
    }
    if (UIItem* main = uiMainCharacter.Get()) {
        const data::GameDatabase* db = data::GameDatabase::Current();
        if (!shown.MainCharacter().empty() && db != nullptr &&
            db->Items().Contains(shown.MainCharacter())) {
            auto character = std::make_shared<player::PlayerItem>();
            character->SetDataId(shown.MainCharacter());
            character->SetExp(shown.MainCharacterExp());
            // Assigned, not SetData: the view redraws on its next frame.
            main->data = character;
        } else {
            // Clears the character left by the previous player.
            main->data = nullptr;
        }
    }
}

// Blanks what is drawn but leaves data as it is, so the view still counts as holding its player.
void UIPlayer::Clear() {
    SetupInfo(Player{});
}

// Needs the back reference that UIPlayerList::SetListItem sets; a view outside a list does nothing
// here.
void UIPlayer::RemoveFromList() {
    if (UIPlayerList* list = uiPlayerList.Get(); list != nullptr && data)
        list->RemoveListItem(data->Id());
}

namespace {
using FriendCall = void (service::BaseGameService::*)(
    const std::string&, service::ResultCallback<service::GameServiceResult>,
    service::ErrorCallback);

// The shared path of the four friend buttons. The service method and the success and fail events
// come as member pointers, and the after step holds what differs. Without data or a service
// nothing is sent and no event is raised.
void CallFriend(UIPlayer* view, FriendCall call, engine::Event<> UIPlayer::*success,
                engine::Event<> UIPlayer::*fail, void (*after)(UIPlayer*)) {
    if (!view->data) return;
    service::BaseGameService* gameService = ScreenServices::GameService();
    if (gameService == nullptr) return;
    engine::Ref<UIPlayer> self(view);
    (gameService->*call)(
        view->data->Id(),
        [self, success, after](std::shared_ptr<service::GameServiceResult>) {
            UIPlayer* v = self.Get();
            if (v == nullptr) return;
            // The entry goes (or shows its new state) first; a removed view itself is destroyed
            // only at the frame's end.
            if (after != nullptr) after(v);
            (v->*success).Invoke();
        },
        [self, fail](const std::string& error) {
            ScreenServices::OnGameServiceError(error);
            if (UIPlayer* v = self.Get()) (v->*fail).Invoke();
        });
}
}  // namespace

void UIPlayer::OnClickFriendRequest() {
    // Stops a second request to the same player, even if a click arrives before the button has
    // been turned off.
    if (!data || IsRequestPending(data->Id())) return;
    CallFriend(this, &service::BaseGameService::FriendRequest, &UIPlayer::eventFriendRequestSuccess,
               &UIPlayer::eventFriendRequestFail, [](UIPlayer* v) {
                   ScreenServices::Toast(app::CompositeFormat(
                       app::LanguageManager::GetText(app::GameText::TOAST_FRIEND_REQUEST_SENT),
                       {v->data->ProfileName()}));
                   // The service says whom the player has asked; every row follows its answer.
                   SentFriendRequests::Reload();
               });
}
// An accepted request is settled, so its row leaves the list; decline and delete do the same.
void UIPlayer::OnClickFriendAccept() {
    CallFriend(this, &service::BaseGameService::FriendAccept, &UIPlayer::eventFriendAcceptSuccess,
               &UIPlayer::eventFriendAcceptFail, [](UIPlayer* v) { v->RemoveFromList(); });
}
void UIPlayer::OnClickFriendDecline() {
    CallFriend(this, &service::BaseGameService::FriendDecline, &UIPlayer::eventFriendDeclineSuccess,
               &UIPlayer::eventFriendDeclineFail, [](UIPlayer* v) { v->RemoveFromList(); });
}
void UIPlayer::OnClickFriendDelete() {
    CallFriend(this, &service::BaseGameService::FriendDelete, &UIPlayer::eventFriendDeleteSuccess,
               &UIPlayer::eventFriendDeleteFail, [](UIPlayer* v) { v->RemoveFromList(); });
}

// Returns null for a null player or an empty id, since entries are keyed by id. The list reference
// is set so that the row can later remove itself.
UIPlayer* UIPlayerList::SetListItem(const PlayerPtr& shown) {
    if (!shown || shown->Id().empty()) return nullptr;
    UIPlayer* view = SetListItem(shown->Id());
    if (view == nullptr) return nullptr;
    view->uiPlayerList = this;
    view->SetData(shown);
    return view;
}

// Rebuilds the list from scratch. Players that get no view are skipped, and the callback runs only
// for those that do.
void UIPlayerList::SetListItems(const std::vector<std::shared_ptr<Player>>& list,
                                const std::function<void(UIPlayer*)>& onSetListItem) {
    ClearListItems();
    for (const auto& shown : list) {
        UIPlayer* view = SetListItem(PlayerPtr(shown));
        if (view != nullptr && onSetListItem) onSetListItem(view);
    }
}

namespace {
using ListCall = void (service::BaseGameService::*)(
    service::ResultCallback<service::FriendListResult>, service::ErrorCallback);
// Entries are replaced only when an answer arrives; without a service or on an error the list
// keeps what it shows. The list may be gone by then, so it is held through a Ref.
void Reload(UIPlayerList* list, ListCall call) {
    service::BaseGameService* gameService = ScreenServices::GameService();
    if (gameService == nullptr) return;
    engine::Ref<UIPlayerList> self(list);
    (gameService->*call)(
        [self](std::shared_ptr<service::FriendListResult> result) {
            if (UIPlayerList* l = self.Get()) l->SetListItems(result->list);
        },
        [](const std::string& error) { ScreenServices::OnGameServiceError(error); });
}
}  // namespace

void UIFriendList::OnEnable() {
    Reload(this, &service::BaseGameService::GetFriendList);
}
void UIFriendRequestList::OnEnable() {
    Reload(this, &service::BaseGameService::GetFriendRequestList);
}
void UIHelperList::OnEnable() {
    Reload(this, &service::BaseGameService::GetHelperList);
}

// Only starts the shared reload. The rows are filled by Update once the version changes, so a
// reload started by a request button refreshes this list too.
void UISentFriendRequestList::OnEnable() {
    SentFriendRequests::Reload();
}

void UISentFriendRequestList::Update() {
    if (drawnVersion_ != SentFriendRequests::Version()) {
        // Noted before the rows are rebuilt, so each version is drawn once.
        drawnVersion_ = SentFriendRequests::Version();
        SetListItems(SentFriendRequests::Players());
    }
    UIPlayerList::Update();
}

// Hands the current player, currencies and stamina to the header views each frame, so a change
// shows without events. Views that aren't set are skipped.
void UIAllPlayerInfo::Update() {
    if (UIPlayer* view = uiPlayer.Get()) view->SetData(Player::CurrentPlayer());
    if (UICurrency* view = uiSoftCurrency.Get())
        view->SetData(player::PlayerCurrency::SoftCurrency());
    if (UICurrency* view = uiHardCurrency.Get())
        view->SetData(player::PlayerCurrency::HardCurrency());
    for (const CurrencyView& shown : uiCurrencies) {
        if (UICurrency* view = shown.view.Get())
            view->SetData(UICurrency::Holding(shown.currencyId));
    }
    if (UIStamina* view = uiStageStamina.Get()) {
        // Set before the data, so the view already knows whose stamina it is given.
        view->isCurrentPlayerStamina = true;
        view->SetData(player::PlayerStamina::StageStamina());
    }
}

}  // namespace vantorra::screens
