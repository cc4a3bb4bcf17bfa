// The auto policies and the Smart choice; see AutoPolicy.h. Reading the battle into an
// AutoBattleState is at the bottom, apart from the choice, so the choice can be tried on small
// states written by hand.
#include "battle/AutoPolicy.h"

#include <algorithm>

#include "battle/BattleEvents.h"
#include "battle/BattleTactics.h"
#include "battle/CharacterEntity.h"
#include "battle/CharacterSkill.h"
#include "battle/DamagePreview.h"
#include "battle/GamePlayManager.h"
#include "battle/HitRoll.h"
#include "data/Attribute.h"
#include "data/GameDatabase.h"
#include "data/Skill.h"
#include "player/PlayerItem.h"

namespace vantorra::battle {

int AutoPolicyNumber(AutoPolicy policy) {
    return static_cast<int>(policy);
}

// Any number other than Smart's gives Random, so an unknown value still yields a usable policy.
AutoPolicy AutoPolicyFromNumber(int number) {
    return number == static_cast<int>(AutoPolicy::Smart) ? AutoPolicy::Smart : AutoPolicy::Random;
}

const char* AutoPolicyName(AutoPolicy policy) {
    return policy == AutoPolicy::Smart ? "smart" : "random";
}

// Accepts exactly the two names AutoPolicyName returns, case included: "smart" parses and "Smart"
// does not. Unlike AutoPolicyFromNumber it does not fall back to Random, so the caller has to
// handle an unknown name.
std::optional<AutoPolicy> ParseAutoPolicy(std::string_view name) {
    if (name == "random") return AutoPolicy::Random;
    if (name == "smart") return AutoPolicy::Smart;
    return std::nullopt;
}

// Support asks this with the ids that ReadBuffs builds, so both sides must write a buff's id the
// same way. With a mismatch the buff would look missing on every turn and be cast again.
bool AutoCharacter::Has(const std::string& buffId) const {
    return std::find(buffIds.begin(), buffIds.end(), buffId) != buffIds.end();
}

// False for an empty worthOn, which is how an option without strikes is stored.
bool AutoOption::Damages() const {
    return std::any_of(worthOn.begin(), worthOn.end(), [](float v) { return v > 0; });
}

bool AutoOption::Heals() const {
    return std::any_of(buffs.begin(), buffs.end(), [](const AutoBuff& b) { return b.heal > 0; });
}

namespace {

// Stands in for a label when there is nobody to aim at.
const std::string kNoTarget = "-";

// Who the option's helpful buffs land on when aimed at ally `t`.
bool Receives(const AutoBuff& buff, const AutoBattleState& state, std::size_t t, std::size_t who) {
    // The caster receives a self buff whichever ally is aimed at.
    if (buff.self && who == state.self) return true;
    if (buff.target && who == t) return true;
    // The aimed ally is left out of "others". With only that flag set and an aim at ally 1 of 0 to
    // 2, the buff lands on 0 and 2.
    return buff.others && who != t;
}

// The allies an option may be aimed at: the caster alone for a Self skill, none for an Enemy one.
std::vector<std::size_t> AllyAims(const AutoOption& option, const AutoBattleState& state) {
    std::vector<std::size_t> aims;
    if (option.scope == data::SkillUsageScope::Self) {
        aims.push_back(state.self);
    } else if (option.scope == data::SkillUsageScope::Ally ||
               option.scope == data::SkillUsageScope::All) {
        for (std::size_t i = 0; i < state.allies.size(); ++i) aims.push_back(i);
    }
    return aims;
}

// How badly an ally needs hp: none above the wounded line; below it the more hurt, and the more
// likely to be struck, the more.
float Need(const AutoCharacter& ally) {
    // An ally exactly on the wounded line needs nothing. Below the line, a rate of 0.25 with
    // threat 2 gives 0.75 * 2 = 1.5.
    const float rate = ally.HpRate();
    if (rate >= kSmartWoundedBelow) return 0;
    return (1 - rate) * ally.threat;
}

// The best candidate so far. target indexes allies or foes depending on which function filled it
// in, so it must be read back against the same list.
struct Aimed {
    float score = 0;
    std::size_t option = 0;
    std::size_t target = 0;
};

// Compares every pair of healing option and ally to aim at. Options that also deal damage are
// skipped here and in Support, and compete as strikes later. Gives nothing when no wounded ally
// would gain hp, which lets the next step have its turn.
std::optional<AutoChoice> Heal(const AutoBattleState& state) {
    std::optional<Aimed> best;
    for (std::size_t o = 0; o < state.options.size(); ++o) {
        const AutoOption& option = state.options[o];
        if (!option.Heals() || option.Damages()) continue;
        for (std::size_t t : AllyAims(option, state)) {
            float score = 0;
            for (const AutoBuff& buff : option.buffs) {
                if (buff.heal <= 0) continue;
                for (std::size_t a = 0; a < state.allies.size(); ++a) {
                    if (!Receives(buff, state, t, a)) continue;
                    const AutoCharacter& ally = state.allies[a];
                    // Healing beyond the missing hp counts for nothing. For an ally at 30 of 100
                    // hp with threat 1, a heal of 90 counts as 70, and with a need of 0.7 it adds
                    // 49, provided 0.3 is below the wounded line.
                    score += Need(ally) * std::min(buff.heal, ally.maxHp - ally.hp);
                }
            }
            // A strict comparison, so on a tie the earlier option and the earlier ally win.
            if (score > 0 && (!best || score > best->score)) best = Aimed{score, o, t};
        }
    }
    if (!best) return std::nullopt;
    return AutoChoice{state.options[best->option].action, state.allies[best->target].label};
}

// Aimed at a foe: whatever strikes it makes, a target the rules accept.
std::string FoeAim(const AutoOption& option, const AutoBattleState& state, std::size_t foe) {
    // A Self or Ally skill cannot name a foe as its target even when it strikes foes, so it is
    // aimed at the caster.
    if (option.scope == data::SkillUsageScope::Self) return state.allies[state.self].label;
    if (option.scope == data::SkillUsageScope::Ally) return state.allies[state.self].label;
    return state.foes[foe].label;
}

std::optional<AutoChoice> Finish(const AutoBattleState& state) {
    // The attack first, so a kill spends no skill; among foes the most dangerous.
    std::optional<Aimed> best;
    for (std::size_t o = 0; o < state.options.size(); ++o) {
        const AutoOption& option = state.options[o];
        // ReadDamage leaves sureOn empty for an option that deals nothing. The size check skips
        // those and keeps the index below in range.
        if (option.sureOn.size() != state.foes.size()) continue;
        for (std::size_t f = 0; f < state.foes.size(); ++f) {
            const AutoCharacter& foe = state.foes[f];
            // Only the least possible damage counts: 39 against 40 hp is not a sure kill, 40 is.
            if (option.sureOn[f] < foe.hp) continue;
            // A foe that can act gets 1 extra, which only tips near ties: a stunned foe of power
            // 50 scores 50 and loses to an active one of 49.5, which scores 50.5.
            const float score = foe.power + (foe.stunned ? 0 : 1);
            if (!best || score > best->score) best = Aimed{score, o, f};
        }
        // Stops at the first option that can kill, so later skills are not looked at even if they
        // could kill a more dangerous foe. The attack gets its priority from being first in the
        // options, as ReadAutoBattleState puts it.
        if (best) break;
    }
    if (!best) return std::nullopt;
    const AutoOption& option = state.options[best->option];
    return AutoChoice{option.action, FoeAim(option, state, best->target)};
}

// Takes the first option that would add a missing buff, so the order of the options decides
// between skills. Scores are only compared between targets of the same skill, which is why the
// option field of Aimed is left at 0.
std::optional<AutoChoice> Support(const AutoBattleState& state) {
    for (const AutoOption& option : state.options) {
        if (option.Damages() || option.Heals() || option.buffs.empty()) continue;
        // Helpful buffs on the ally who lacks the most of them.
        std::optional<Aimed> best;
        for (std::size_t t : AllyAims(option, state)) {
            float missing = 0;
            for (const AutoBuff& buff : option.buffs) {
                if (buff.nerf) continue;
                for (std::size_t a = 0; a < state.allies.size(); ++a) {
                    // Each missing buff counts by the ally's threat, so an ally with threat 0
                    // gives no reason to cast.
                    if (Receives(buff, state, t, a) && !state.allies[a].Has(buff.id))
                        missing += state.allies[a].threat;
                }
            }
            if (missing > 0 && (!best || missing > best->score)) best = Aimed{missing, 0, t};
        }
        if (best) return AutoChoice{option.action, state.allies[best->target].label};
        // Nerfs on the most dangerous foe still without them.
        if (option.scope != data::SkillUsageScope::Enemy &&
            option.scope != data::SkillUsageScope::All)
            continue;
        for (std::size_t f = 0; f < state.foes.size(); ++f) {
            float missing = 0;
            for (const AutoBuff& buff : option.buffs) {
                if (!buff.nerf) continue;
                for (std::size_t g = 0; g < state.foes.size(); ++g) {
                    // A buff that reaches all foes counts the same whichever foe is aimed at, so
                    // the foe's power then settles the aim.
                    const bool reaches = (buff.target && g == f) || buff.foes;
                    if (reaches && !state.foes[g].Has(buff.id)) missing += 1;
                }
            }
            // Two missing nerfs on a foe of power 10 score 2 * 11 = 22, and one on a foe of power
            // 30 scores 31, so the stronger foe is chosen.
            const float score = missing * (1 + state.foes[f].power);
            if (missing > 0 && (!best || score > best->score)) best = Aimed{score, 0, f};
        }
        if (best) return AutoChoice{option.action, state.foes[best->target].label};
    }
    return std::nullopt;
}

// The foe where a strike of `option` takes off the largest part of the hp left.
std::optional<Aimed> BestStrike(const AutoBattleState& state, std::size_t o) {
    const AutoOption& option = state.options[o];
    // An option without damage has an empty worthOn and offers no strike.
    if (option.worthOn.size() != state.foes.size()) return std::nullopt;
    std::optional<Aimed> best;
    for (std::size_t f = 0; f < state.foes.size(); ++f) {
        // The part of its hp a strike takes (what is dealt beyond that is wasted), weighed by
        // what the foe would deal if left standing.
        const float hp = std::max(state.foes[f].hp, 1.0f);
        // A strike worth 80 on a foe with 50 hp and power 1 scores 1 * 2 = 2. A strike worth 100
        // on one with 200 hp and power 2 scores 0.5 * 3 = 1.5, so the first foe is taken. Treating
        // hp as at least 1 keeps the division defined.
        const float score =
            std::min(option.worthOn[f], hp) / hp * (1 + std::max(state.foes[f].power, 0.0f));
        if (option.worthOn[f] > 0 && (!best || score > best->score)) best = Aimed{score, o, f};
    }
    return best;
}

}  // namespace

// Tries heal, sure kill, support and strongest strike in that order. Each helper returns nothing
// when it has no use for the turn, and the first answer wins, so moving a call changes the
// priorities.
AutoChoice ChooseSmartAction(const AutoBattleState& state) {
    // The helpers read allies[state.self] without checking it, so this test has to come first.
    if (state.allies.empty() || state.self >= state.allies.size())
        return {CharacterEntity::ACTION_ATTACK, kNoTarget};
    if (auto heal = Heal(state)) return *heal;
    if (auto finish = Finish(state)) return *finish;
    if (auto support = Support(state)) return *support;
    // The ready skill that deals the most, when it deals more than the attack.
    std::optional<Aimed> best;
    float bestWorth = 0;
    for (std::size_t o = 0; o < state.options.size(); ++o) {
        const std::optional<Aimed> strike = BestStrike(state, o);
        if (!strike) continue;
        // BestStrike picks the foe by its weighted score, but options are compared with each other
        // by plain worth on that foe.
        const float worth = state.options[o].worthOn[strike->target];
        const bool isAttack = state.options[o].action == CharacterEntity::ACTION_ATTACK;
        // Equal worth goes to the attack, wherever it stands in the options, so a skill is not
        // spent for no gain.
        if (!best || worth > bestWorth || (worth == bestWorth && isAttack)) {
            best = strike;
            bestWorth = worth;
        }
    }
    if (best) {
        const AutoOption& option = state.options[best->option];
        return {option.action, FoeAim(option, state, best->target)};
    }
    // Nothing deals damage by estimate, so the turn falls back to attacking the first foe, or no
    // target when there are none.
    if (state.foes.empty()) return {CharacterEntity::ACTION_ATTACK, kNoTarget};
    return {CharacterEntity::ACTION_ATTACK, state.foes.front().label};
}

// --- reading the battle ---

namespace {

AutoCharacter ReadCharacter(const CharacterEntity& character, const IAutoBattleQuery& query) {
    AutoCharacter out;
    out.label = CharacterLabel(&character);
    out.hp = character.Hp();
    // Kept at 1 or more, even for a character whose MaxHp is 0.
    out.maxHp = static_cast<float>(std::max(1, character.MaxHp()));
    for (const auto& [id, buff] : character.Buffs()) out.buffIds.push_back(id);
    const data::CalculationAttributes totals = character.GetTotalAttributes();
    out.power = totals.pAtk + totals.mAtk;
    out.threat = query.Threat(character);
    out.stunned = query.IsStunned(character);
    return out;
}

// The midpoint of the plain range: 10 to 21 gives 15.5.
float Middle(const HitRange& range) {
    return 0.5f * static_cast<float>(range.plainMin + range.plainMax);
}

// Worth and sure damage of the option aimed at each foe, from the strikes the preview plans.
void ReadDamage(const CharacterEntity& actor, AutoOption& option,
                const std::vector<CharacterEntity*>& foes, const data::Skill* skill, int level,
                const IAutoBattleQuery& query) {
    const data::GameDatabase* database = data::GameDatabase::Current();
    const float minVary = database != nullptr ? database->minAtkVaryRate : 0.0f;
    const float maxVary = database != nullptr ? database->maxAtkVaryRate : 0.0f;
    const std::size_t n = foes.size();
    // Without foes both lists stay empty, so the option counts as dealing no damage.
    if (n == 0) return;
    const data::CalculationAttributes totals = actor.GetTotalAttributes();
    struct Entry {
        Strike strike;
        bool selected = true;
        int random = 0;
    };
    std::vector<Entry> entries;
    // A null skill means the normal attack: one strike on the selected target at full rates with
    // no fixed damage. The level is not used then.
    if (skill == nullptr) {
        entries.push_back({StrikeFrom(totals, 1, 1, 0), true, 0});
    } else {
        for (const data::SkillAttack& attack : skill->attacks) {
            const data::SkillAttackDamage& d = attack.attackDamage;
            // A strike counts as hitting the selected target only if the skill can be aimed at a
            // foe. For Self and Ally skills only the random strikes remain.
            entries.push_back(
                {StrikeFrom(totals, d.GetPAtkDamageRate(level), d.GetMAtkDamageRate(level),
                            data::TruncateToInt(d.GetFixDamage(level))),
                 StrikesSelectedTarget(attack.attackScope) &&
                     option.scope != data::SkillUsageScope::Self &&
                     option.scope != data::SkillUsageScope::Ally,
                 RandomStrikeCount(attack.attackScope, n)});
        }
    }
    if (entries.empty()) return;
    // hit[e][f]: what entry e's strike deals foe f (middle and least), elements counted.
    std::vector<std::vector<float>> middle(entries.size()), least(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e) {
        for (CharacterEntity* foe : foes) {
            const HitRange range =
                HitDamageRange(entries[e].strike, foe->GetTotalAttributes(), minVary, maxVary);
            const float advantage = query.ElementAdvantage(actor, *foe);
            middle[e].push_back(Middle(range) * advantage);
            least[e].push_back(static_cast<float>(range.plainMin) * advantage);
        }
    }
    option.worthOn.assign(n, 0);
    option.sureOn.assign(n, 0);
    for (std::size_t t = 0; t < n; ++t) {
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const Entry& entry = entries[e];
            // The chance of each foe being struck at random, capped at 1: 2 strikes among 4 foes
            // give 0.5, and 5 among 3 give 1.
            const float share =
                std::min(1.0f, static_cast<float>(entry.random) / static_cast<float>(n));
            if (entry.selected) {
                option.worthOn[t] += middle[e][t];
                option.sureOn[t] += least[e][t];
            }
            // Adds the expected damage over all foes. With a share of 0.5 and four foes at 20 each
            // that is 40, the same for every aim, so random strikes raise all targets of the
            // option alike.
            for (std::size_t f = 0; f < n; ++f) option.worthOn[t] += share * middle[e][f];
            // Random strikes are sure only when there are at least as many as foes. Two among
            // three foes add worth but no sure damage.
            if (static_cast<std::size_t>(entry.random) >= n) option.sureOn[t] += least[e][t];
        }
    }
    // Lists of zeros are dropped, so the size checks in Finish and BestStrike pass over this
    // option.
    if (!option.Damages()) {
        option.worthOn.clear();
        option.sureOn.clear();
    }
}

void ReadBuffs(const CharacterEntity& actor, AutoOption& option, const data::Skill& skill,
               int level) {
    // Heals are worked out from the attributes of the actor's item, whereas strikes use the
    // actor's total attributes. An actor without an item keeps the default ones.
    data::CalculationAttributes own;
    if (actor.Item() != nullptr)
        own = actor.Item()->Attributes().value_or(data::CalculationAttributes{});
    for (std::size_t i = 0; i < skill.buffs.size(); ++i) {
        const data::SkillBuff& entry = skill.buffs[i];
        // A buff that can never land is nothing to cast for.
        if (entry.GetApplyChance(level) <= 0) continue;
        AutoBuff buff;
        // The index is the place in skill.buffs, and entries skipped above still count. If entry 0
        // can never land, the next one still gets the suffix "_1".
        buff.id = skill.Id() + "_" + std::to_string(i);
        buff.nerf = entry.type == data::BuffType::Nerf;
        const float heal =
            entry.GetPAtkHealRate(level) * own.pAtk + entry.GetMAtkHealRate(level) * own.mAtk;
        // A negative result is stored as 0, so it does not make the option a heal.
        buff.heal = heal > 0 ? heal : 0;
        const int scope = static_cast<int>(entry.buffScope);
        // The flags are read from the scope's number, and the ranges overlap on purpose of the
        // tests below: 0 sets self alone, 3 sets target and others, 7 only others, 12 only foes,
        // and 15 both others and foes. Renumbering the enum would change who a buff is thought to
        // reach.
        buff.self = scope == 0;
        buff.target = scope >= 1 && scope <= 4;
        buff.others = (scope >= 2 && scope <= 9) || scope == 15;
        buff.foes = scope >= 10;
        option.buffs.push_back(std::move(buff));
    }
}

}  // namespace

AutoBattleState ReadAutoBattleState(const CharacterEntity& actor, const IAutoBattleQuery& query) {
    AutoBattleState state;
    const std::vector<CharacterEntity*> allies = GamePlayManager::GetAllies(&actor);
    const std::vector<CharacterEntity*> foes = GamePlayManager::GetFoes(&actor);
    for (std::size_t i = 0; i < allies.size(); ++i) {
        if (allies[i] == &actor) state.self = i;
        state.allies.push_back(ReadCharacter(*allies[i], query));
    }
    // An actor missing from its own allies list is appended, so self is always a valid index for
    // the choice.
    if (std::find(allies.begin(), allies.end(), &actor) == allies.end()) {
        state.self = state.allies.size();
        state.allies.push_back(ReadCharacter(actor, query));
    }
    for (CharacterEntity* foe : foes) state.foes.push_back(ReadCharacter(*foe, query));

    // The attack must be the first option, since Finish stops at the first one that can kill.
    AutoOption attack;
    attack.action = CharacterEntity::ACTION_ATTACK;
    ReadDamage(actor, attack, foes, nullptr, 0, query);
    state.options.push_back(std::move(attack));
    for (std::size_t i = 0; i < actor.Skills().size(); ++i) {
        const auto* skill = dynamic_cast<const CharacterSkill*>(actor.Skills()[i].get());
        const data::Skill* casted = skill != nullptr ? skill->CastedSkill() : nullptr;
        if (casted == nullptr || !skill->IsReady()) continue;
        AutoOption option;
        // The action is the skill's slot in actor.Skills(), not its place in options. If slots 0
        // and 1 are not ready, slot 2 becomes options[1] but keeps action 2.
        option.action = static_cast<int>(i);
        // Set before ReadDamage, which reads the scope to decide whether a strike can hit the
        // selected foe.
        option.scope = casted->usageScope;
        ReadDamage(actor, option, foes, casted, skill->Level(), query);
        ReadBuffs(actor, option, *casted, skill->Level());
        state.options.push_back(std::move(option));
    }
    return state;
}

float TacticsAutoBattleQuery::Threat(const CharacterEntity& character) const {
    return ThreatOf(character);
}

float TacticsAutoBattleQuery::ElementAdvantage(const CharacterEntity& attacker,
                                               const CharacterEntity& defender) const {
    // Only the damage rate is used, and ReadDamage multiplies the hit range by it.
    return ElementRatesBetween(&attacker, defender).damageRate;
}

bool TacticsAutoBattleQuery::IsStunned(const CharacterEntity& character) const {
    return character.IsStunned();
}

}  // namespace vantorra::battle
