// The pack variants of `vantorra balance --without`; see PackVariant.h.
#include "cli/balance/PackVariant.h"

#include <set>

#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/Skill.h"
#include "data/Stage.h"

namespace vantorra::cli::balance {

// The order must follow the enumerators of Without, since ParseWithout turns an index in this list
// straight into the enum value. The vector is built on the first call and shared by later ones.
const std::vector<const char*>& WithoutNames() {
    static const std::vector<const char*> names = {"crits", "blocks", "evasion",
                                                   "buffs", "heals",  "skills"};
    return names;
}

// Compares the whole text, case included. For example "evasion" stands at index 2 and so becomes
// Without::Evasion, while "Evasion" or an empty name gives nullopt. A new enumerator needs its
// name at the same index.
std::optional<Without> ParseWithout(std::string_view name) {
    const std::vector<const char*>& names = WithoutNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return static_cast<Without>(i);
    return std::nullopt;
}

namespace {

// The database made every definition as a changeable object and hands out const pointers so
// that nothing changes them by accident; a variant is the one place that does on purpose.
template <class T>
T& Editable(const T& definition) {
    return const_cast<T&>(definition);
}

// Collects by definition pointer, so a character fielded by many stages is held once. A null
// character may land in the set; it does no harm because Heroes tests for null before looking
// here.
std::set<const data::CharacterItem*> Foes(const data::GameDatabase& database) {
    std::set<const data::CharacterItem*> foes;
    for (const auto& [id, base] : database.Stages()) {
        const auto* stage = dynamic_cast<const data::Stage*>(base);
        // Only data::Stage has the waves and random groups read below; stages of another type add
        // no foes.
        if (stage == nullptr) continue;
        for (const data::StageWave& wave : stage->waves)
            for (const data::StageFoe& foe : wave.foes) foes.insert(foe.character);
        // One appearance in a random group is enough to count as a foe, whether or not that group
        // gets picked in a battle.
        for (const data::StageRandomFoe& group : stage->randomFoes)
            for (const data::StageFoe& foe : group.foes) foes.insert(foe.character);
    }
    return foes;
}

// Whatever character is left after removing the foes is a hero, so a playable character that one
// stage fields as a foe is not. The pointers lead to the database's own definitions, and edits
// through them change the loaded pack.
std::vector<data::CharacterItem*> Heroes(const data::GameDatabase& database) {
    const std::set<const data::CharacterItem*> foes = Foes(database);
    std::vector<data::CharacterItem*> heroes;
    for (const auto& [id, item] : database.Items()) {
        const auto* character = dynamic_cast<const data::CharacterItem*>(item);
        if (character != nullptr && foes.count(character) == 0)
            heroes.push_back(&Editable(*character));
    }
    return heroes;
}

// Lists each skill once, in the order first met, even when several heroes carry it. The skills
// come from the heroes' lists, so once Without::Skills has emptied those, this returns nothing.
std::vector<data::Skill*> HeroSkills(const data::GameDatabase& database) {
    std::set<const data::Skill*> seen;
    std::vector<data::Skill*> skills;
    for (data::CharacterItem* hero : Heroes(database)) {
        for (const data::BaseSkill* base : hero->skills) {
            const auto* skill = dynamic_cast<const data::Skill*>(base);
            if (skill != nullptr && seen.insert(skill).second) skills.push_back(&Editable(*skill));
        }
    }
    return skills;
}

// Every set of flat attributes and rates in the pack: the base every character gets, the
// equipment's extras and every buff's change.
template <class F>
void EachCalculation(data::GameDatabase& database, F&& change) {
    change(database.characterBaseAttributes);
    for (const auto& [id, item] : database.Items()) {
        if (const auto* equipment = dynamic_cast<const data::EquipmentItem*>(item))
            change(Editable(*equipment).extraAttributes);
    }
    // These are all the skills in the pack, foes' included, unlike HeroSkills.
    for (const data::Skill* skill : database.skills) {
        if (skill == nullptr) continue;
        for (data::SkillBuff& buff : Editable(*skill).buffs) {
            change(buff.attributes);
            // The growth per level has to change with the base value, or a skill above its first
            // level would bring the stat back.
            change(buff.attributesIncreaseEachLevel);
        }
    }
}

}  // namespace

// The old values are not kept, so getting the plain pack back means loading it again. Crits,
// Blocks and Evasion reach everyone; the other three start from Heroes.
void ApplyWithout(data::GameDatabase& database, Without without) {
    switch (without) {
        case Without::Crits:
            EachCalculation(database, [](data::CalculationAttributes& a) { a.critChance = 0; });
            break;
        case Without::Blocks:
            EachCalculation(database, [](data::CalculationAttributes& a) { a.blockChance = 0; });
            break;
        case Without::Evasion:
            // No evasion at all: every strike of an attacker with accuracy hits.
            EachCalculation(database, [](data::CalculationAttributes& a) {
                // Evasion comes as a flat amount and as a rate, and both must go.
                a.eva = 0;
                a.evaRate = 0;
            });
            // EachCalculation does not reach the items' own attributes, so their evasion is reset
            // here, for characters and other actor items alike.
            for (const auto& [id, item] : database.Items()) {
                if (const auto* actor = dynamic_cast<const data::BaseActorItem*>(item))
                    Editable(*actor).attributes.eva = data::Int32Attribute{};
            }
            break;
        case Without::Buffs:
            for (data::Skill* skill : HeroSkills(database)) {
                for (data::SkillBuff& buff : skill->buffs) {
                    // Other buff types keep their stats. A matching buff stays in the skill and
                    // loses only its attribute changes, so its heal rates still work.
                    if (buff.type != data::BuffType::Buff) continue;
                    buff.attributes = {};
                    buff.attributesIncreaseEachLevel = {};
                }
            }
            break;
        case Without::Heals:
            for (data::Skill* skill : HeroSkills(database)) {
                for (data::SkillBuff& buff : skill->buffs) {
                    // Poisons (negative rates) stay: they are damage.
                    if (buff.pAtkHealRate > 0) buff.pAtkHealRate = 0;
                    // Base and growth are tested apart: a positive base with a negative growth
                    // loses the base and keeps the growth.
                    if (buff.pAtkHealRateIncreaseEachLevel > 0) buff.pAtkHealRateIncreaseEachLevel = 0;
                    if (buff.mAtkHealRate > 0) buff.mAtkHealRate = 0;
                    if (buff.mAtkHealRateIncreaseEachLevel > 0) buff.mAtkHealRateIncreaseEachLevel = 0;
                }
            }
            break;
        case Without::Skills:
            // Empties the heroes' lists and leaves the skill definitions alone, so a foe that
            // shares a skill keeps it in full.
            for (data::CharacterItem* hero : Heroes(database)) hero->skills.clear();
            break;
    }
}

}  // namespace vantorra::cli::balance
