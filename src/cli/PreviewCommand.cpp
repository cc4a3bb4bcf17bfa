// `vantorra preview`: what a content maker needs to see of one definition without playing to it:
//   vantorra preview --item AERIN --level 20 --evolve 1    totals, power, skills and prices
//   vantorra preview --stage STAGE_2_3                     waves, foes and their power, rewards
// --screenshot FILE.png draws an item's card, detail and battle figure (PreviewPicture.cpp).
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ContentPaths.h"
#include "cli/PreviewPicture.h"
#include "cli/ScratchPlace.h"
#include "data/BaseActorItem.h"
#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/ItemTier.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "data/loader/ContentLoader.h"
#include "player/ItemPower.h"
#include "player/PlayerItem.h"

namespace vantorra::cli {

namespace {
// The parser writes into these fields and Preview reads them after parsing, so an untouched field
// keeps the default given here. An empty string stands for an option that was not passed; the
// checks in Preview depend on that.
struct PreviewOptions {
    std::string item;
    std::string stage;
    int level = 1;
    int evolve = 0;
    std::string screenshot;
    std::string content;
    // Not an option of the command: AddPreviewCommand sets it, and it goes with --content into the
    // search for the content directory.
    std::string executable;
};

// Six significant digits with trailing zeros dropped, so 480 prints as "480" and 0.5 as "0.5". The
// rounding also hides float noise after a rate is multiplied by 100. From a million up it turns to
// exponent form: 1234567 gives "1.23457e+06".
std::string Number(float value) { return fmt::format("{:g}", value); }

// The non-zero fields, "hp 480, pAtk 34, ..." (rates as percentages, chances too).
std::string AttributeLine(const data::CalculationAttributes& a) {
    std::string line;
    // Appends to the captured line, so the order of the calls below is the order of the output.
    // With hp 480, pAtk 34, hpRate 0.1 and the rest zero the result is "hp 480, pAtk 34, hpRate
    // 10%".
    auto add = [&line](const char* name, float value, bool percent) {
        if (value == 0) return;
        if (!line.empty()) line += ", ";
        line += std::string(name) + " " +
                (percent ? Number(value * 100) + "%" : Number(value));
    };
    add("hp", a.hp, false);
    add("pAtk", a.pAtk, false);
    add("pDef", a.pDef, false);
    add("mAtk", a.mAtk, false);
    add("mDef", a.mDef, false);
    add("spd", a.spd, false);
    add("eva", a.eva, false);
    add("acc", a.acc, false);
    add("hpRate", a.hpRate, true);
    add("pAtkRate", a.pAtkRate, true);
    add("pDefRate", a.pDefRate, true);
    add("mAtkRate", a.mAtkRate, true);
    add("mDefRate", a.mDefRate, true);
    add("spdRate", a.spdRate, true);
    add("evaRate", a.evaRate, true);
    add("accRate", a.accRate, true);
    add("critChance", a.critChance, true);
    // Passed with false, as is blockDamageRate below: a value of 1.5 prints as "critDamageRate
    // 1.5", not as 150%.
    add("critDamageRate", a.critDamageRate, false);
    add("blockChance", a.blockChance, true);
    add("blockDamageRate", a.blockDamageRate, false);
    // Callers put this straight after a label or a comma, so an all-zero set still needs a word.
    return line.empty() ? "none" : line;
}

// Any skill gets its id and title; the cooldown, attacks and buffs need a data::Skill, so another
// kind of BaseSkill ends after the title. Each number is asked for at the given level, which
// PreviewItem takes from the record.
void PrintSkill(std::ostream& out, const data::BaseSkill& base, int level) {
    out << "  " << base.Id() << " \"" << base.title << "\"";
    const auto* skill = dynamic_cast<const data::Skill*>(&base);
    if (skill == nullptr) {
        out << "\n";
        return;
    }
    out << ": cooldown " << skill->GetCoolDownTurns(level) << " turns\n";
    // Zero terms stay in this line, unlike in AttributeLine. Fixed 20, pAtk rate 1.2, mAtk rate 0
    // and one hit give "20 fixed + 1.2 x pAtk + 0 x mAtk, 1 hit".
    for (const data::SkillAttack& attack : skill->attacks) {
        const data::SkillAttackDamage& d = attack.attackDamage;
        out << "    attack: " << Number(d.GetFixDamage(level)) << " fixed + "
            << Number(d.GetPAtkDamageRate(level)) << " x pAtk + " << Number(d.GetMAtkDamageRate(level))
            << " x mAtk, " << d.hitCount << (d.hitCount == 1 ? " hit\n" : " hits\n");
    }
    for (const data::SkillBuff& buff : skill->buffs) {
        // Any type other than Nerf is labelled a buff. The chance is a fraction: 0.5 prints as
        // 50%.
        out << "    " << (buff.type == data::BuffType::Nerf ? "nerf" : "buff") << ": "
            << Number(buff.GetApplyChance(level) * 100) << "% for " << buff.GetApplyTurns(level)
            << " turns, " << AttributeLine(buff.GetAttributes(level));
        if (buff.GetPAtkHealRate(level) != 0)
            out << ", heal " << Number(buff.GetPAtkHealRate(level)) << " x pAtk";
        if (buff.GetMAtkHealRate(level) != 0)
            out << ", heal " << Number(buff.GetMAtkHealRate(level)) << " x mAtk";
        if (buff.isStun) out << ", stuns";
        // A negative count means all of them and zero prints nothing: -1 gives "clears all buffs",
        // 1 "clears 1 buff", 2 "clears 2 buffs". The nerf count below reads the same way.
        if (buff.clearBuffs != 0)
            out << ", clears " << (buff.clearBuffs < 0 ? "all" : std::to_string(buff.clearBuffs))
                << (buff.clearBuffs == 1 ? " buff" : " buffs");
        if (buff.clearNerfs != 0)
            out << ", clears " << (buff.clearNerfs < 0 ? "all" : std::to_string(buff.clearNerfs))
                << (buff.clearNerfs == 1 ? " nerf" : " nerfs");
        if (buff.threat != 0) out << ", taunts (threat +" << Number(buff.threat) << ")";
        out << "\n";
    }
}

// The definition `evolve` steps on from `id`, or nullptr with the reason.
const data::BaseItem* Evolved(const data::GameDatabase& db, const std::string& id, int evolve,
                              std::string& error) {
    // Find returns a pointer to the stored entry, which is itself a pointer, so both levels are
    // tested before use.
    const data::BaseItem* const* found = db.Items().Find(id);
    if (found == nullptr || *found == nullptr) {
        error = "There is no item \"" + id + "\" in the content pack";
        return nullptr;
    }
    const data::BaseItem* item = *found;
    // Evolution is asked of a record, not of a definition, so each step builds a level 1 record
    // just to get the next definition. Only the definition pointer is carried on. With evolve 0
    // the loop does not run and the item itself is returned.
    for (int step = 0; step < evolve; ++step) {
        const auto record = player::PlayerItem::CreateActorItemWithLevel(*item, 1);
        const data::BaseItem* next = record->EvolveItem();
        if (next == nullptr) {
            // The message names the item where the chain stopped. For A to B to C and evolve 3,
            // step is 2 at C: "C does not evolve (it is 2 evolutions from A)". When the first step
            // fails, the part in brackets is left out.
            error = item->Id() + " does not evolve" +
                    (step == 0 ? std::string() : " (it is " + std::to_string(step) +
                                                      " evolutions from " + id + ")");
            return nullptr;
        }
        item = next;
    }
    return item;
}

int PreviewItem(const data::GameDatabase& db, const PreviewOptions& options) {
    std::string error;
    // Evolving comes first, so --level applies to the evolved item and is measured against that
    // item's top level.
    const data::BaseItem* item = Evolved(db, options.item, options.evolve, error);
    if (item == nullptr) {
        std::cerr << error << "\n";
        return kExitUsage;
    }
    const auto record = player::PlayerItem::CreateActorItemWithLevel(*item, options.level);
    // The text is collected rather than printed at once because DrawItemPreview takes the same
    // text for the picture.
    std::ostringstream out;
    out << item->Id() << " \"" << item->title << "\": " << item->Type();
    if (record->Tier() != nullptr) out << ", tier " << record->Tier()->Id();
    out << ", level " << record->Level() << " of " << record->MaxLevel() << "\n";
    if (options.level > record->MaxLevel())
        out << "(level " << options.level << " is past the top level; shown at the top)\n";
    // Both lines are left out for an item that yields no attributes.
    if (const auto attributes = record->Attributes()) {
        // Only a character's attributes go through ApplyRates; other items show theirs as they
        // stand, so an equipment's rates still appear as percentages.
        const data::CalculationAttributes totals =
            record->CharacterData() != nullptr ? attributes->ApplyRates() : *attributes;
        out << "Attributes: " << AttributeLine(totals) << "\n";
        out << "Power: " << player::ItemPower(*record) << "\n";
    }
    if (const data::CharacterItem* character = record->CharacterData()) {
        if (!character->element.empty())
            out << "Element: " << db.elements.Title(character->element) << "\n";
        out << "Skills (at level " << record->Level() << "):\n";
        if (character->skills.empty()) out << "  none\n";
        for (const data::BaseSkill* skill : character->skills) {
            // Null entries in the skill list are passed over without a line.
            if (skill != nullptr) PrintSkill(out, *skill, record->Level());
        }
    }
    if (const data::EquipmentItem* equipment = record->EquipmentData()) {
        std::string positions;
        for (const auto& position : equipment->equippablePositions)
            positions += (positions.empty() ? "" : ", ") + position;
        out << "Worn at: " << (positions.empty() ? "nowhere" : positions) << "\n";
    }
    out << "Sell price: " << record->SellPrice() << " " << db.softCurrency.id << "\n";
    out << "Level-up price: " << record->LevelUpPrice() << " " << db.softCurrency.id
        << " (at this level)\n";
    out << "Reward exp as material: " << record->RewardExp() << "\n";
    // The line appears only when there is a next form; the price comes first, then each material
    // as ", count x id".
    if (const data::BaseItem* next = record->EvolveItem()) {
        out << "Evolves into " << next->Id() << " for " << record->EvolvePrice() << " "
            << db.softCurrency.id;
        const auto& materials = record->EvolveMaterials();
        for (const std::string& material : materials.Keys())
            out << ", " << materials.Get(material) << " x " << material;
        out << "\n";
    }
    // Printed before the drawing starts, so a failed picture still leaves the full text on
    // standard output.
    std::cout << out.str();
    if (!options.screenshot.empty()) {
        // DrawItemPreview reports through its return value: an empty string is success, anything
        // else is the reason for the failure.
        if (const std::string failure = DrawItemPreview(db, record, out.str(), options.screenshot);
            !failure.empty()) {
            std::cerr << "Screenshot " << options.screenshot << " failed: " << failure << "\n";
            return 1;
        }
        std::cout << "Picture: " << options.screenshot << "\n";
    }
    return 0;
}

// Lists one group of foes, for a fixed wave or a random group, and sums their power. A slot
// without a character is shown as empty and adds nothing to the total.
void PrintFoes(std::ostream& out, const std::vector<data::StageFoe>& foes) {
    int power = 0;
    for (const data::StageFoe& foe : foes) {
        if (foe.character == nullptr) {
            out << "    (empty slot)\n";
            continue;
        }
        const auto record = player::PlayerItem::CreateActorItemWithLevel(*foe.character, foe.level);
        const int one = player::ItemPower(*record);
        power += one;
        out << "    " << foe.character->Id() << " \"" << foe.character->title << "\" level "
            << record->Level() << ", power " << one;
        if (foe.row != data::BattleRow::None) out << ", " << data::BattleRowName(foe.row) << " row";
        if (!foe.character->element.empty()) out << ", element " << foe.character->element;
        out << "\n";
    }
    out << "    total power: " << power << "\n";
}

// Uses only the stage id from the options; level and evolve have no effect here. No picture is
// drawn from this text, so it goes straight to standard output.
int PreviewStage(const data::GameDatabase& db, const PreviewOptions& options) {
    const data::BaseStage* const* found = db.Stages().Find(options.stage);
    if (found == nullptr || *found == nullptr) {
        std::cerr << "There is no stage \"" << options.stage << "\" in the content pack\n";
        return kExitUsage;
    }
    const data::BaseStage& stage = **found;
    std::ostream& out = std::cout;
    out << stage.Id() << " " << stage.stageNumber << " \"" << stage.title << "\", "
        << stage.requireStamina << " " << db.stageStamina.id << "\n";
    // A stage of another kind has no waves to show but still gets its rewards, drops and unlocks
    // below.
    if (const auto* waves = dynamic_cast<const data::Stage*>(&stage)) {
        int sumWeight = 0;
        // A negative weight counts as zero, here and in the share below, so the shares stay
        // between 0 and 100. Weights 3, 1 and -2 sum to 4 and print as 75%, 25% and 0%.
        for (const auto& group : waves->randomFoes) sumWeight += std::max(0, group.randomWeight);
        for (size_t i = 0; i < waves->waves.size(); ++i) {
            const data::StageWave& wave = waves->waves[i];
            out << "Wave " << i + 1;
            // A wave with no foes of its own counts as random even when its flag is off. The
            // groups are listed once after the waves, since they belong to the stage and not to
            // one wave.
            if (wave.useRandomFoes || wave.foes.empty()) {
                out << ": one of the random groups\n";
                continue;
            }
            out << ":\n";
            PrintFoes(out, wave.foes);
        }
        for (size_t i = 0; i < waves->randomFoes.size(); ++i) {
            const data::StageRandomFoe& group = waves->randomFoes[i];
            // Multiplying by 100.0f first makes the division a float one; in integers 3 / 4 would
            // be 0. The test on the sum avoids dividing by zero when no group has a positive
            // weight.
            out << "Random group " << i + 1 << " ("
                << (sumWeight > 0 ? Number(100.0f * std::max(0, group.randomWeight) / sumWeight)
                                  : std::string("0"))
                << "% of draws):\n";
            PrintFoes(out, group.foes);
        }
    }
    out << "Rewards: " << stage.randomSoftCurrencyMinAmount << " to "
        << stage.randomSoftCurrencyMaxAmount << " " << db.softCurrency.id << ", "
        << stage.rewardPlayerExp << " player exp, " << stage.rewardCharacterExp
        << " character exp shared by the team\n";
    out << "Drops:" << (stage.rewardItems.empty() ? " none" : "") << "\n";
    for (const data::ItemDrop& drop : stage.rewardItems) {
        if (drop.item == nullptr) continue;
        out << "  " << drop.amount << " x " << drop.item->Id() << " \"" << drop.item->title
            << "\": " << Number(drop.randomRate * 100) << "%\n";
    }
    std::string unlocks;
    for (const data::BaseStage* next : stage.unlockStages)
        if (next != nullptr) unlocks += (unlocks.empty() ? "" : ", ") + next->Id();
    out << "Opens: " << (unlocks.empty() ? "nothing" : unlocks) << "\n";
    return 0;
}

// Checks the options before any content is loaded, so a mistyped command ends at once. The result
// is the exit code: 2 for options that do not fit together, 1 when the pack or the scratch place
// fails, otherwise whatever the chosen preview returns.
int Preview(const PreviewOptions& options) {
    // Equal means both are missing or both are given; past this point exactly one is set, which
    // the choice between the two previews below relies on.
    if (options.item.empty() == options.stage.empty()) {
        std::cerr << "preview needs --item ID or --stage ID (one of them)\n";
        return 2;
    }
    // There is no upper limit here because the top level depends on the item; PreviewItem adds a
    // note when the level is past it.
    if (options.level < 1 || options.evolve < 0) {
        std::cerr << "--level must be 1 or more and --evolve 0 or more\n";
        return 2;
    }
    if (!options.stage.empty() && !options.screenshot.empty()) {
        std::cerr << "--screenshot draws an item; a stage is previewed as text\n";
        return 2;
    }
    const auto directory = ContentDirectoryOrDefault(options.content, options.executable);
    data::loader::ContentLoadResult content = data::loader::LoadContentPack(directory);
    if (!content.Ok()) {
        std::cerr << "The content pack " << directory.string() << " cannot be loaded:\n";
        // Every load error is printed, so a content maker can mend several in one go.
        for (const auto& message : content.errors) std::cerr << "  " << message.ToString() << "\n";
        return 1;
    }
    // The picture builds the battle's figures, which read settings; none of it is the player's.
    std::string error;
    // Held in a local until the function returns, so it outlasts the drawing. It is made before
    // the current database is set, so a failure here leaves nothing to undo.
    const std::unique_ptr<ScratchPlace> place = ScratchPlace::Make("vantorra-preview", error);
    if (place == nullptr) {
        std::cerr << "preview: " << error << "\n";
        return 1;
    }
    std::shared_ptr<data::GameDatabase> db = std::move(content.database);
    // SetCurrent gets a raw pointer while db keeps the ownership. It is reset to null after the
    // preview, before db is released on return, so that no dangling pointer stays behind.
    data::GameDatabase::SetCurrent(db.get());
    const int code = options.item.empty() ? PreviewStage(*db, options) : PreviewItem(*db, options);
    data::GameDatabase::SetCurrent(nullptr);
    return code;
}
}  // namespace

Command AddPreviewCommand(CLI::App& app, const std::string& executable) {
    Command command;
    command.app = app.add_subcommand("preview", "Show an item or a stage of the content pack");
    // Shared because add_option keeps references to these fields and writes them during parsing,
    // after this function has returned. The copy of the pointer in the run lambda keeps them alive
    // until then and through the run itself.
    auto options = std::make_shared<PreviewOptions>();
    options->executable = executable;
    command.app->add_option("--item", options->item, "The item to show")->type_name("ID");
    command.app->add_option("--stage", options->stage, "The stage to show")->type_name("ID");
    command.app->add_option("--level", options->level, "The item's level (1)")->type_name("N");
    command.app->add_option("--evolve", options->evolve, "Evolve the item K times first (0)")
        ->type_name("K");
    command.app
        ->add_option("--screenshot", options->screenshot,
                     "Draw the item's card, detail and battle figure into a PNG")
        ->type_name("FILE.png");
    command.app->add_option("--content", options->content, "Content pack directory")
        ->type_name("DIR");
    // Only stored here; it must be called after parsing, or Preview would see just the defaults.
    command.run = [options] { return Preview(*options); };
    return command;
}

}  // namespace vantorra::cli
