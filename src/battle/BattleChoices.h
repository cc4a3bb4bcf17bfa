// The party's choices as data: what ChooseAction takes on a party member's turn (from a tap, a
// script, auto play or a replay), told to the observers as it is taken, and the source a replay
// feeds them back from. The recording and checking of whole replays is cli/balance/Replay.h.
#pragma once

#include <string>

namespace vantorra::battle {

struct BattleChoice {
    // The battle's turn (GamePlayManager::TurnCount) and the acting party member's label.
    int turn = 0;
    std::string actor;
    // CharacterEntity::ACTION_ATTACK or a skill index; the target's label, "-" for none.
    int action = 0;
    std::string target;
};

// While one is set (BaseGamePlayManager::SetChoiceSource), a party member's turn takes its
// choice from here instead of the action menu or auto play; a turn it has nothing for falls back
// to auto play, so a replay that has gone astray still ends.
class IBattleChoiceSource {
public:
    virtual ~IBattleChoiceSource() = default;
    virtual const BattleChoice* ChoiceFor(int turn) = 0;
};

}  // namespace vantorra::battle
