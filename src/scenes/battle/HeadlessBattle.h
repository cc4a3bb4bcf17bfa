// Running whole battles without a window: the stage is started through the game service, the
// battle scene plays on auto play on a virtual clock with a fixed frame time, and a loss is given
// up at once (there is no lose screen to answer). Used by `vantorra battle`, the battle tests and
// the battle bench.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "battle/AutoPolicy.h"

namespace vantorra::data {
class BaseStage;
}
namespace vantorra::engine {
class World;
}
namespace vantorra::player {
class Player;
}

namespace vantorra::scenes {

struct HeadlessBattleOptions {
    uint32_t seed = 1;
    float frameSeconds = 1.0f / 30.0f;
    // Gives up a battle that has not ended after this much game time (a content bug).
    double maxGameSeconds = 3600;
    bool doubleSpeed = false;
    // The friend who helps in the battle (none by default), as the stage screen passes one.
    std::shared_ptr<player::Player> helper;
    // How the party chooses on auto play; the player's stored choice is left alone.
    battle::AutoPolicy policy = battle::AutoPolicy::Random;
};

struct HeadlessBattleResult {
    bool started = false;
    bool finished = false;
    bool won = false;
    // Lost because the battle reached the content's turn limit, not because the party fell.
    bool outOfTurns = false;
    // The service's refusal of the start, or why the battle did not end.
    std::string error;
    int turns = 0;
    int rating = 0;
    int deadCharacters = 0;
    long long frames = 0;
    double gameSeconds = 0;
};

// The world must have the battle scene registered (RegisterBattleScene) and a running service
// with a logged-in player whose tables are loaded.
HeadlessBattleResult RunHeadlessBattle(engine::World& world, const data::BaseStage& stage,
                                       const HeadlessBattleOptions& options);

}  // namespace vantorra::scenes
