// What the battle asks of the views its manager and formations refer to (win, lose and pause
// screens, the friend request view, the action menu, stats views, combat texts). The views
// themselves come with the battle screens; until a scene sets one, the reference is empty, the
// manager logs that once and goes on without it.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace vantorra::player {
class Player;
}
namespace vantorra::service {
struct FinishStageResult;
}

namespace vantorra::battle {

class BaseCharacterEntity;

class IBattlePanel {
public:
    virtual ~IBattlePanel() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
};

class IWinScreen : public IBattlePanel {
public:
    virtual void SetData(std::shared_ptr<service::FinishStageResult> result) = 0;
};

class IFriendRequestView : public IBattlePanel {
public:
    // Whether the view has anything to offer for this helper: not for a friend, and not for a
    // player the view knows to have been asked already.
    virtual bool Offers(const player::Player& helper) const = 0;
    virtual void SetData(std::shared_ptr<player::Player> player) = 0;
    virtual engine::Event<>& OnFriendRequestSuccess() = 0;
    virtual engine::Event<>& OnHidePanel() = 0;
};

class ICharacterStatsView {
public:
    virtual ~ICharacterStatsView() = default;
    virtual void SetCharacter(BaseCharacterEntity* character) = 0;
};

class ICombatText {
public:
    virtual ~ICombatText() = default;
    virtual void SetAmount(int amount) = 0;
    virtual void SetText(const std::string& text) = 0;
    // Shows the word for a miss in the player's language: the view looks it up, so the rules
    // never read the language table.
    virtual void ShowMiss() = 0;
    // Keeps the text over `target` (the character's body effect point) while it lives; the
    // follower that places it is the view's business, so the rules never include a widget.
    virtual void Follow(engine::GameObject* target) = 0;
};

// A scene reference to a component that offers `I`; empty (and Get() nullptr) until set, and
// again once the component is destroyed.
template <class I>
class ScreenRef {
public:
    void Set(engine::Component* component) { component_ = component; }
    I* Get() const { return dynamic_cast<I*>(component_.Get()); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<engine::Component> component_;
};

}  // namespace vantorra::battle
