// ScreenServices: what the management screens ask of the game instance (its dialogs, its error
// messages, starting a battle, store purchases), as slots the game instance fills when it starts.
// Until then each slot falls back to something harmless (a log line), so a screen shown in a
// test or in the gallery never calls into nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantorra::data {
class BaseStage;
}
namespace vantorra::engine {
class GameObject;
}
namespace vantorra::player {
class Player;
class PlayerItem;
}  // namespace vantorra::player

namespace vantorra::service {
class BaseGameService;
}

namespace vantorra::screens {

struct ScreenServices {
    using Items = std::vector<std::shared_ptr<const player::PlayerItem>>;

    // The error dialog for a service error code (its text comes from the language table).
    std::function<void(const std::string& error)> showError;
    // The reward items dialog after a loot box.
    std::function<void(const Items& items)> showRewardItems;
    // A message dialog with a title and a text and no actions (skill details).
    std::function<void(const std::string& title, const std::string& text)> showMessage;
    // A question with a price in it: `onYes` runs when the player confirms, nothing otherwise.
    std::function<void(const std::string& title, const std::string& text,
                       std::function<void()> onYes)>
        confirm;
    // A short line saying a finished action took effect.
    std::function<void(const std::string& text)> toast;
    // Starts a stage run; empty: the battle manager's StartStage.
    std::function<void(const data::BaseStage* stage, std::shared_ptr<player::Player> helper)>
        startStage;
    // Starts a store purchase; the result reaches PurchaseCallback. Empty: no store, which is
    // reported as a failed purchase.
    std::function<void(const std::string& productId)> purchase;
    std::function<void(bool success, const std::string& error)> purchaseCallback;
    // Puts the hero's battle figure, named `name`, into `container`; filled by the layer that
    // holds the battle's templates. Empty, or answering nullptr (no template for its model): the
    // panel shows the hero's icon instead.
    std::function<engine::GameObject*(engine::GameObject* container,
                                      const player::PlayerItem& item, const std::string& name)>
        characterFigure;

    // The process-wide slots.
    static ScreenServices& Current();

    // The running game service; without one the screen's call is answered with the error dialog
    // ("ERROR_UNKNOW") and nullptr, so a button never does nothing silently.
    static service::BaseGameService* GameService();

    // Each calls its slot, or the fallback when the slot is empty.
    static void OnGameServiceError(const std::string& error);
    // The error dialog for too little of the currency `currencyId`.
    static void WarnNotEnoughCurrency(const std::string& currencyId);
    static void ShowRewardItemsDialog(const Items& items);
    static void ShowMessageDialog(const std::string& title, const std::string& text);
    // Without a dialog (a screen in a test, the gallery) the action goes ahead unasked.
    static void Confirm(const std::string& title, const std::string& text,
                        std::function<void()> onYes);
    static void Toast(const std::string& text);
    static void StartStage(const data::BaseStage* stage, std::shared_ptr<player::Player> helper);
    static void Purchase(const std::string& productId);
    static engine::GameObject* CharacterFigure(engine::GameObject* container,
                                               const player::PlayerItem& item,
                                               const std::string& name);
};

}  // namespace vantorra::screens
