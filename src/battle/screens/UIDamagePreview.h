// While the party member whose turn it is picks a target, each foe it may tap shows what the
// chosen action would take off it (DamagePreview.h): "min–max" for plain hits and, when the
// attacker can land a critical, the most a critical would make, on a badge over the figure's
// chest. Hidden as soon as the action starts, and under auto play.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/widgets/Text.h"

namespace vantorra::battle {
class CharacterEntity;
struct DamageRange;
}  // namespace vantorra::battle

namespace vantorra::battle::screens {

class UIDamagePreview final : public engine::Component {
public:
    struct Badge {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Text> range;
        engine::Ref<engine::Text> critical;
    };
    std::vector<Badge> badges;

    // The character each visible badge is on (for tests and the layout check).
    const std::vector<engine::Ref<CharacterEntity>>& Targets() const { return targets_; }
    // "37–45", or "40" when both ends agree; "crit 90" (language table) or "".
    static std::string RangeText(const DamageRange& range);
    static std::string CriticalText(const DamageRange& range);
    // "strong" or "weak" for an element advantage or disadvantage; "" for none.
    static std::string ElementText(float damageRate);

protected:
    void LateUpdate() override;

private:
    std::vector<engine::Ref<CharacterEntity>> targets_;
};

// One badge per formation slot of the foes (five) and a spare for the helper.
UIDamagePreview* BuildDamagePreview(engine::GameObject* canvas);
// Puts the English of its texts into the language table where a language lacks them.
void AddDamagePreviewTexts();

}  // namespace vantorra::battle::screens
