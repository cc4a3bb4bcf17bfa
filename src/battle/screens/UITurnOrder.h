// The turn-order strip along the top of the battle: whose turn it is and the next actors the
// time counts will give (TurnOrder.h), as portraits framed in their side's colour, redrawn every
// frame so a death or a speed change shows at once. Hidden while nobody's turn is running.
#pragma once

#include <memory>
#include <vector>

#include "battle/BattleEvents.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/widgets/Image.h"

#include "battle/screens/BattleScreenLayout.h"  // kTurnOrderStripHeight

namespace vantorra::player {
class PlayerItem;
}

namespace vantorra::battle {
class CharacterEntity;
class GamePlayManager;
}  // namespace vantorra::battle

namespace vantorra::battle::screens {

// The actors shown after the one whose turn it is.
inline constexpr int kTurnOrderNext = 8;

// It reads the order ahead again only when the battle tells of something that can change it (a
// turn, a wave, a death, a revive, a buff on or off, a character placed, the end) or when whose
// turn it is changes; in between it only lays the strip out.
class UITurnOrder final : public engine::Component, public BattleObserver {
public:
    struct Slot {
        engine::Ref<engine::GameObject> root;
        // The side's colour, as a frame round the portrait.
        engine::Ref<engine::Image> frame;
        engine::Ref<engine::Image> portrait;
        // The item whose portrait is drawn, so it is drawn once.
        std::weak_ptr<const player::PlayerItem> drawn;
        bool drawnStunned = false;
    };
    // The first is the actor whose turn it is, larger; the others follow in order.
    std::vector<Slot> slots;
    engine::Ref<engine::GameObject> container;

    // Whom each visible slot shows, first the one acting now (for tests and the layout check).
    const std::vector<engine::Ref<CharacterEntity>>& Shown() const { return shown_; }

    void OnBattleStart(const GamePlayManager&) override { dirty_ = true; }
    void OnCharacterPlaced(CharacterEntity&) override { dirty_ = true; }
    void OnWaveStart(const GamePlayManager&, int) override { dirty_ = true; }
    void OnTurn(const GamePlayManager&, const CharacterEntity&, int) override { dirty_ = true; }
    void OnBuffApplied(const BaseCharacterBuff&) override { dirty_ = true; }
    void OnBuffRemoved(const BaseCharacterBuff&, BuffRemoveReason) override { dirty_ = true; }
    void OnDeath(const BaseCharacterEntity&) override { dirty_ = true; }
    void OnRevive(const GamePlayManager&) override { dirty_ = true; }
    void OnLoss(int, BattleLossReason) override { dirty_ = true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Draw(Slot& slot, CharacterEntity& character, bool acting);
    void Forecast(const GamePlayManager* manager);
    std::vector<engine::Ref<CharacterEntity>> shown_;
    bool dirty_ = true;
    const GamePlayManager* forecastFor_ = nullptr;
    engine::Ref<CharacterEntity> forecastActive_;
    bool forecastEnding_ = false;
};

// Builds the strip on the battle canvas, `top` canvas units below its upper edge.
UITurnOrder* BuildTurnOrderStrip(engine::GameObject* canvas, float top);

}  // namespace vantorra::battle::screens
