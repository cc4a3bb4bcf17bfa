// The Smart auto policy's choice on small battle states written by hand: whom it heals, which
// buff it leaves alone, which foe it finishes and which skill it spends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/AutoPolicy.h"
#include "battle/CharacterEntity.h"

namespace vantorra::battle::testing {
namespace {

// The tables name the plain attack by this constant and skills by small numbers from 0, so an
// expected action shows at once whether a skill was spent.
constexpr int kAttack = CharacterEntity::ACTION_ATTACK;
using Scope = data::SkillUsageScope;

// Health is given as a share of the fixed 1000 maximum: a rate of 0.2 makes an ally with 200 hp.
// Power keeps its default, as no case here sets it for an ally.
AutoCharacter Ally(const std::string& label, float hpRate, std::vector<std::string> buffs = {}) {
    AutoCharacter c;
    c.label = label;
    c.maxHp = 1000;
    // Reads maxHp, so it has to come after the line that sets it.
    c.hp = hpRate * c.maxHp;
    c.buffIds = std::move(buffs);
    return c;
}

// Unlike Ally, this takes hp as an absolute amount, so a row can be read directly against strike
// damage: a foe with 30 hp falls to a hit of 40, one with 250 only to the 300 skill.
AutoCharacter Foe(const std::string& label, float hp, float power,
                  std::vector<std::string> buffs = {}) {
    AutoCharacter c;
    c.label = label;
    c.maxHp = 1000;
    c.hp = hp;
    c.power = power;
    c.buffIds = std::move(buffs);
    return c;
}

// Strikes the foe it is aimed at for `damage` (no spread).
AutoOption Strike(int action, std::vector<float> damage, Scope scope = Scope::Enemy) {
    AutoOption o;
    o.action = action;
    o.scope = scope;
    // Entry i is the damage to foe i of the state, so a row needs as many entries as foes, even
    // for a Self skill. Both lists get the same numbers, so no case depends on which of the two
    // the policy reads.
    o.worthOn = damage;
    o.sureOn = damage;
    return o;
}

// `target` and `others` say whom the heal reaches. With false and true it skips the ally aimed at,
// which is why the row with P1 at 0.3 expects the aim at P0.
AutoOption Heal(int action, float amount, bool target, bool others, Scope scope = Scope::Ally) {
    AutoOption o;
    o.action = action;
    o.scope = scope;
    AutoBuff buff;
    // No ally in the table carries this id, so a heal is never passed over as a buff already on.
    buff.id = "heal_0";
    buff.heal = amount;
    buff.target = target;
    buff.others = others;
    o.buffs.push_back(buff);
    return o;
}

AutoOption Buff(int action, const std::string& id, Scope scope, bool nerf) {
    AutoOption o;
    o.action = action;
    o.scope = scope;
    AutoBuff buff;
    buff.id = id;
    buff.nerf = nerf;
    // Scope decides who receives the buff, and exactly one of the two flags is set: Self gives
    // self, while Enemy, as in the hex row, gives target.
    buff.self = scope == Scope::Self;
    buff.target = scope != Scope::Self;
    o.buffs.push_back(buff);
    return o;
}

TEST(SmartAutoPolicy, ChoosesByAWoundedAllyAKillABuffNotOnAndTheBiggerStrike) {
    // A hit of 40 takes 5% of F0's 800 hp but about 6.7% of F1's 600, and F1 also has the higher
    // power, so plain strikes are expected on F1. The last row separates share from size: 40 of
    // 900 beats 60 of 100000 at equal power.
    const std::vector<AutoCharacter> twoFoes = {Foe("F0", 800, 50), Foe("F1", 600, 90)};
    const struct {
        const char* name;
        AutoBattleState state;
        // The target is compared by label, so labels must differ within a state.
        AutoChoice expected;
    } cases[] = {
        {"nobody wounded: no heal, the attack at the foe it hurts most",
         {{Ally("P0", 1), Ally("P1", 0.9f)}, 0, twoFoes,
          {Strike(kAttack, {40, 40}), Heal(0, 200, true, false)}},
         {kAttack, "F1"}},
        {"the most wounded ally is healed",
         {{Ally("P0", 1), Ally("P1", 0.5f), Ally("P2", 0.2f)}, 0, twoFoes,
          {Strike(kAttack, {40, 40}), Heal(0, 200, true, false)}},
         {0, "P2"}},
        {"a heal that reaches everyone but its target is aimed past the wounded",
         {{Ally("P0", 1), Ally("P1", 0.3f)}, 0, twoFoes,
          {Strike(kAttack, {40, 40}), Heal(0, 200, false, true)}},
         {0, "P0"}},
        {"a self heal waits until the caster itself is wounded",
         {{Ally("P0", 1), Ally("P1", 0.1f)}, 0, twoFoes,
          {Strike(kAttack, {40, 40}), Heal(0, 200, true, false, Scope::Self)}},
         {kAttack, "F1"}},
        {"a buff already on is not cast again",
         {{Ally("P0", 1, {"war_cry_0"})}, 0, twoFoes,
          {Strike(kAttack, {40, 40}), Buff(0, "war_cry_0", Scope::Self, false)}},
         {kAttack, "F1"}},
        {"a buff not on yet is cast",
         {{Ally("P0", 1)}, 0, twoFoes,
          {Strike(kAttack, {40, 40}), Buff(0, "war_cry_0", Scope::Self, false)}},
         {0, "P0"}},
        {"a nerf goes to the foe still without it",
         {{Ally("P0", 1)}, 0, {Foe("F0", 800, 50), Foe("F1", 600, 90, {"hex_0"})},
          {Strike(kAttack, {40, 40}), Buff(0, "hex_0", Scope::Enemy, true)}},
         {0, "F0"}},
        {"a foe the attack kills is finished by the attack, the skill kept",
         {{Ally("P0", 1)}, 0, {Foe("F0", 800, 50), Foe("F1", 30, 10)},
          {Strike(kAttack, {40, 40}), Strike(0, {300, 300})}},
         {kAttack, "F1"}},
        {"a foe only the skill kills is finished by the skill",
         {{Ally("P0", 1)}, 0, {Foe("F0", 800, 50), Foe("F1", 250, 10)},
          {Strike(kAttack, {40, 40}), Strike(0, {300, 300})}},
         {0, "F1"}},
        {"of two killable foes the more dangerous",
         {{Ally("P0", 1)}, 0, {Foe("F0", 30, 90), Foe("F1", 20, 10)},
          {Strike(kAttack, {40, 40})}},
         {kAttack, "F0"}},
        {"a ready damage skill is spent",
         {{Ally("P0", 1)}, 0, twoFoes, {Strike(kAttack, {40, 40}), Strike(1, {150, 150})}},
         {1, "F1"}},
        {"a skill that deals less than the attack is not",
         {{Ally("P0", 1)}, 0, twoFoes, {Strike(kAttack, {40, 40}), Strike(1, {30, 30})}},
         {kAttack, "F1"}},
        {"a Self skill that strikes every foe is aimed at the caster",
         {{Ally("P0", 1)}, 0, twoFoes,
          {Strike(kAttack, {40, 40}), Strike(2, {200, 200}, Scope::Self)}},
         {2, "P0"}},
        {"the damage a foe takes counts against what it has left",
         {{Ally("P0", 1)}, 0, {Foe("F0", 900, 50), Foe("F1", 100000, 50)},
          {Strike(kAttack, {40, 60})}},
         {kAttack, "F0"}},
    };
    for (const auto& c : cases) {
        // Puts the row's name in any failure; the checks below don't stop the loop, so the
        // remaining rows still run.
        SCOPED_TRACE(c.name);
        const AutoChoice choice = ChooseSmartAction(c.state);
        EXPECT_EQ(choice.action, c.expected.action);
        EXPECT_EQ(choice.target, c.expected.target);
    }
}

TEST(SmartAutoPolicy, NamesAndStoredNumbersReadBack) {
    // The policies are listed by hand, so a new one is covered only once it is added here.
    for (AutoPolicy policy : {AutoPolicy::Random, AutoPolicy::Smart}) {
        SCOPED_TRACE(AutoPolicyName(policy));
        EXPECT_EQ(ParseAutoPolicy(AutoPolicyName(policy)), policy);
        // Checks that the two conversions undo each other, not which number a policy has.
        EXPECT_EQ(AutoPolicyFromNumber(AutoPolicyNumber(policy)), policy);
    }
    // Parsing is case-sensitive, and an unknown or empty name gives no value rather than a default
    // policy.
    EXPECT_FALSE(ParseAutoPolicy("Smart").has_value());
    EXPECT_FALSE(ParseAutoPolicy("").has_value());
}

}  // namespace
}  // namespace vantorra::battle::testing
