// What a sensible player does with what they have between battles, through the service as the
// management screens would: open the boxes their gems buy, put the strongest heroes into the team
// and the best pieces onto them, evolve where they can, level up with spare materials, then open
// the boxes the gold left buys.
// Every choice is made from the records alone (never from their random ids), so the same seed
// gives the same player on any store and in any process.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vantorra::player {
class PlayerItem;
}

namespace vantorra::cli::balance {

class SimSession;

// The battle scene has five slots a side.
constexpr int kTeamSize = 5;

// The heroes of the current player's selected formation, by slot.
std::vector<std::shared_ptr<player::PlayerItem>> Team();
// The sum of their power (player/ItemPower.h), equipment included.
int TeamPower();

struct SpendCounts {
    int teamChanges = 0;
    int equips = 0;
    int evolves = 0;
    int levelUps = 0;
    int boxes = 0;
};

// One round of spending; `seed` seeds what the loot boxes draw.
SpendCounts SpendEverything(SimSession& session, uint32_t seed);

}  // namespace vantorra::cli::balance
