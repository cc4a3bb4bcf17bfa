// The turn order by time count, as plain numbers: the pick that GamePlayManager::NewTurn makes
// each turn, and the prediction of the next several picks that the turn-order strip shows. Both
// run the same PickNextActor, so the strip cannot drift from the battle.
#pragma once

#include <vector>

namespace vantorra::battle {

class CharacterEntity;
class GamePlayManager;

// One character as the pick sees it, in the battle's candidate order (the party's slots, its
// helper, then the foes' slots).
struct TurnCandidate {
    int timeCount = 0;
    // What the character adds each pick: its total speed's whole part, at least 1.
    int increment = 1;
    bool alive = true;
};

// The increment of a total speed: its whole part, or 1 when that is 1 or less.
int TimeCountIncrement(float totalSpeed);

// One pick: every living candidate adds its increment (saturating), a dead one drops to 0; the
// first strictly highest count wins. Answers its index, or -1 when nobody is alive.
int PickNextActor(std::vector<TurnCandidate>& candidates);

// The next `count` picks from these counts, without touching them. `activeIndex` is the
// character whose turn it is now (its count restarts from 0 before the next pick), or -1 between
// turns. The speeds and lives are taken as they are now: a buff that runs out or a death changes
// the order from that turn on, and the strip shows the new one after it.
std::vector<int> PredictTurnOrder(std::vector<TurnCandidate> candidates, int activeIndex,
                                  int count);

// The battle's candidates in pick order, with their counts, increments and lives now.
std::vector<CharacterEntity*> TurnCandidates(const GamePlayManager& manager);
std::vector<TurnCandidate> TurnCandidateState(const std::vector<CharacterEntity*>& characters);

// Whose turn it is now (or nobody) followed by the next `count` actors the time counts will give,
// for the strip: the manager's own characters, nothing changed.
struct TurnForecast {
    CharacterEntity* active = nullptr;
    std::vector<CharacterEntity*> next;
};
TurnForecast ForecastTurns(const GamePlayManager& manager, int count);

}  // namespace vantorra::battle
