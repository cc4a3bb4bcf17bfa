// Reading environments, stages, loot boxes and packages (the "environments", "stages",
// "lootBoxes" and "packages" sections).
#include "data/loader/PackBuilder.h"

#include <algorithm>

namespace vantorra::data::loader {

namespace {

const char* const kPrice = "a price cannot be negative";
const char* const kReward = "a reward cannot be negative";

const EnumNames<LootBoxRequirementType> kRequirementTypes = {
    {"RequireSoftCurrency", LootBoxRequirementType::RequireSoftCurrency},
    {"RequireHardCurrency", LootBoxRequirementType::RequireHardCurrency},
};

// Weights below 0 are read as 0 by the picker; say so, since the author surely meant something.
void ReadWeight(ObjectReader& reader, int& weight) {
    // The weight is reported but left negative, so later code must test for a weight above 0 and
    // not for one other than 0. A weight that could not be read is not looked at here.
    if (reader.Int("randomWeight", weight) && weight < 0) {
        reader.Field("randomWeight")
            .Warning("negative weight " + std::to_string(weight) +
                     " is treated as 0 (never picked)");
    }
}

const EnumNames<StarGoalKind> kStarGoalKinds = {
    {"Win", StarGoalKind::Win},
    {"LoseNoHero", StarGoalKind::LoseNoHero},
    {"WithinTurns", StarGoalKind::WithinTurns},
    {"WithRole", StarGoalKind::WithRole},
};

}  // namespace

// Adds the goals that were read without a fault. `ok` gathers the result over several fields, and
// the reading goes on after a failure so that one run reports as many mistakes as it can.
void PackBuilder::ReadStarGoals(const Node& list, std::vector<StarGoal>& goals) {
    for (const Node& entry : list.Entries()) {
        ObjectReader reader(entry);
        if (!reader.Valid()) continue;
        StarGoal goal;
        bool ok = reader.Required("goal") && reader.Enum("goal", goal.kind, kStarGoalKinds);
        if (goal.kind == StarGoalKind::WithinTurns) {
            // `ok` stands last in the condition on purpose: put first, an earlier failure would
            // stop the evaluation and the turns would go unchecked.
            ok = reader.Required("turns") &&
                 reader.Int("turns", goal.turns, 1, INT_MAX, "a battle lasts at least 1 turn") &&
                 ok;
        } else {
            reader.Skip("turns");
        }
        if (goal.kind == StarGoalKind::WithRole) {
            // A role is asked for only by this kind of goal, and like the turns it is read even if
            // the goal has already failed.
            ok = reader.RequiredText("role", goal.role, kMaxTitleCharacters) && ok;
        } else {
            reader.Skip("role");
        }
        ReadCurrencyAmounts(reader.Field("rewardCurrencies"), goal.rewardCurrencies);
        // Dropped only now, after the rewards have been read, so mistakes in them are reported as
        // well.
        if (!ok) continue;
        // The met goals of a cleared stage are kept as bits, one per goal.
        if (goals.size() == static_cast<size_t>(kMaxStarGoals)) {
            // Only goals that are kept take up room, as broken ones were dropped above. Each goal
            // beyond the limit gets its own error, because the loop goes on.
            entry.Error("a stage has at most " + std::to_string(kMaxStarGoals) + " star goals");
            continue;
        }
        goals.push_back(goal);
    }
}

void PackBuilder::ReadEnvironment(const Node& node, EnvironmentData& environment) {
    ObjectReader reader(node);
    reader.Skip("id");
    std::vector<std::string> names;
    // If the list cannot be read, the environment keeps the objects it had, which may be none.
    if (reader.TextList("environmentObjects", names)) {
        for (std::string& name : names) environment.environmentObjects.push_back(AssetRef{name});
    }
}

// Reads one stage from top to bottom. The random foe groups must be read before the waves, because
// a wave without foes of its own is checked against them. Broken drops and unlocks are left out,
// while foe slots, groups and waves are kept even when they have errors, so their positions stay
// as written.
void PackBuilder::ReadStage(const Node& node, Stage& stage) {
    ObjectReader reader(node);
    reader.Skip("id");
    reader.TitleAndDescription(stage.title, stage.description);
    reader.Text("stageNumber", stage.stageNumber);
    reader.Text("chapter", stage.chapter);
    reader.Text("chapterTitle", stage.chapterTitle, kMaxTitleCharacters);
    reader.Icon("icon", stage.icon);
    reader.Int("requireStamina", stage.requireStamina, 0, INT_MAX, "a cost cannot be negative");
    const bool minOk = reader.Int("randomSoftCurrencyMinAmount", stage.randomSoftCurrencyMinAmount,
                                  0, INT_MAX, kReward);
    const bool maxOk = reader.Int("randomSoftCurrencyMaxAmount", stage.randomSoftCurrencyMaxAmount,
                                  0, INT_MAX, kReward);
    // One amount read well is enough to compare, with the other at its default. A minimum of 50
    // with a maximum of 20 is an error, equal amounts are fine, and a minimum given alone is
    // refused if it lies above the default maximum.
    if ((minOk || maxOk) && stage.randomSoftCurrencyMinAmount > stage.randomSoftCurrencyMaxAmount) {
        reader.Field("randomSoftCurrencyMaxAmount")
            .Error("the maximum (" + std::to_string(stage.randomSoftCurrencyMaxAmount) +
                   ") is below the minimum (" + std::to_string(stage.randomSoftCurrencyMinAmount) +
                   ")");
    }
    reader.Int("rewardPlayerExp", stage.rewardPlayerExp, 0, INT_MAX, kReward);
    reader.Int("rewardCharacterExp", stage.rewardCharacterExp, 0, INT_MAX, kReward);
    for (const Node& entry : reader.Field("rewardItems").Entries()) {
        ObjectReader dropReader(entry);
        if (!dropReader.Valid()) continue;
        ItemDrop drop;
        bool ok = dropReader.Required("item") && dropReader.Required("amount");
        drop.item = RefItem(dropReader.Field("item"));
        // The amount is read before `ok` is looked at, so a wrong amount is reported even when the
        // item is missing.
        ok = dropReader.Int("amount", drop.amount, 1, INT_MAX, "an amount is at least 1") && ok;
        dropReader.Float("randomRate", drop.randomRate, 0, 1, "a chance is between 0 and 1");
        // An item that was not found is null. Leaving such a drop out means that code using
        // rewardItems does not meet a null item from here.
        if (ok && drop.item != nullptr) stage.rewardItems.push_back(drop);
    }
    ReadCurrencyAmounts(reader.Field("rewardCurrencies"), stage.rewardCurrencies);
    ReadCurrencyAmounts(reader.Field("firstClearRewardCurrencies"),
                        stage.firstClearRewardCurrencies);
    ReadStarGoals(reader.Field("starGoals"), stage.starGoals);
    for (const Node& entry : reader.Field("unlockStages").Entries()) {
        // Each entry is itself the id of a stage. Those that are not found are left out, so the
        // list holds no null pointers.
        if (const Stage* next = RefStage(entry)) stage.unlockStages.push_back(next);
    }
    stage.environment = RefEnvironment(reader.Field("environment"));

    // A foe is {"character": hero id, "level": n}; null (or no character) leaves the slot empty.
    // Answers how many foes name a character (resolved or not: a bad name is its own error).
    auto readFoes = [this](const Node& list, std::vector<StageFoe>& foes) {
        size_t named = 0;
        for (const Node& entry : list.Entries()) {
            if (entry.value->is_null()) {
                // The empty slot is stored and not skipped, so the foes after it keep their
                // positions: [null, foe] gives two slots, with the foe in the second.
                foes.push_back(StageFoe{});
                continue;
            }
            ObjectReader foeReader(entry);
            if (!foeReader.Valid()) continue;
            StageFoe foe;
            foeReader.Enum("row", foe.row, kBattleRows);
            const Node character = foeReader.Field("character");
            // Counts what the author wrote, not what was found. A misspelled hero id therefore
            // counts as a foe, and the callers do not go on to complain that the wave is empty.
            named += character.Present() && !character.value->is_null() ? 1 : 0;
            // A written null means an empty slot, so it must not go through RefHero, which looks
            // for a hero. A missing field does go through it.
            foe.character =
                character.Present() && character.value->is_null() ? nullptr : RefHero(character);
            // The order matters: the highest level depends on the tier of the hero, so the level
            // is clamped only when it was read well and the hero was found.
            if (foeReader.Required("level") &&
                foeReader.Int("level", foe.level, 1, INT_MAX, "a foe is at least level 1") &&
                foe.character != nullptr) {
                foe.level = ClampToMaxLevel(foeReader.Field("level"), foe.level,
                                            foe.character->itemTier, "the foe");
            }
            // Added even when the hero or the level was wrong, for the same reason as the empty
            // slots.
            foes.push_back(foe);
        }
        return named;
    };

    for (const Node& entry : reader.Field("randomFoes").Entries()) {
        ObjectReader groupReader(entry);
        if (!groupReader.Valid()) continue;
        StageRandomFoe group;
        // The number of errors is noted so that the check below can tell whether reading this
        // group raised one. If it did, the message about missing foes is held back, since it would
        // only follow from the first mistake.
        const size_t errorsBefore = messages.errors.size();
        const size_t named = readFoes(groupReader.Field("foes"), group.foes);
        ReadWeight(groupReader, group.randomWeight);
        // Empty slots do not count, so a group of nothing but null entries is refused.
        if (named == 0 && messages.errors.size() == errorsBefore) {
            entry.Error("a foe group needs at least one foe");
        }
        stage.randomFoes.push_back(std::move(group));
    }

    // The battle starts by placing the first wave, so a stage needs at least one.
    const Node wavesNode = reader.Field("waves");
    // A missing list is reported at the stage and an empty one at the list itself. A value of
    // another type gets neither message and is left to Entries() below.
    if (!wavesNode.Present()) {
        node.Error(MissingField(*node.value, "waves", ": a stage needs at least one wave"));
    } else if (wavesNode.value->is_array() && wavesNode.value->empty()) {
        wavesNode.Error("a stage needs at least one wave");
    }
    for (const Node& entry : wavesNode.Entries()) {
        ObjectReader waveReader(entry);
        if (!waveReader.Valid()) continue;
        StageWave wave;
        const size_t errorsBefore = messages.errors.size();
        waveReader.Bool("useRandomFoes", wave.useRandomFoes);
        const size_t named = readFoes(waveReader.Field("foes"), wave.foes);
        // A wave with an empty list takes a random group even if useRandomFoes is false. A list of
        // one null is not empty: it holds one slot, so it uses no group and is refused below for
        // having only empty slots.
        const bool usesGroups = wave.useRandomFoes || wave.foes.empty();
        // The checks are skipped when reading the wave raised an error, so one mistake does not
        // lead to a second message.
        if (messages.errors.size() == errorsBefore) {
            if (usesGroups && stage.randomFoes.empty()) {
                entry.Error("the wave takes a random foe group but the stage has no randomFoes");
            } else if (!usesGroups && named == 0) {
                entry.Error("the wave has only empty slots");
            }
        }
        stage.waves.push_back(std::move(wave));
    }
}

// Reads the packs, then the rewards, and last the guarantee, which is checked against the rewards
// that were kept.
void PackBuilder::ReadLootBox(const Node& node, LootBox& box) {
    ObjectReader reader(node);
    reader.Skip("id");
    reader.TitleAndDescription(box.title, box.description);
    reader.Icon("icon", box.icon);
    reader.Enum("requirementType", box.requirementType, kRequirementTypes);
    RefCurrency(reader.Field("requirementCurrency"), box.requirementCurrency);
    const Node packs = reader.Field("lootboxPacks");
    for (const Node& entry : packs.Entries()) {
        ObjectReader packReader(entry);
        if (!packReader.Valid()) continue;
        LootBoxPack pack;
        packReader.Int("openAmount", pack.openAmount, 1, kMaxOpenAmount,
                       "a pack opens 1 to 100 rewards");
        packReader.Int("price", pack.price, 0, INT_MAX, kPrice);
        // A pack with a wrong amount or price is still added after its error. The check below
        // therefore speaks only when no entry was a usable object.
        box.lootboxPacks.push_back(pack);
    }
    // The message goes to the list if there is one and to the box if not. A value that is not an
    // array does not get it.
    if (box.lootboxPacks.empty() && (!packs.Present() || packs.value->is_array())) {
        (packs.Present() ? packs : node).Error("a loot box needs at least one pack to be bought");
    }
    // Each reward is {"item": id, "amount": n, "randomWeight": w}.
    const Node rewards = reader.Field("lootboxRewards");
    for (const Node& entry : rewards.Entries()) {
        ObjectReader rewardReader(entry);
        if (!rewardReader.Valid()) continue;
        LootBoxReward reward;
        bool ok = rewardReader.Required("item") && rewardReader.Required("amount");
        reward.rewardItem.item = RefItem(rewardReader.Field("item"));
        ok = rewardReader.Int("amount", reward.rewardItem.amount, 1, INT_MAX,
                              "an amount is at least 1") &&
             ok;
        ReadWeight(rewardReader, reward.randomWeight);
        // Only rewards with a found item and a valid amount are kept, and the checks that follow
        // on weights and on the guarantee see just these.
        if (ok && reward.rewardItem.item != nullptr) box.lootboxRewards.push_back(reward);
    }
    // Looks at the list as written, not at the rewards kept. A list whose entries were all refused
    // does not get this message on top.
    if (rewards.Present() ? (rewards.value->is_array() && rewards.value->empty()) : true) {
        (rewards.Present() ? rewards : node).Error("a loot box needs at least one reward");
    }
    // With nothing weighed the draw would hand out whichever reward is listed last, a chance no
    // author states and no player is shown. A box of one reward gives it whatever it weighs.
    if (box.lootboxRewards.size() > 1 &&
        std::none_of(box.lootboxRewards.begin(), box.lootboxRewards.end(),
                     [](const LootBoxReward& reward) { return reward.randomWeight > 0; })) {
        // Weights of 0 and -5 lead here, while 0 and 3 do not, as the second reward can be drawn.
        rewards.Error(
            "every reward weighs 0 (a negative weight counts as 0): none can be drawn "
            "by its chance; give at least one a randomWeight above 0");
    }
    // Must follow the loop over the rewards: on an empty list, any tier would be refused as one
    // the box cannot give.
    ReadGuarantee(reader.Field("guarantee"), box);
}

// {"tier": id, "within": n}: the tier must be one the box can actually give, or the forced draw
// would have nothing to pick and the promise on the box would be a lie.
void PackBuilder::ReadGuarantee(const Node& node, LootBox& box) {
    // A guarantee is optional. Without one the box is left unchanged and nothing is reported.
    if (!node.Present()) return;
    ObjectReader reader(node);
    if (!reader.Valid()) return;
    bool ok = reader.Required("tier") && reader.Required("within");
    const ItemTier* tier = RefTier(reader.Field("tier"));
    int within = 0;
    ok = reader.Int("within", within, 1, INT_MAX, "a guarantee comes within at least 1 draw") && ok;
    // Both fields have been read by now, so a wrong number is reported even when the tier is
    // unknown. The test against the rewards needs a real tier and is skipped otherwise.
    if (!ok || tier == nullptr) return;
    // A single reward is given whatever its weight, so it can back a guarantee even at weight 0.
    // Among several rewards, one of weight 0 is not drawn and does not count.
    const bool lone = box.lootboxRewards.size() == 1;
    const bool gives = std::any_of(
        box.lootboxRewards.begin(), box.lootboxRewards.end(), [&](const LootBoxReward& reward) {
            // Tiers are compared by address, so the item and RefTier must point into the same set
            // of tiers, and the tier of the item must be set before boxes are read. With two
            // rewards of the tier, at weights 0 and 2, the second is enough.
            return reward.rewardItem.item != nullptr && reward.rewardItem.item->itemTier == tier &&
                   (lone || reward.randomWeight > 0);
        });
    if (!gives) {
        reader.Field("tier").Error("no reward of this box is of tier \"" + tier->Id() +
                                   "\" with a randomWeight above 0: the box cannot give what it "
                                   "guarantees");
        return;
    }
    // The guarantee is set only here, after every check, so a refused one leaves no half-filled
    // promise on the box.
    box.guarantee = LootBoxGuarantee{tier, within};
}

void PackBuilder::ReadPackage(const Node& node, IapPackage& package) {
    ObjectReader reader(node);
    reader.Skip("id");
    reader.TitleAndDescription(package.title, package.description);
    // Packages are keyed by their store product id; without one the shop cannot list it.
    if (!reader.Text("productId", package.productId) || package.productId.empty()) {
        node.Warning("no productId: the package is not offered");
    }
    reader.Icon("icon", package.icon);
    reader.Int("rewardSoftCurrency", package.rewardSoftCurrency, 0, INT_MAX, kReward);
    reader.Int("rewardHardCurrency", package.rewardHardCurrency, 0, INT_MAX, kReward);
    ReadCurrencyAmounts(reader.Field("rewardCurrencies"), package.rewardCurrencies);
    for (const Node& entry : reader.Field("rewardItems").Entries()) {
        ItemAmount amount;
        // An entry that cannot be read as an item with an amount is left out, and the other
        // rewards of the package stay.
        if (ReadItemAmount(entry, amount)) package.rewardItems.push_back(amount);
    }
}

}  // namespace vantorra::data::loader
