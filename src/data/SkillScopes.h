// Who a skill may target, whom its attacks strike and whom its buffs reach. The battle's action
// routines give each value its meaning.
#pragma once

#include <cstdint>

namespace vantorra::data {

enum class SkillUsageScope : int32_t { Self = 0, Ally = 1, Enemy = 2, All = 3 };

enum class AttackScope : int32_t {
    SelectedTarget = 0,
    SelectedAndOneRandomTargets = 1,
    SelectedAndTwoRandomTargets = 2,
    SelectedAndThreeRandomTargets = 3,
    OneRandomEnemy = 4,
    TwoRandomEnemies = 5,
    ThreeRandomEnemies = 6,
    FourRandomEnemies = 7,
    AllEnemies = 8,
};

enum class BuffScope : int32_t {
    Self = 0,
    SelectedTarget = 1,
    SelectedAndOneRandomTargets = 2,
    SelectedAndTwoRandomTargets = 3,
    SelectedAndThreeRandomTargets = 4,
    OneRandomAlly = 5,
    TwoRandomAllies = 6,
    ThreeRandomAllies = 7,
    FourRandomAllies = 8,
    AllAllies = 9,
    OneRandomEnemy = 10,
    TwoRandomEnemies = 11,
    ThreeRandomEnemies = 12,
    FourRandomEnemies = 13,
    AllEnemies = 14,
    All = 15,
};

enum class BuffType : int32_t { Buff = 0, Nerf = 1 };

}  // namespace vantorra::data
