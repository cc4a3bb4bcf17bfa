// A team described in a small JSON file, for `vantorra balance --team FILE`: the heroes by id
// with their level, how many times they have evolved and what they wear.
//
//   {"heroes": [{"id": "AERIN", "level": 20, "evolve": 1,
//                "equipment": ["IRON_SWORD", {"id": "OAK_BUCKLER", "level": 5}]},
//               {"id": "KESTREL", "level": 12}]}
//
// "evolve" 1 turns AERIN into what AERIN evolves into (AERIN_DAWN), and so on; "level" (default 1)
// is the level of the evolved hero. Each piece goes onto the first of its positions the hero has
// free. At most five heroes: the battle scene's slots.
#pragma once

#include <string>
#include <vector>

namespace vantorra::cli::balance {

class SimSession;

struct TeamPiece {
    std::string id;
    int level = 1;
    std::string position;
};

struct TeamHero {
    std::string id;  // after evolving
    int level = 1;
    std::vector<TeamPiece> equipment;
};

struct TeamFile {
    std::vector<TeamHero> heroes;
};

// Reads and checks the file against the current content (GameDatabase::Current); each fault is
// one message naming the file, the JSON path and the reason. No errors: the team is good.
TeamFile ReadTeamFile(const std::string& path, std::vector<std::string>& errors);

// Replaces everything the session's current player owns by the team, in the selected formation.
void ApplyTeam(SimSession& session, const TeamFile& team);

}  // namespace vantorra::cli::balance
