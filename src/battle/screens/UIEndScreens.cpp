// The lose and pause screens' buttons.
#include "battle/screens/UIEndScreens.h"

#include <algorithm>

#include "battle/GamePlayManager.h"
#include "engine/World.h"
#include "localisation/DefaultLocale.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerStamina.h"

namespace vantorra::battle::screens {

// Removing the same subscriber and name before adding keeps one handler per button; without it, a
// screen shown twice would run its action twice per click. An unset button is skipped, so screens
// may leave buttons out.
void BindOnce(const engine::Ref<engine::Button>& button, const void* subscriber,
              const std::string& name, std::function<void()> handler) {
    engine::Button* b = button.Get();
    if (b == nullptr) return;
    b->OnClick().Remove(subscriber, name);
    b->OnClick().Add(subscriber, name, std::move(handler));
}

// Looks the manager up on first use and again whenever the kept reference is empty. The result can
// still be null, so callers check it.
GamePlayManager* UILose::Manager() {
    if (!manager_) manager_ = GetWorld().FindObjectOfType<GamePlayManager>();
    return manager_.Get();
}

void UILose::Show() {
    BattlePanel<ui::UIBase>::Show();
    if (engine::Text* reason = textReason.Get()) {
        const GamePlayManager* manager = Manager();
        const bool outOfTurns =
            manager != nullptr && manager->LossReason() == BattleLossReason::OutOfTurns;
        // Any other reason writes an empty text, which clears what an earlier defeat may have left
        // in the label.
        reason->SetText(outOfTurns ? app::LanguageManager::GetText(app::GameText::BATTLE_OUT_OF_TURNS)
                                   : std::string());
    }
    ShowCosts();
    BindOnce(buttonRevive, this, "OnClickRevive", [this] { OnClickRevive(); });
    BindOnce(buttonRestart, this, "OnClickRestart", [this] { OnClickRestart(); });
    BindOnce(buttonGiveUp, this, "OnClickGiveUp", [this] { OnClickGiveUp(); });
}

namespace {
// The language's text, else the built-in English one (a table not filled yet still says it).
std::string TextOrDefault(const std::string& key) {
    // An empty entry counts as missing. A key unknown to both tables returns an empty string.
    std::string text = app::LanguageManager::GetText(key);
    if (!text.empty()) return text;
    for (const auto& [defaultKey, english] : app::DefaultLocale::Texts())
        if (defaultKey == key) return english;
    return text;
}
}  // namespace

RestartCost PlayingStageRestartCost() {
    RestartCost cost;
    // With no playing stage the price stays 0, and a negative requirement is raised to 0; either
    // way a balance of 0 affords it.
    if (const data::BaseStage* stage = BaseGamePlayManager::PlayingStage())
        cost.price = std::max(0, stage->requireStamina);
    // The stored amount, as the last answer of the service left it: recovery is counted only
    // after the service has compared it with the price.
    const auto stamina = player::PlayerStamina::StageStamina();
    // Without a stamina record the balance is 0, so any stage with a price counts as out of reach.
    cost.balance = stamina ? stamina->Amount() : 0;
    return cost;
}

// Both patterns get the same arguments: {0} the price, {1} the stamina's title, {2} the balance. A
// price of 4 with a balance of 3 picks the short text, with 4 the cost text.
std::string RestartCostLine(const RestartCost& cost) {
    if (cost.price <= 0) return {};
    return app::CompositeFormat(
        TextOrDefault(cost.Affordable() ? "TEXT_RESTART_COST" : "TEXT_RESTART_SHORT"),
        {app::FormatN0(static_cast<float>(cost.price)),
         TextOrDefault(app::GameText::TITLE_STAGE_STAMINA),
         app::FormatN0(static_cast<float>(cost.balance))});
}

// Sets both buttons before looking at the price label, so a screen without that label still
// disables what the player cannot pay for.
void UILose::ShowCosts() {
    const data::GameDatabase* database = data::GameDatabase::Current();
    const int price = database != nullptr ? database->revivePrice : 0;
    const auto gems = player::PlayerCurrency::HardCurrency();
    const int balance = gems ? gems->Amount() : 0;
    const bool affordable = balance >= price;
    if (engine::Button* revive = buttonRevive.Get()) revive->SetInteractable(affordable);
    const RestartCost restart = PlayingStageRestartCost();
    if (engine::Button* button = buttonRestart.Get()) button->SetInteractable(restart.Affordable());
    engine::Text* text = textPrice.Get();
    if (text == nullptr) return;
    const std::string gemsTitle = TextOrDefault(app::GameText::TITLE_HARD_CURRENCY);
    std::string line = app::CompositeFormat(
        TextOrDefault(affordable ? "TEXT_REVIVE_PRICE" : "TEXT_REVIVE_SHORT"),
        {app::FormatN0(static_cast<float>(price)), gemsTitle,
         app::FormatN0(static_cast<float>(balance))});
    // The restart gets a second line only when it costs something; a free stage leaves the revive
    // line alone.
    if (const std::string restartLine = RestartCostLine(restart); !restartLine.empty())
        line += "\n" + restartLine;
    text->SetText(line);
}

// Hides first, so that a refusal answered at once shows the screen again instead of being hidden
// afterwards.
void UILose::OnClickRevive() {
    Hide();
    // The answer may come after this screen is gone, so the callback holds a reference it can test
    // rather than a bare pointer.
    engine::Ref<UILose> self(this);
    if (GamePlayManager* manager = Manager()) {
        manager->Revive([self] {
            if (UILose* lose = self.Get()) lose->Show();
        });
    }
}

void UILose::OnClickRestart() {
    Hide();
    engine::Ref<UILose> self(this);
    if (GamePlayManager* manager = Manager()) {
        manager->Restart([self] {
            // Showing again also reads the costs afresh, so the buttons and prices match the
            // balance after the refusal.
            if (UILose* lose = self.Get()) lose->Show();
        });
    }
}

// Passes no callback: unlike revive and restart, giving up does not bring this screen back.
void UILose::OnClickGiveUp() {
    Hide();
    if (GamePlayManager* manager = Manager()) manager->Giveup();
}

GamePlayManager* UIPauseGame::Manager() {
    if (!manager_) manager_ = GetWorld().FindObjectOfType<GamePlayManager>();
    return manager_.Get();
}

// Costs and the toggle are read anew on each opening, since stamina and auto policy can change
// between pauses.
void UIPauseGame::Show() {
    BattlePanel<ui::UIBase>::Show();
    const RestartCost restart = PlayingStageRestartCost();
    if (engine::Button* button = buttonRestart.Get()) button->SetInteractable(restart.Affordable());
    // For a free stage this writes an empty line, clearing any older text.
    if (engine::Text* text = textPrice.Get()) text->SetText(RestartCostLine(restart));
    BindOnce(buttonContinue, this, "OnClickContinue", [this] { OnClickContinue(); });
    BindOnce(buttonRestart, this, "OnClickRestart", [this] { OnClickRestart(); });
    BindOnce(buttonGiveUp, this, "OnClickGiveUp", [this] { OnClickGiveUp(); });
    if (engine::Toggle* toggle = toggleSmartAutoPlay.Get()) {
        GamePlayManager* manager = Manager();
        // Shows the current policy without notifying. The handler from an earlier opening may
        // still be bound, and a notification would make merely opening the screen set the policy.
        // Without a manager the toggle reads off.
        toggle->SetIsOnWithoutNotify(manager != nullptr &&
                                     manager->GetAutoPolicy() == AutoPolicy::Smart);
        toggle->OnValueChanged().Remove(this, "OnToggleSmartAutoPlay");
        toggle->OnValueChanged().Add(this, "OnToggleSmartAutoPlay",
                                     [this](bool isOn) { OnToggleSmartAutoPlay(isOn); });
    }
}

// The toggle knows two states, so switching it off always selects Random, whatever policy was set
// before.
void UIPauseGame::OnToggleSmartAutoPlay(bool isOn) {
    if (GamePlayManager* manager = Manager())
        manager->SetAutoPolicy(isOn ? AutoPolicy::Smart : AutoPolicy::Random);
}

void UIPauseGame::OnClickContinue() { Hide(); }

// Same order as on the lose screen: hide, then ask, and return to the pause screen only through
// the callback.
void UIPauseGame::OnClickRestart() {
    Hide();
    engine::Ref<UIPauseGame> self(this);
    if (GamePlayManager* manager = Manager()) {
        manager->Restart([self] {
            if (UIPauseGame* pause = self.Get()) pause->Show();
        });
    }
}

void UIPauseGame::OnClickGiveUp() {
    Hide();
    if (GamePlayManager* manager = Manager()) manager->Giveup();
}

}  // namespace vantorra::battle::screens
