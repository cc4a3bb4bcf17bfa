// The lose and pause screens' buttons.
#include "battle/screens/UIEndScreens.h"

#include "battle/GamePlayManager.h"
#include "engine/World.h"
#include "localisation/DefaultLocale.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "player/PlayerCurrency.h"

namespace vantorra::battle::screens {

// Show binds the buttons of the lose and pause screens, and a click hides the screen before the
// battle manager is told of the choice. Revive and give up also pass a callback that shows the
// screen again when the manager calls it, while restart passes none. Since Show can therefore run
// many times, binding first removes the handler with the same subscriber and name; otherwise one
// click would run its action several times. The lose screen also redraws its reason and costs on
// each Show, as the gems may have changed in between.
void BindOnce(const engine::Ref<engine::Button>& button, const void* subscriber,
              const std::string& name, std::function<void()> handler) {
    engine::Button* b = button.Get();
    if (b == nullptr) return;
    b->OnClick().Remove(subscriber, name);
    b->OnClick().Add(subscriber, name, std::move(handler));
}

// Searches again whenever the Ref is empty and may still return null, so callers check the result.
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
        // Any other reason, or no manager, clears the label, so the text of an earlier loss does
        // not linger.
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
    std::string text = app::LanguageManager::GetText(key);
    if (!text.empty()) return text;
    // A key found in neither table gives an empty string.
    for (const auto& [defaultKey, english] : app::DefaultLocale::Texts())
        if (defaultKey == key) return english;
    return text;
}
}  // namespace

void UILose::ShowCosts() {
    const data::GameDatabase* database = data::GameDatabase::Current();
    const int price = database != nullptr ? database->revivePrice : 0;
    const auto gems = player::PlayerCurrency::HardCurrency();
    const int balance = gems ? gems->Amount() : 0;
    // An exact match is enough: a price of 10 is met by 10 gems but not by 9. Without a database
    // the price is 0, and without a gem entry the balance is 0.
    const bool affordable = balance >= price;
    // Set before the label is checked, so the button follows the balance even on a screen without
    // a price text.
    if (engine::Button* revive = buttonRevive.Get()) revive->SetInteractable(affordable);
    engine::Text* text = textPrice.Get();
    if (text == nullptr) return;
    const std::string gemsTitle = TextOrDefault(app::GameText::TITLE_HARD_CURRENCY);
    // Both wordings get the same arguments: {0} the price, {1} the currency's title, {2} the
    // balance.
    std::string line = app::CompositeFormat(
        TextOrDefault(affordable ? "TEXT_REVIVE_PRICE" : "TEXT_REVIVE_SHORT"),
        {app::FormatN0(static_cast<float>(price)), gemsTitle,
         app::FormatN0(static_cast<float>(balance))});
    // A restart that costs no stamina, or no known stage, adds no second line.
    if (const data::BaseStage* stage = BaseGamePlayManager::PlayingStage();
        stage != nullptr && stage->requireStamina > 0) {
        line += "\n" + app::CompositeFormat(
                           TextOrDefault("TEXT_RESTART_COST"),
                           {app::FormatN0(static_cast<float>(stage->requireStamina)),
                            TextOrDefault(app::GameText::TITLE_STAGE_STAMINA)});
    }
    text->SetText(line);
}

void UILose::OnClickRevive() {
    Hide();
    // The callback may run later, so it holds a Ref and checks it instead of capturing this; if
    // the screen is gone, nothing is shown.
    engine::Ref<UILose> self(this);
    if (GamePlayManager* manager = Manager()) {
        manager->Revive([self] {
            if (UILose* lose = self.Get()) lose->Show();
        });
    }
}

void UILose::OnClickRestart() {
    Hide();
    if (GamePlayManager* manager = Manager()) manager->Restart();
}

void UILose::OnClickGiveUp() {
    Hide();
    engine::Ref<UILose> self(this);
    if (GamePlayManager* manager = Manager()) {
        manager->Giveup([self] {
            if (UILose* lose = self.Get()) lose->Show();
        });
    }
}

GamePlayManager* UIPauseGame::Manager() {
    if (!manager_) manager_ = GetWorld().FindObjectOfType<GamePlayManager>();
    return manager_.Get();
}

void UIPauseGame::Show() {
    BattlePanel<ui::UIBase>::Show();
    BindOnce(buttonContinue, this, "OnClickContinue", [this] { OnClickContinue(); });
    BindOnce(buttonRestart, this, "OnClickRestart", [this] { OnClickRestart(); });
    BindOnce(buttonGiveUp, this, "OnClickGiveUp", [this] { OnClickGiveUp(); });
}

// Continuing makes no call to the manager here; hiding is the whole action.
void UIPauseGame::OnClickContinue() { Hide(); }

void UIPauseGame::OnClickRestart() {
    Hide();
    if (GamePlayManager* manager = Manager()) manager->Restart();
}

void UIPauseGame::OnClickGiveUp() {
    Hide();
    engine::Ref<UIPauseGame> self(this);
    if (GamePlayManager* manager = Manager()) {
        // Showing again goes through BindOnce, so the buttons keep one handler each.
        manager->Giveup([self] {
            if (UIPauseGame* pause = self.Get()) pause->Show();
        });
    }
}

}  // namespace vantorra::battle::screens
