// The turn-based stage: scenery, waves of foes in play order and random foe groups.
#pragma once

#include <vector>

#include "data/BaseStage.h"
#include "data/BattleTactics.h"

namespace vantorra::engine {
class RandomGenerator;
}

namespace vantorra::data {

class CharacterItem;

struct StageFoe {
    // An absent character leaves its slot empty.
    const CharacterItem* character = nullptr;
    int level = 0;
    BattleRow row = BattleRow::None;
};

struct StageRandomFoe {
    std::vector<StageFoe> foes;
    int randomWeight = 0;
};

// A wave uses its own foes unless useRandomFoes is set or it has none; then it takes one group
// picked by Stage::RandomFoes.
struct StageWave {
    bool useRandomFoes = false;
    std::vector<StageFoe> foes;
};

class Stage : public BaseStage {
public:
    explicit Stage(std::string id = {}) : BaseStage(std::move(id)) {}

    const EnvironmentData* environment = nullptr;
    std::vector<StageWave> waves;
    std::vector<StageRandomFoe> randomFoes;

    // One group picked by weight, or nullptr when there are none.
    const StageRandomFoe* RandomFoes(engine::RandomGenerator& random) const;
    // Every random group's foes first (whichever will be drawn), then the foes of the waves that
    // do not use random foes; each (character, level) pair once, keyed "<character id>_<level>".
    std::vector<PreviewItem> GetCharacters() const override;
};

}  // namespace vantorra::data
