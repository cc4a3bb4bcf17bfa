// The game instance's slots for the management screens and their fallbacks.
#include "screens/ScreenServices.h"

#include "battle/BaseGamePlayManager.h"
#include "data/GameDatabase.h"
#include "engine/Log.h"
#include "service/BaseGameService.h"
#include "service/GameServiceErrorCode.h"

namespace vantorra::screens {

// Sends each request from a screen to the matching std::function slot of one shared instance,
// which Current() builds on its first call. The static methods test a slot before using it,
// because calling an empty std::function throws, so slots can be filled in any order and replaced
// later. GameService and WarnNotEnoughCurrency both report through OnGameServiceError. With its
// slot empty, StartStage hands over to the battle manager, while the reward and message dialogs
// show nothing.
ScreenServices& ScreenServices::Current() {
    static ScreenServices services;
    return services;
}

service::BaseGameService* ScreenServices::GameService() {
    service::BaseGameService* running = service::BaseGameService::Current();
    if (running == nullptr) {
        engine::Log::Error("No game service is running; the game instance sets it when it starts");
        OnGameServiceError(service::GameServiceErrorCode::UNKNOW);
    }
    // A null goes back after the error has been reported, so callers test the pointer and need no
    // message of their own.
    return running;
}

void ScreenServices::OnGameServiceError(const std::string& error) {
    if (Current().showError) {
        Current().showError(error);
        return;
    }
    engine::Log::Warning("Service error with no error dialog set: " + error);
}

void ScreenServices::WarnNotEnoughCurrency(const std::string& currencyId) {
    const data::GameDatabase* database = data::GameDatabase::Current();
    // The currency-specific code needs a database to dereference; without one the general code
    // goes out by the same path.
    OnGameServiceError(database != nullptr
                           ? service::GameServiceErrorCode::NotEnoughCurrency(*database, currencyId)
                           : service::GameServiceErrorCode::NOT_ENOUGH_CURRENCY);
}

void ScreenServices::ShowRewardItemsDialog(const Items& items) {
    if (Current().showRewardItems) Current().showRewardItems(items);
}

void ScreenServices::ShowMessageDialog(const std::string& title, const std::string& text) {
    if (Current().showMessage) Current().showMessage(title, text);
}

void ScreenServices::Confirm(const std::string& title, const std::string& text,
                             std::function<void()> onYes) {
    if (Current().confirm) {
        Current().confirm(title, text, std::move(onYes));
        return;
    }
    // The move above happens only in the branch that returns, so onYes is still whole here; an
    // empty one is skipped.
    if (onYes) onYes();
}

void ScreenServices::Toast(const std::string& text) {
    if (Current().toast) {
        Current().toast(text);
        return;
    }
    engine::Log::Info(text);
}

void ScreenServices::StartStage(const data::BaseStage* stage,
                                std::shared_ptr<player::Player> helper) {
    if (Current().startStage) {
        Current().startStage(stage, std::move(helper));
        return;
    }
    battle::BaseGamePlayManager::StartStage(stage, std::move(helper));
}

void ScreenServices::Purchase(const std::string& productId) {
    if (Current().purchase) {
        Current().purchase(productId);
        return;
    }
    if (Current().purchaseCallback) Current().purchaseCallback(false, "No store for " + productId);
}

engine::GameObject* ScreenServices::CharacterFigure(engine::GameObject* container,
                                                    const player::PlayerItem& item,
                                                    const std::string& name) {
    // Callers see nullptr both for an empty slot and for a slot that made no figure, so one check
    // covers both.
    if (!Current().characterFigure) return nullptr;
    return Current().characterFigure(container, item, name);
}

}  // namespace vantorra::screens
