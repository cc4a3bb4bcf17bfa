// The turn order's pick and its prediction; see TurnOrder.h and GamePlayManager::NewTurn.
#include "battle/TurnOrder.h"

#include <climits>

#include "battle/CharacterEntity.h"
#include "battle/GamePlayFormation.h"
#include "battle/GamePlayManager.h"
#include "data/Attribute.h"

namespace vantorra::battle {

// Picks who acts next by letting time counts grow, and forecasts later turns by repeating that
// pick on a copy. PickNextActor changes the counts it is given, so PredictTurnOrder works on its
// own vector and clears the acting entry before each pick. ForecastTurns ties the parts together:
// the formations' characters become plain numbers, the prediction answers indices, and these lead
// back to characters through the list that supplied the numbers.
int TimeCountIncrement(float totalSpeed) {
    const int increment = data::TruncateToInt(totalSpeed);
    return increment <= 1 ? 1 : increment;
}

int PickNextActor(std::vector<TurnCandidate>& candidates) {
    int best = -1;
    int bestCount = INT_MIN;
    for (size_t i = 0; i < candidates.size(); ++i) {
        TurnCandidate& candidate = candidates[i];
        if (!candidate.alive) {
            // A dead entry loses what it had saved up, so it would start from 0 if it were alive
            // at a later pick.
            candidate.timeCount = 0;
            continue;
        }
        // Saturates: a speed near the int limit would overflow the count in two turns.
        candidate.timeCount = data::SaturateToInt(static_cast<long long>(candidate.timeCount) +
                                                  candidate.increment);
        // The strict comparison leaves a tie with the earlier index: counts of 30, 50, 50 pick
        // index 1.
        if (candidate.timeCount > bestCount) {
            best = static_cast<int>(i);
            bestCount = candidate.timeCount;
        }
    }
    return best;
}

std::vector<int> PredictTurnOrder(std::vector<TurnCandidate> candidates, int activeIndex,
                                  int count) {
    std::vector<int> order;
    for (int turn = 0; turn < count; ++turn) {
        // Two candidates at 0 with increments 3 and 2 and nobody active give 0, 1, 0: counts 3 and
        // 2, then 3 and 4, then 6 and 2.
        if (activeIndex >= 0 && activeIndex < static_cast<int>(candidates.size()))
            candidates[static_cast<size_t>(activeIndex)].timeCount = 0;
        activeIndex = PickNextActor(candidates);
        // With nobody alive no later pick can differ, so the order may be shorter than `count`.
        if (activeIndex < 0) break;
        order.push_back(activeIndex);
    }
    return order;
}

std::vector<CharacterEntity*> TurnCandidates(const GamePlayManager& manager) {
    std::vector<CharacterEntity*> list;
    for (const GamePlayFormation* formation :
         {manager.playerFormation.Get(), manager.foeFormation.Get()}) {
        if (formation == nullptr) continue;
        for (CharacterEntity* character : formation->TurnCharacters()) list.push_back(character);
    }
    return list;
}

std::vector<TurnCandidate> TurnCandidateState(const std::vector<CharacterEntity*>& characters) {
    std::vector<TurnCandidate> state;
    state.reserve(characters.size());
    for (const CharacterEntity* character : characters) {
        const bool alive = character->Hp() > 0;
        // The 1 for a dead character is only a filler, since PickNextActor skips its increment.
        state.push_back({character->currentTimeCount,
                         alive ? TimeCountIncrement(character->GetTotalAttributes().spd) : 1,
                         alive});
    }
    return state;
}

TurnForecast ForecastTurns(const GamePlayManager& manager, int count) {
    TurnForecast forecast;
    forecast.active = manager.ActiveCharacter();
    const std::vector<CharacterEntity*> characters = TurnCandidates(manager);
    int activeIndex = -1;
    // The index stays -1 when the active character is not in the list, and then no count is
    // cleared before the first predicted pick.
    for (size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] == forecast.active) activeIndex = static_cast<int>(i);
    }
    for (const int index : PredictTurnOrder(TurnCandidateState(characters), activeIndex, count))
        forecast.next.push_back(characters[static_cast<size_t>(index)]);
    return forecast;
}

}  // namespace vantorra::battle
