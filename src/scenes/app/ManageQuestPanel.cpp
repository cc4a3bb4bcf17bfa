// The quests panel: the day's quests with their progress bars and claim buttons, the login
// calendar's day and when the next day begins. The service counts and pays (RulesQuests.cpp);
// this panel only asks for the list and calls the claims.
#include <fmt/format.h>
#include <algorithm>

#include "data/GameDatabase.h"
#include "engine/World.h"
#include "localisation/Language.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "player/PlayerQuest.h"
#include "player/ServiceClock.h"
#include "scenes/app/ManageParts.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "screens/ScreenServices.h"
#include "service/BaseGameService.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::Theme;
using ui::WidgetFactory;

namespace {

// Draws the daily quests and the login reward from one answer of the game service and sends the
// claims back to it. Showing the board asks for the list; the reply goes to Fill, which builds a
// row per known quest and updates the login and reset texts. A successful claim asks for the list
// again instead of changing the row itself, so what is shown comes from the service. The callbacks
// hold a Ref to the board, as a reply may come after it is gone. The sizes here are shared by the
// rows and the fixed cards.
struct QuestLayout {
    float rowHeight = 64;
    float buttonWidth = 130;
    float rewardWidth = 150;
    float loginHeight = 56;
};
constexpr QuestLayout kQuestLayout;

// An empty answer or the key itself counts as untranslated and gives way to the fallback, so a raw
// key is never shown.
std::string Localised(const char* key, const char* fallback) {
    std::string text = app::LanguageManager::GetText(key);
    return text.empty() || text == key ? std::string(fallback) : text;
}

// Joins the rewards with two spaces, as in "+100 Gold  +5 Gems". A currency the database does not
// know, or any currency when there is no database, appears under its id. No rewards give an empty
// string.
std::string RewardText(const std::vector<data::CurrencyAmount>& rewards) {
    const data::GameDatabase* database = data::GameDatabase::Current();
    std::string text;
    for (const data::CurrencyAmount& reward : rewards) {
        const data::Currency* currency =
            database ? database->FindCurrency(reward.currency) : nullptr;
        if (!text.empty()) text += "  ";
        text += "+" + app::LanguageManager::FormatNumber(reward.amount, false) + " " +
                (currency ? currency->LocalTitle() : reward.currency);
    }
    return text;
}

// The text belongs to the button's "Label" child; without that child or its Text nothing happens.
void SetButtonText(Button* button, const std::string& text) {
    if (GameObject* label = button->Owner()->Find("Label")) {
        if (auto* shown = label->GetComponent<Text>()) shown->SetText(text);
    }
}

// "5h 12m": the time left until `millis` on the service clock.
std::string TimeUntil(int64_t millis) {
    const int64_t now = player::ServiceClock::ServiceTime();
    // Whole minutes, rounded down: 18,750,000 ms is 312 minutes, shown as "5h 12m". Under a minute
    // reads "0h 00m", and a time already past is held at zero instead of going negative.
    const int64_t minutes = std::max<int64_t>(0, (millis - now) / 60000);
    return fmt::format("{}h {:02}m", minutes / 60, minutes % 60);
}

// The Refs are filled in by BuildQuestPanel. Fill checks each before use, so a missing text or
// button only leaves its own part out.
class QuestBoard : public ui::UIBase {
public:
    Ref<GameObject> list;
    Ref<Text> loginText;
    Ref<Button> loginClaim;
    Ref<Text> resetText;

    void Show() override {
        UIBase::Show();
        Refresh();
    }

    // Asks and returns; the drawing happens in the reply. Without a service, or after an error,
    // Fill does not run and the board keeps what it last showed.
    void Refresh() {
        service::BaseGameService* gameService = screens::ScreenServices::GameService();
        if (gameService == nullptr) return;
        gameService->GetQuestList(
            [self = Ref<QuestBoard>(this)](std::shared_ptr<service::QuestListResult> result) {
                if (QuestBoard* board = self.Get()) board->Fill(*result);
            },
            [](const std::string& error) { screens::ScreenServices::OnGameServiceError(error); });
    }

private:
    // Quest definitions (title, target, rewards) come from the database and the player's state
    // (progress, claimed) from the result, matched by id. Without a database or a list object it
    // returns before changing anything.
    void Fill(const service::QuestListResult& result) {
        const data::GameDatabase* database = data::GameDatabase::Current();
        GameObject* content = list.Get();
        if (database == nullptr || content == nullptr) return;
        for (GameObject* row : content->Children()) GetWorld().DestroyImmediate(row);
        const Theme& t = Theme::Current();
        const auto& l = kQuestLayout;
        for (const auto& record : result.list) {
            const data::DailyQuest* quest = database->dailyQuests.Find(record->DataId());
            // A record whose quest is not in the database gets no row, as there would be no target
            // or reward to show.
            if (quest == nullptr) continue;
            GameObject* row = Card(content, quest->id);
            WidgetFactory::Prefer(row, -1, l.rowHeight);
            const std::string title = app::LocalisedText(
                "QUEST", quest->id, "TITLE", quest->title.empty() ? quest->id : quest->title);
            Text* name = WidgetFactory::Label(row, "Title", title, t.bodySize, t.text);
            // The right inset keeps the title off the reward and button columns: 130 + 150 + 24 =
            // 304 units. The title has the upper half of the row, the bar the lower.
            RectOf(name->Owner())
                ->Stretch(12, l.rowHeight / 2, l.buttonWidth + l.rewardWidth + 24, 4);
            // Progress beyond the target is cut to it, so 7 of 5 reads "5 / 5" with a full bar.
            const int done = std::min(record->Progress(), quest->target);
            const float fill =
                static_cast<float>(done) / static_cast<float>(std::max(quest->target, 1));
            Image* bar = WidgetFactory::Bar(row, "Progress", fill, t.accent);
            // Bar returns the fill image, so its parent, the track, is what gets placed. The track
            // stops 370 units from the right edge, leaving room for the 70-wide count, which
            // starts 298 from it.
            RectOf(bar->Owner()->Parent())
                ->Stretch(12, 10, l.buttonWidth + l.rewardWidth + 90, l.rowHeight / 2 + 8);
            Text* count =
                WidgetFactory::Label(row, "Count", fmt::format("{} / {}", done, quest->target),
                                     t.smallSize, t.mutedText, TextAnchor::MiddleRight);
            RectOf(count->Owner())
                ->SetFixed({1, 0}, {-(l.buttonWidth + l.rewardWidth + 18), 8}, {70, 24});
            Text* reward = WidgetFactory::Label(row, "Reward", RewardText(quest->rewardCurrencies),
                                                t.smallSize, t.text, TextAnchor::MiddleRight);
            RectOf(reward->Owner())
                ->SetFixed({1, 0.5f}, {-(l.buttonWidth + 12), 0}, {l.rewardWidth, 40});
            // Both conditions count: a finished quest that was already paid keeps its full bar but
            // has a dead, secondary-styled button.
            const bool claimable = !record->Claimed() && done >= quest->target;
            Button* claim = WidgetFactory::Button(
                row, "Claim", "",
                claimable ? ui::ButtonStyle::Primary : ui::ButtonStyle::Secondary);
            // An unfinished quest still reads "Claim"; only the disabled button tells it from one
            // that is ready.
            SetButtonText(claim, record->Claimed() ? Localised(SceneTexts::QUEST_CLAIMED, "Claimed")
                                                   : Localised(SceneTexts::QUEST_CLAIM, "Claim"));
            RectOf(claim->Owner())->SetFixed({1, 0.5f}, {-6, 0}, {l.buttonWidth - 12, 44});
            claim->SetInteractable(claimable);
            // The id is copied into the handler, so the click needs neither the record nor the
            // result, which may be gone by then.
            claim->OnClick().Add(
                claim->Owner(), "Claim", [self = Ref<QuestBoard>(this), id = quest->id] {
                    service::BaseGameService* gameService = screens::ScreenServices::GameService();
                    if (gameService == nullptr) return;
                    gameService->ClaimQuestReward(
                        id,
                        [self](std::shared_ptr<service::CurrencyResult>) {
                            if (QuestBoard* board = self.Get()) board->Refresh();
                        },
                        [](const std::string& error) {
                            screens::ScreenServices::OnGameServiceError(error);
                        });
                });
        }
        // The length of the login calendar. At 0 there is no login reward, so the text is emptied
        // and the button below hidden.
        const int days = static_cast<int>(database->dailyQuests.loginCalendar.size());
        if (Text* text = loginText.Get()) {
            text->SetText(days == 0
                              ? std::string()
                              : app::CompositeFormat(
                                    Localised(SceneTexts::QUEST_LOGIN_DAY, "Login day {0} of {1}"),
                                    {std::to_string(result.loginDay), std::to_string(days)}));
        }
        if (Button* claim = loginClaim.Get()) {
            claim->Owner()->SetActive(days > 0);
            claim->SetInteractable(result.loginClaimable);
            // With a calendar present, a login reward that cannot be claimed is shown as already
            // claimed; there is no third wording.
            SetButtonText(claim, result.loginClaimable
                                     ? Localised(SceneTexts::QUEST_CLAIM, "Claim")
                                     : Localised(SceneTexts::QUEST_CLAIMED, "Claimed"));
        }
        if (Text* text = resetText.Get()) {
            // Worked out once per Fill, so the time left moves on when the board is shown again or
            // a claim succeeds, not by itself.
            text->SetText(app::CompositeFormat(Localised(SceneTexts::QUEST_RESET, "New day in {0}"),
                                               {TimeUntil(result.nextDayTurn)}));
        }
    }
};

}  // namespace

// Has to run before the tab bar is built, since the Quests tab reads its panel from
// `context.quests` at that moment.
void BuildQuestPanel(ManageContext& context) {
    const Theme& t = Theme::Current();
    const auto& l = kQuestLayout;
    auto* board = BodyPanel<QuestBoard>(context, "Quests");
    context.quests = board;
    GameObject* root = board->Owner();

    GameObject* login = Card(root, "Login");
    RectOf(login)->SetAnchors({0, 1}, {1, 1});
    // The card hangs from the top edge, from 6 down to 62 units: a margin of 6 and a height of 56.
    RectOf(login)->SetOffsetMin({6, -(l.loginHeight + 6)});
    RectOf(login)->SetOffsetMax({-6, -6});
    Text* loginText = WidgetFactory::Label(login, "Day", "", t.bodySize, t.text);
    RectOf(loginText->Owner())->Stretch(12, 4, l.buttonWidth + 12, 4);
    board->loginText = loginText;
    Button* claim = WidgetFactory::Button(login, "Claim", "");
    RectOf(claim->Owner())->SetFixed({1, 0.5f}, {-6, 0}, {l.buttonWidth - 12, 44});
    board->loginClaim = claim;
    // Added once here, unlike the row handlers, because this button stays while the rows are
    // rebuilt by Fill.
    claim->OnClick().Add(claim->Owner(), "ClaimLogin", [self = Ref<QuestBoard>(board)] {
        service::BaseGameService* gameService = screens::ScreenServices::GameService();
        if (gameService == nullptr) return;
        gameService->ClaimLoginReward(
            [self](std::shared_ptr<service::CurrencyResult>) {
                if (QuestBoard* shown = self.Get()) shown->Refresh();
            },
            [](const std::string& error) { screens::ScreenServices::OnGameServiceError(error); });
    });

    GameObject* card = Card(root, "Daily");
    // The top inset is 56 + 12 = 68, which leaves a gap of 6 below the login card. Changing
    // `loginHeight` moves both cards together.
    RectOf(card)->Stretch(6, 6, 6, l.loginHeight + 12);
    CardHeading(card, SceneTexts::QUEST_DAILY, "Daily quests");
    Text* reset =
        WidgetFactory::Label(card, "Reset", "", t.smallSize, t.mutedText, TextAnchor::MiddleRight);
    RectOf(reset->Owner())->SetAnchors({0, 1}, {1, 1});
    // A 34-unit strip along the top of the card, shared with the heading: the heading is on the
    // left and this text is aligned right.
    RectOf(reset->Owner())->SetOffsetMin({12, -34});
    RectOf(reset->Owner())->SetOffsetMax({-12, 0});
    board->resetText = reset;
    ScrollRect* scroll = WidgetFactory::ScrollView(card, "List");
    scroll->SetHorizontal(false);
    // The 44 units kept free at the top hold the heading and the reset text, so rows scroll
    // beneath them without overlap.
    RectOf(scroll->Owner())->Stretch(8, 8, 8, 44);
    // Rows must go into the scroll view's content, not the view itself, to be clipped and
    // scrolled.
    board->list = scroll->Owner()->Find("Viewport/Content");
    FinishPanel(board);
}

}  // namespace vantorra::scenes
