// How auto play chooses a party member's action: the random choice every foe makes too
// (CharacterEntity::RandomAction), or the Smart one here, which reads a small picture of the
// battle (AutoBattleState) and decides like a careful player. The manager carries the Smart
// choice out through GamePlayManager::ChooseAction, as it would a tap.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/SkillScopes.h"

namespace vantorra::battle {

class CharacterEntity;

enum class AutoPolicy : int { Random = 0, Smart = 1 };

// The stored number of a policy, and back; an unknown number is the random policy, the one a
// battle plays without a choice.
int AutoPolicyNumber(AutoPolicy policy);
AutoPolicy AutoPolicyFromNumber(int number);
// "random" / "smart", as the tools spell them.
const char* AutoPolicyName(AutoPolicy policy);
std::optional<AutoPolicy> ParseAutoPolicy(std::string_view name);

// One living character as the policy sees it.
struct AutoCharacter {
    std::string label;  // its event-log label, which ChooseAction takes
    float hp = 0;
    float maxHp = 1;
    // The ids of the buffs and nerfs standing on it.
    std::vector<std::string> buffIds;
    // What it deals in a turn, roughly: how much a foe is worth striking first.
    float power = 0;
    // How likely the foes are to strike it (1 for everyone while targets are uniform).
    float threat = 1;
    bool stunned = false;

    float HpRate() const { return maxHp > 0 ? hp / maxHp : 0; }
    bool Has(const std::string& buffId) const;
};

// One buff entry of a skill, by whom it reaches (the scopes of CharacterEntity's buff routine):
// the caster itself, the action target (and others on the target's side), the caster's other
// allies, the foes.
struct AutoBuff {
    std::string id;
    bool nerf = false;
    // Hp it heals on each receiver; 0 for none (a poison counts as none).
    float heal = 0;
    bool self = false, target = false, others = false, foes = false;
};

// The normal attack or one ready skill of the acting character.
struct AutoOption {
    int action = 0;  // CharacterEntity::ACTION_ATTACK or the skill's index
    data::SkillUsageScope scope = data::SkillUsageScope::Enemy;
    // Aimed at each foe (in the foes' order): the damage it should deal to all foes together,
    // and the least it deals to that foe when it lands. Empty when it deals none.
    std::vector<float> worthOn;
    std::vector<float> sureOn;
    std::vector<AutoBuff> buffs;

    bool Damages() const;
    bool Heals() const;
};

struct AutoBattleState {
    // Living allies, the acting character among them at `self`.
    std::vector<AutoCharacter> allies;
    std::size_t self = 0;
    std::vector<AutoCharacter> foes;
    // The normal attack first, then every ready skill.
    std::vector<AutoOption> options;
};

struct AutoChoice {
    int action = 0;
    std::string target;  // "-" for none
};

// Allies below this part of their hp count as wounded: a heal is cast only for them.
constexpr float kSmartWoundedBelow = 0.6f;

// The Smart choice, in order of what matters most: heal a wounded ally (the most hurt, weighed
// by how likely the foes are to strike it), finish a foe the attack or a skill can kill (the
// most dangerous), cast a helpful buff or a nerf that is not on yet, spend the ready skill that
// deals the most, else attack; strikes go where they take off the largest part of a foe's hp.
// Deterministic: it draws nothing from the battle's generator.
AutoChoice ChooseSmartAction(const AutoBattleState& state);

// What the battle can answer about one character beyond its hp and buffs: the foes' wish to
// strike it and how its element fares against another's. Neutral until the battle rules grow
// threat and elements; the policy asks only through this.
class IAutoBattleQuery {
public:
    virtual ~IAutoBattleQuery() = default;
    virtual float Threat(const CharacterEntity& character) const = 0;
    // The multiplier on attacker's damage against defender.
    virtual float ElementAdvantage(const CharacterEntity& attacker,
                                   const CharacterEntity& defender) const = 0;
    virtual bool IsStunned(const CharacterEntity& character) const = 0;
};

class NeutralAutoBattleQuery final : public IAutoBattleQuery {
public:
    float Threat(const CharacterEntity&) const override { return 1; }
    float ElementAdvantage(const CharacterEntity&, const CharacterEntity&) const override {
        return 1;
    }
    bool IsStunned(const CharacterEntity&) const override { return false; }
};

// The battle's own answers (BattleTactics.h): rows and taunts, the element table, stuns. A pack
// without tactics answers as the neutral query does.
class TacticsAutoBattleQuery final : public IAutoBattleQuery {
public:
    float Threat(const CharacterEntity& character) const override;
    float ElementAdvantage(const CharacterEntity& attacker,
                           const CharacterEntity& defender) const override;
    bool IsStunned(const CharacterEntity& character) const override;
};

// The picture of the battle around `actor`'s turn.
AutoBattleState ReadAutoBattleState(const CharacterEntity& actor, const IAutoBattleQuery& query);

}  // namespace vantorra::battle
