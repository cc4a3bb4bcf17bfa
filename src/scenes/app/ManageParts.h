// The pieces the manage scene is put together from: the shared context the panel builders fill,
// the widgets the panels have in common, and the orientation-aware placement that lets one
// layout serve a portrait phone and a landscape window.
// Script paths (under Canvas/; list entries are named by record id, reach them with click-nth):
//   Header/{Player/{Name,Level/Text},Gold/Value,Gems/Value,Stamina/{Value,Timer},Settings}
//   Nav/{Home,Heroes,Equipment,Formation,Shop,Stages,Friends,Quests}, TitleBar/{Back,Title}
//   Body/Home/Actions/{Battle,Summon}
//   Body/{Heroes,Equipment}/{Owned/Grid/Viewport/Content,
//                            Detail/Buttons/{LevelUp,Evolve,Sell,Equip}}
//   Body/{LevelUp,Evolve,Sell}/{Top/{Before,After,Action},Materials/Items/Viewport/Content,
//                               Chosen/Items/Viewport/Content}
//   Body/EquipSlots/{Hero/{Info,Slots/<POSITION>/Item/ItemCard},Owned/Items/Viewport/Content}
//   Body/Formation/{Toggles,Panels/Formations/<formation>/Slots/Slot<n>/Item/ItemCard,
//                   Characters/Grid/Viewport/Content}
//   Body/Shop/{LootBoxes/List/Viewport/Content/<box>/Pack<n>,Packages/List/Viewport/Content,
//              RewardVideo/Watch}
//   Body/Stages/{Chapters/<chapter>,Stages/Chapter<chapter>/<stage>}
//   Body/Preparation/{Stage,Team,Helpers/{List/Viewport/Content,Start}}
//   Body/Friends/{Friends,Requests,Players}/List/Viewport/Content
//   Body/Quests/{Login/Claim,Daily/List/Viewport/Content/<quest>/Claim}
//   Settings/Card/{Master,Bgm,Sfx,MusicOn,SoundOn,Buttons/{Logout,Close}}
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/widgets/RectTransform.h"
#include "screens/UIItem.h"
#include "ui/UIBase.h"
#include "ui/UIHistoryManager.h"
#include "ui/WidgetFactory.h"

namespace vantorra::screens {
class UIItemLevelUp;
class UIItemEvolve;
class UIItemSell;
class UIEquipmentManager;
class UIFormationManager;
class UIStagePreparation;
}  // namespace vantorra::screens

namespace vantorra::scenes {

// A rect as anchors plus offsets from them, in canvas units.
struct Placement {
    engine::Vector2 anchorMin{0, 0};
    engine::Vector2 anchorMax{1, 1};
    engine::Vector2 offsetMin{0, 0};
    engine::Vector2 offsetMax{0, 0};
    void ApplyTo(engine::GameObject* object) const;
};

// Watches the canvas size and re-places the registered objects when the screen turns between
// portrait (taller than wide) and landscape; listeners run on the same change.
class OrientationLayout : public engine::Component {
public:
    static OrientationLayout* Of(engine::GameObject* canvas);

    void Place(engine::GameObject* object, Placement portrait, Placement landscape);
    void OnChange(std::function<void(bool portrait)> listener);
    bool Portrait() const { return portrait_; }
    // Applies the current orientation now (the builder calls it once everything is registered).
    void Refresh();

protected:
    void Update() override;

private:
    struct Entry {
        engine::Ref<engine::GameObject> object;
        Placement portrait, landscape;
    };
    std::vector<Entry> entries_;
    std::vector<std::function<void(bool)>> listeners_;
    bool portrait_ = false;
    bool applied_ = false;
};

// What the panel builders share and hand each other.
struct ManageContext {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* body = nullptr;
    ui::UIHistoryManager* history = nullptr;
    OrientationLayout* layout = nullptr;

    ui::UIBase* home = nullptr;
    ui::UIBase* heroes = nullptr;
    ui::UIBase* equipment = nullptr;
    ui::UIBase* formation = nullptr;
    ui::UIBase* shop = nullptr;
    ui::UIBase* stages = nullptr;
    ui::UIBase* friends = nullptr;
    ui::UIBase* quests = nullptr;
    ui::UIBase* settings = nullptr;

    screens::UIItemLevelUp* levelUp = nullptr;
    screens::UIItemEvolve* evolve = nullptr;
    screens::UIItemSell* sell = nullptr;
    screens::UIEquipmentManager* equipSlots = nullptr;
    screens::UIFormationManager* formationManager = nullptr;
    screens::UIStagePreparation* preparation = nullptr;

    // The title strip's text key for each screen that is not a tab.
    std::map<const ui::UIBase*, const char*> titles;

    // A tab of the bottom bar: back to the home entry, then the tab's panel on top.
    void OpenTab(ui::UIBase* panel) const;
    // A screen reached from a panel (level up from the detail, preparation from a stage).
    void Open(ui::UIBase* panel) const;
};

// A panel that also shows (and hides) the panels inside it, so one tab can hold several.
class PanelGroup : public ui::UIBase {
public:
    std::vector<engine::Ref<ui::UIBase>> parts;
    void Show() override;
    void Hide() override;
};

// --- shared widgets ---

// A body panel of `Component` named `name`, stretched over the body and hidden until opened.
template <class T>
T* BodyPanel(ManageContext& context, const std::string& name) {
    engine::GameObject* object = ui::WidgetFactory::Object(context.body, name);
    engine::RectOf(object)->Stretch();
    object->SetActive(false);
    auto* panel = object->AddComponent<T>();
    panel->hideOnCreate = true;
    return panel;
}
// Activates a panel built inactive by BodyPanel (it then hides itself, as asked).
void FinishPanel(ui::UIBase* panel);

// A card: a raised panel with a thin outline.
engine::GameObject* Card(engine::GameObject* parent, const std::string& name);
// A localised heading at the top of a card (height 34).
engine::Text* CardHeading(engine::GameObject* card, const char* key, const char* text);
// A scroll view whose content is a grid of `cell`-sized cells; the grid object is returned
// (the list's container) and `scroll` is the view to place.
engine::GameObject* ScrollGrid(engine::GameObject* parent, const std::string& name,
                               engine::Vector2 cell, engine::GameObject*& scroll);
// A small item view for lists of picks, rewards and foes: the icon and one stat.
engine::Prefab MiniItemCard();
// The mini card with the item's name (shortened to the card) in place of the stat.
engine::Prefab NamedMiniItemCard();
// An item list drawing ItemCards (or mini cards) into a scroll grid named `name` under `parent`.
screens::UIItemList* ItemGrid(engine::GameObject* parent, const std::string& name,
                              engine::GameObject*& scroll, bool mini = false);
// A player row that keeps only the named actions ("Request", "Accept", "Decline", "Delete");
// a selectable row is picked by tapping it and shows a ring while picked.
engine::Prefab PlayerRowWith(std::vector<std::string> actions, bool selectable = false);

// "Team power 612": the sum of player::ItemPower over the heroes of the selected formation,
// kept current on `text`.
class TeamPowerLabel : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    static int TeamPower();

protected:
    void Update() override;
};

// One formation's five slots side by side (slot size `slot`), with the guide ring shown while
// a hero is picked.
engine::Prefab FormationSlotsPrefab(engine::Vector2 slot);

// --- panel builders (one file per group) ---
void BuildHeader(ManageContext& context);
void BuildHomePanel(ManageContext& context);
void BuildItemPanels(ManageContext& context);
void BuildFormationPanel(ManageContext& context);
void BuildShopPanel(ManageContext& context);
void BuildStagePanels(ManageContext& context);
void BuildFriendsPanel(ManageContext& context);
void BuildQuestPanel(ManageContext& context);
void BuildSettingsPanel(ManageContext& context);

}  // namespace vantorra::scenes
