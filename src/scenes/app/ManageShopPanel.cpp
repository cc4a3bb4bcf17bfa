// The shop: the loot boxes with their packs and odds, the packages, and the reward video.
#include <cmath>
#include <string>
#include <vector>

#include "battle/ads/MobileAds.h"
#include "battle/ads/RewardVideoManager.h"
#include "battle/ads/UIRewardVideo.h"
#include "localisation/LanguageManager.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/RectMask.h"
#include "engine/widgets/ScrollRect.h"
#include "scenes/app/GameSounds.h"
#include "scenes/app/ManageParts.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "screens/ScreenTemplates.h"
#include "screens/UIShop.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::Theme;
using ui::WidgetFactory;

namespace {
// Names each pack button after what it opens ("Open x10"), from the box the card shows.
class PackLabels : public Component {
public:
    // Read afresh on each update, so a card that is given another box needs no call to this class.
    // A null view or null data counts as a box without packs.
    Ref<screens::UILootBox> box;
    // Position i stands for pack i of the box. A label has to be a child of its button, because
    // Update switches the label's parent on and off.
    std::vector<Ref<Text>> labels;

protected:
    void Update() override {
        screens::UILootBox* view = box.Get();
        const data::LootBox* shown = view != nullptr ? view->data : nullptr;
        for (size_t i = 0; i < labels.size(); ++i) {
            Text* label = labels[i].Get();
            if (label == nullptr) continue;
            // With a box of one pack, i = 0 is present and i = 1 is not, so the second button is
            // hidden. When no box is set, both tests end here as false and the buttons all go.
            const bool present = shown != nullptr && i < shown->lootboxPacks.size();
            // The state is compared first, so SetActive runs on a change and not on every update.
            // Hiding the button is harmless to this component, which sits on the card's root and
            // goes on updating to bring the button back.
            if (label->Owner()->Parent()->ActiveSelf() != present)
                label->Owner()->Parent()->SetActive(present);
            if (present) {
                // The word is fetched again on each update, so a change of language reaches the
                // button without a listener.
                label->SetText(app::LanguageManager::GetText(SceneTexts::OPEN_PACK) + " x" +
                               std::to_string(shown->lootboxPacks[i].openAmount));
            }
        }
    }
};

// The box's chances as rows of a scrolling list, the reward on the left and its chance on the
// right, redrawn whenever the view redraws its text (a new box, another language).
class ChanceRows : public Component {
public:
    Ref<screens::UILootBox> box;
    // The text the view fills with its chances. It serves here as the sign of a change; the rows
    // themselves are made from the view's data.
    Ref<Text> source;
    Ref<GameObject> rows;

protected:
    void Update() override {
        screens::UILootBox* view = box.Get();
        Text* text = source.Get();
        GameObject* list = rows.Get();
        // Leaves drawn_ untouched, so the first drawing is simply tried again on a later update
        // once the three references resolve.
        if (view == nullptr || text == nullptr || list == nullptr) return;
        // The flag covers the first pass: shown_ starts empty, so an empty text would otherwise
        // look as if it had been drawn already. After that, new data shows up in the rows once the
        // text differs.
        if (drawn_ && text->GetText() == shown_) return;
        drawn_ = true;
        shown_ = text->GetText();
        // Without data the list is empty, and the loop at the end then hides the rows left from an
        // earlier box.
        const auto chances = view->data != nullptr
                                 ? screens::UILootBox::RewardChanceRows(*view->data)
                                 : std::vector<screens::UILootBox::ChanceRow>{};
        const Theme& t = Theme::Current();
        // One line of the text (the painter's lines are 1.2 times the size) and a little air.
        const float height = std::ceil(t.smallSize * 1.2f) + 4;
        // Rows are kept and reused, so this loop just adds what is lacking: with 5 rows made and 8
        // chances it adds Row5 to Row7. A smallSize of 14 gives a height of ceil(16.8) + 4 = 21.
        while (made_.size() < chances.size()) {
            GameObject* row = WidgetFactory::Object(list, "Row" + std::to_string(made_.size()));
            WidgetFactory::Prefer(row, -1, height);
            Text* reward = WidgetFactory::Label(row, "Reward", "", t.smallSize, t.text);
            reward->SetWrap(false);
            reward->SetEllipsis(true);
            // The 70 units left free on the right hold the chance, which starts 68 units from that
            // edge, so a long reward name is cut off 2 units before it.
            RectOf(reward->Owner())->Stretch(4, 0, 70, 0);
            Text* chance = WidgetFactory::Label(row, "Chance", "", t.smallSize, t.highlight,
                                                TextAnchor::MiddleRight);
            chance->SetWrap(false);
            RectTransform* at = RectOf(chance->Owner());
            // Both anchors lie on the right edge, so the column keeps its width of 68 - 4 = 64
            // units however wide the row becomes, while its height follows the row.
            at->SetAnchors({1, 0}, {1, 1});
            at->SetOffsetMin({-68, 0});
            at->SetOffsetMax({-4, 0});
            made_.emplace_back(row);
        }
        // Runs over the rows made, not over the chances, because the surplus rows have to be
        // switched off: after 8 chances, a box with 3 leaves rows 3 to 7 hidden.
        for (size_t i = 0; i < made_.size(); ++i) {
            GameObject* row = made_[i].Get();
            if (row == nullptr) continue;
            row->SetActive(i < chances.size());
            if (i >= chances.size()) continue;
            // The two names must stay the same as those given to the labels above, since the
            // results of Find are used without a null check.
            row->Find("Reward")->GetComponent<Text>()->SetText(chances[i].reward);
            row->Find("Chance")->GetComponent<Text>()->SetText(chances[i].chance);
        }
    }

private:
    // The pool of rows, in display order. It grows to the longest list met so far and does not
    // shrink.
    std::vector<Ref<GameObject>> made_;
    // The source text at the last drawing, compared with the present one to tell whether the rows
    // are out of date.
    std::string shown_;
    bool drawn_ = false;
};

// A loot box: its icon, name and story, the chance of every reward, and one button per pack
// with its price.
Prefab LootBoxCard() {
    // The theme is read inside the lambda, so a card takes the colours and sizes in force when it
    // is built, not those from when this function returned the prefab.
    return {"LootBoxCard", [](GameObject& root) {
                const Theme& t = Theme::Current();
                RectOf(&root)->SetSizeDelta({330, 452});
                WidgetFactory::Prefer(&root, 330, 452);
                auto* back = root.AddComponent<Image>();
                back->SetColor(t.panelRaised);
                back->SetCornerRadius(t.radius);
                back->SetOutline(t.border, 1.5f);
                auto* view = root.AddComponent<screens::UILootBox>();
                Image* icon = WidgetFactory::Icon(&root, "Icon", "", t.secondary);
                // The icon covers 12 to 88 units from the left, which is why the title and the
                // description start at 100.
                RectOf(icon->Owner())->SetFixed({0, 1}, {12, -12}, {76, 76});
                Text* title = WidgetFactory::Label(&root, "Title", "", t.headingSize, t.text);
                title->SetFontStyle(Text::Style::Bold);
                RectOf(title->Owner())->SetFixed({0, 1}, {100, -14}, {220, 30});
                Text* description = WidgetFactory::Label(&root, "Description", "", t.captionSize,
                                                         t.mutedText, TextAnchor::UpperLeft);
                description->SetWrap(true);
                RectOf(description->Owner())->SetFixed({0, 1}, {100, -46}, {220, 54});
                Text* heading = TextLabel(&root, "ChancesTitle", SceneTexts::CHANCES, "Chances",
                                          t.smallSize, t.highlight);
                RectOf(heading->Owner())->SetFixed({0, 1}, {14, -102}, {200, 22});
                // How soon the box's guaranteed tier must come; empty for a box without one.
                Text* guarantee = WidgetFactory::Label(&root, "Guarantee", "", t.captionSize,
                                                       t.highlight, TextAnchor::MiddleLeft);
                guarantee->SetWrap(false);
                RectOf(guarantee->Owner())->SetFixed({0, 1}, {14, -124}, {302, 20});
                // A long reward list scrolls inside its box instead of running over the buy
                // buttons or shrinking; each reward is a row of its own.
                ScrollRect* box = WidgetFactory::ScrollView(&root, "Chances");
                box->SetHorizontal(false);
                // The vertical budget of the 452 unit card: the list starts 146 below the top and
                // ends at 374, while the buttons reach 10 + 58 = 68 up from the bottom, that is
                // 384 from the top. A taller list must take its room from that gap of 10.
                RectOf(box->Owner())->SetFixed({0.5f, 1}, {0, -146}, {306, 228});
                GameObject* rows = box->Owner()->Find("Viewport/Content");
                // Each row's height already includes 4 units of air, so spacing here would add to
                // it.
                rows->GetComponent<VerticalLayoutGroup>()->SetSpacing(0);
                // The whole list as one text, kept for readers of the view; the rows show it.
                Text* chances = WidgetFactory::Label(box->Owner(), "Text", "", t.smallSize, t.text,
                                                     TextAnchor::UpperLeft);
                // Hidden, yet still wired to the view below: ChanceRows reads its string to notice
                // a new box or language, so the label can't be dropped as unused.
                chances->Owner()->SetActive(false);
                auto* chanceRows = root.AddComponent<ChanceRows>();
                chanceRows->box = view;
                chanceRows->source = chances;
                chanceRows->rows = rows;
                view->imageIcon = icon;
                view->textTitle = title;
                view->textDescription = description;
                view->textRewardChances = chances;
                view->textGuarantee = guarantee;
                auto* labels = root.AddComponent<PackLabels>();
                labels->box = view;
                // Two button slots, whatever the box holds; PackLabels hides a slot that has no
                // pack. The index i ties together the label, the price and the pack that is
                // opened, so the three must be added in the same order.
                for (int i = 0; i < 2; ++i) {
                    engine::Button* pack =
                        WidgetFactory::Button(&root, "Pack" + std::to_string(i), "",
                                              i == 0 ? ui::ButtonStyle::Secondary
                                                     : ui::ButtonStyle::Primary);
                    // The buttons hang on opposite bottom corners: 10 to 160 and 170 to 320 across
                    // the 330 unit card, 10 units apart.
                    RectOf(pack->Owner())
                        ->SetFixed({i == 0 ? 0.0f : 1.0f, 0}, {i == 0 ? 10.0f : -10.0f, 10},
                                   {150, 58});
                    if (GameObject* label = pack->Owner()->Find("Label")) {
                        // Keeps the label in the upper part of the button. The lower 28 units
                        // belong to the coin and the price.
                        RectOf(label)->Stretch(6, 28, 6, 2);
                        labels->labels.emplace_back(label->GetComponent<Text>());
                    }
                    Image* coin = WidgetFactory::Icon(pack->Owner(), "Icon", "", t.secondary);
                    RectOf(coin->Owner())->SetFixed({0, 0}, {34, 5}, {22, 22});
                    // Half of the 22 unit side, which turns the square into a circle.
                    coin->SetCornerRadius(11);
                    // The coin and the price lie on top of the button; they let the tap through so
                    // that it counts as a press on the button itself.
                    coin->SetRaycastTarget(false);
                    Text* amount = WidgetFactory::Label(pack->Owner(), "Price", "", t.bodySize,
                                                        t.text);
                    RectOf(amount->Owner())->SetFixed({0, 0}, {62, 4}, {84, 24});
                    amount->SetRaycastTarget(false);
                    auto* price = pack->Owner()->AddComponent<screens::UICurrency>();
                    price->imageIcon = coin;
                    price->textAmount = amount;
                    view->uiCurrencies.emplace_back(price);
                    // i is captured by value: the loop variable is gone by the time of a tap, and
                    // each button has to remember its own pack.
                    pack->OnClick().Add(view, "OnClickOpen" + std::to_string(i),
                                        [view, i] { view->OnClickOpen(i); });
                    pack->OnClick().Add(pack, "PlayTap", [] { PlayTap(); });
                }
            }};
}

// The boxes side by side in a row that scrolls sideways: a pack with more boxes than the card is
// wide keeps every card whole, to be reached by a drag. Returns the row (the list's container);
// `scroll` is the scroll view.
GameObject* LootBoxRow(GameObject* card, GameObject*& scroll) {
    scroll = WidgetFactory::Object(card, "List");
    // The 44 units at the top are left for the card's heading.
    RectOf(scroll)->Stretch(10, 10, 10, 44);
    auto* view = scroll->AddComponent<ScrollRect>();
    view->SetHorizontal(true);
    view->SetVertical(false);
    GameObject* viewport = WidgetFactory::Object(scroll, "Viewport");
    RectOf(viewport)->Stretch(0, 0, 0, 0);
    // Cuts off the cards that reach past the viewport, which would otherwise be drawn over the
    // neighbouring panels.
    viewport->AddComponent<RectMask>();
    GameObject* row = WidgetFactory::Object(viewport, "Content");
    RectTransform* rect = RectOf(row);
    // The row is pinned to the left edge and stretched to the viewport's height. With the pivot on
    // the left as well, a growing width extends to the right and the first card stays in view at
    // the start.
    rect->SetAnchors({0, 0}, {0, 1});
    rect->SetPivot({0, 0.5f});
    rect->SetSizeDelta({0, 0});
    auto* layout = WidgetFactory::Row(row, 16, 4);
    layout->SetChildAlignment(TextAnchor::MiddleLeft);
    // The width was set to 0 above and comes from the cards through this setting; without it the
    // scroll view would have no width to scroll over.
    layout->SetFitContent(true);
    view->SetViewport(RectOf(viewport));
    view->SetContent(rect);
    return row;
}
}  // namespace

void BuildShopPanel(ManageContext& context) {
    const Theme& t = Theme::Current();
    auto* shop = BodyPanel<PanelGroup>(context, "Shop");
    context.shop = shop;
    GameObject* root = shop->Owner();

    GameObject* boxesCard = Card(root, "LootBoxes");
    // The first placement is for a tall screen, the second for a wide one. Tall: boxes take the
    // top 58%, packages 28%, the video 14%. Wide: boxes fill the left 64%, and the right column is
    // split 70 to 30. Facing edges give up 6 units each, so the gap is 12; change a fraction in
    // the neighbouring card too.
    context.layout->Place(boxesCard, {{0, 0.42f}, {1, 1}, {0, 6}, {0, 0}},
                          {{0, 0}, {0.64f, 1}, {0, 0}, {-6, 0}});
    CardHeading(boxesCard, SceneTexts::LOOT_BOXES, "Summon");
    auto* boxes = boxesCard->AddComponent<screens::UILootBoxManager>();
    GameObject* boxScroll = nullptr;
    GameObject* boxRow = LootBoxRow(boxesCard, boxScroll);
    // The list component sits on the scroll view, but its cards belong in the row inside the
    // viewport, hence the separate container.
    auto* boxList = boxScroll->AddComponent<screens::UILootBoxList>();
    boxList->itemTemplate = LootBoxCard();
    boxList->container = boxRow;
    boxes->uiLootBoxList = boxList;

    GameObject* packagesCard = Card(root, "Packages");
    context.layout->Place(packagesCard, {{0, 0.14f}, {1, 0.42f}, {0, 6}, {0, -6}},
                          {{0.64f, 0.3f}, {1, 1}, {6, 6}, {0, 0}});
    CardHeading(packagesCard, SceneTexts::PACKAGES, "Packages");
    auto* packages = packagesCard->AddComponent<screens::UIIapPackageManager>();
    GameObject* packageScroll = nullptr;
    // Returns the grid that holds the cards and hands back the scroll view around it through the
    // last argument; the scroll view is what gets stretched and carries the list.
    GameObject* packageGrid = ScrollGrid(packagesCard, "List", {300, 200}, packageScroll);
    RectOf(packageScroll)->Stretch(8, 8, 8, 44);
    auto* packageList = packageScroll->AddComponent<screens::UIIapPackageList>();
    packageList->itemTemplate = screens::PackageCard();
    packageList->container = packageGrid;
    packages->uiIapPackageList = packageList;

    // The reward video stand-in: one button that plays a rewarded ad for gems.
    GameObject* videoCard = Card(root, "RewardVideo");
    context.layout->Place(videoCard, {{0, 0}, {1, 0.14f}, {0, 0}, {0, -6}},
                          {{0.64f, 0}, {1, 0.3f}, {6, 0}, {0, -6}});
    videoCard->AddComponent<battle::ads::RewardVideoManager>();
    auto* video = videoCard->AddComponent<battle::ads::UIRewardVideo>();
    Image* play = WidgetFactory::Icon(videoCard, "Icon", "\u25B6", t.danger);
    RectOf(play->Owner())->SetFixed({0, 0.5f}, {14, 0}, {60, 60});
    play->SetCornerRadius(30);
    Text* title = TextLabel(videoCard, "Title", SceneTexts::REWARD_VIDEO_TITLE, "Free gems",
                            t.headingSize, t.highlight);
    title->SetFontStyle(Text::Style::Bold);
    RectTransform* titleRect = RectOf(title->Owner());
    titleRect->SetAnchors({0, 0.5f}, {1, 1});
    // 86 is the icon's 14 + 60 and 12 of space; 130 is the button's 14 + 110 and 6 of space. The
    // title takes the upper half of what remains and the hint the lower half, so both share these
    // two numbers.
    titleRect->SetOffsetMin({86, 0});
    titleRect->SetOffsetMax({-130, -8});
    Text* hint = TextLabel(videoCard, "Hint", SceneTexts::REWARD_VIDEO_HINT,
                           "Watch a short video to earn 200 gems.", t.smallSize, t.mutedText,
                           TextAnchor::UpperLeft);
    hint->SetWrap(true);
    RectTransform* hintRect = RectOf(hint->Owner());
    hintRect->SetAnchors({0, 0}, {1, 0.5f});
    hintRect->SetOffsetMin({86, 6});
    hintRect->SetOffsetMax({-130, 0});
    engine::Button* watch = TextButton(videoCard, "Watch", SceneTexts::WATCH, "Watch");
    RectOf(watch->Owner())->SetFixed({1, 0.5f}, {-14, 0}, {110, 48});
    video->buttonRewardVideo = watch;

    // The managers are listed before FinishPanel gets the group, so it receives the panel
    // complete.
    shop->parts = {boxes, packages, video};
    FinishPanel(shop);
}

}  // namespace vantorra::scenes
