// The shipped pack (content/default/) walked definition by definition: it loads without a message,
// and it holds the small game it promises — tiers, distinct heroes with skills that use every
// attack scope, an evolve chain, gear over several positions, currencies, stamina, formations,
// chapters of stages reachable by unlocks, loot boxes, packages, helpers and a filled formation
// for a new player whose first stage is winnable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "data/AnimationData.h"
#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/IapPackage.h"
#include "data/ItemTier.h"
#include "data/LootBox.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "data/loader/ContentLoader.h"
#include "data/loader/ContentReport.h"
#include "data/loader/ImageResolver.h"
#include "data/loader/LanguageReport.h"
#include "data/loader/LootBoxOdds.h"
#include "engine/Random.h"
#include "engine/audio/AudioClip.h"

namespace vantorra::data::loader {
namespace {

class ShippedContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        result_ = new ContentLoadResult(
            LoadContentPack(std::string(VANTORRA_SOURCE_DIR) + "/content/default"));
    }
    static void TearDownTestSuite() {
        delete result_;
        result_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(result_->Ok()) << "the shipped pack does not load"; }

    const GameDatabase& Db() const { return *result_->database; }
    std::vector<const CharacterItem*> Heroes() const {
        std::vector<const CharacterItem*> heroes;
        for (const auto& [id, item] : Db().Items()) {
            if (const auto* hero = dynamic_cast<const CharacterItem*>(item)) heroes.push_back(hero);
        }
        return heroes;
    }
    // Heroes a player can come to own: from the start, a loot box, a package or an evolve rule.
    std::set<const CharacterItem*> Recruitable() const {
        std::set<const BaseItem*> granted(Db().startCharacters.begin(), Db().startCharacters.end());
        for (const auto& [id, box] : Db().LootBoxes()) {
            for (const LootBoxReward& reward : box->lootboxRewards) {
                granted.insert(reward.rewardItem.item);
            }
        }
        for (const auto& [id, package] : Db().IapPackages()) {
            for (const ItemAmount& amount : package->rewardItems) granted.insert(amount.item);
        }
        for (const CharacterItem* hero : Heroes()) granted.insert(hero->evolveInfo.evolveItem);
        std::set<const CharacterItem*> heroes;
        for (const BaseItem* item : granted) {
            if (const auto* hero = dynamic_cast<const CharacterItem*>(item)) heroes.insert(hero);
        }
        return heroes;
    }

    static ContentLoadResult* result_;
};

ContentLoadResult* ShippedContent::result_ = nullptr;

// Without the art package installed the one warning that says so is expected; the looks then
// fall back to the vector figures and icons.
TEST_F(ShippedContent, LoadsWithoutErrorsOrWarnings) {
    std::vector<std::string> warnings;
    for (const ContentMessage& warning : result_->warnings) {
        if (!ArtRootDirectory("wesnoth") &&
            warning.reason.rfind("the art root \"wesnoth\" is not installed", 0) == 0)
            continue;
        if (!ArtRootDirectory("wesnoth", ArtKind::Sounds) &&
            warning.reason.rfind("the sounds of the art root \"wesnoth\" are not installed", 0) == 0)
            continue;
        warnings.push_back(warning.ToString());
    }
    EXPECT_THAT(warnings, ::testing::IsEmpty());
}

// Every hero's model has a look, and with the art package every image it names is found.
TEST_F(ShippedContent, EveryModelHasALookAndEveryImageIsFoundWithTheArtSet) {
    const LookTable& looks = result_->database->looks;
    for (const CharacterItem* hero : Heroes()) {
        SCOPED_TRACE(hero->Id());
        const ModelLook* look = looks.Model(hero->model.id);
        ASSERT_NE(look, nullptr);
        if (ArtRootDirectory("wesnoth")) {
            EXPECT_TRUE(look->hasSprite);
            EXPECT_NE(looks.PortraitOf(hero->Id(), hero->model.id), nullptr);
        }
    }
    if (ArtRootDirectory("wesnoth")) {
        EXPECT_EQ(looks.imagesResolved, looks.imagesNamed);
    }
}

// Every hero and foe is heard attacking with each of its animations, being hit and dying, every
// interface tap has a clip, and with the art package every sound file is found and decodes.
TEST_F(ShippedContent, EveryActionHitDeathAndTapHasAClipThatDecodesWithTheArtSet) {
    const SoundTable& sounds = result_->database->sounds;
    for (const CharacterItem* hero : Heroes()) {
        SCOPED_TRACE(hero->Id());
        for (const BaseAttackAnimationData* attack : hero->attackAnimations) {
            EXPECT_NE(sounds.ActionOf(hero->model.id, attack->animationActionState, false), nullptr)
                << attack->Id();
        }
        EXPECT_NE(sounds.HitOf(hero->model.id), nullptr);
        EXPECT_NE(sounds.DeathOf(hero->model.id), nullptr);
        EXPECT_NE(sounds.models.Find(hero->model.id), nullptr) << "chosen for its kind";
    }
    for (int i = 0; i < kInterfaceSoundCount; ++i) {
        EXPECT_NE(sounds.InterfaceClip(static_cast<InterfaceSound>(i)), nullptr)
            << InterfaceSoundName(static_cast<InterfaceSound>(i));
    }
    if (!ArtRootDirectory("wesnoth", ArtKind::Sounds)) {
        GTEST_SKIP() << "the art package is not installed: the game's own sounds play";
    }
    EXPECT_EQ(sounds.filesResolved, sounds.filesNamed);
    for (const auto& [id, clip] : sounds.clips) {
        ASSERT_FALSE(clip.files.empty()) << id;
        for (const SoundFile& file : clip.files) {
            std::string error;
            const auto decoded = engine::AudioClip::LoadFile(file.path, error);
            ASSERT_TRUE(decoded) << error;
            EXPECT_GT(decoded->Length(), 0.02f) << file.name;
            EXPECT_LT(decoded->Length(), 5.0f) << file.name << ": a tap, not a tune";
        }
    }
}

// Every damage, effect and scenery piece the shipped battles use, and every environment they
// stand in, has a look of its own: none is drawn as the plain default.
TEST_F(ShippedContent, EveryProjectileEffectSceneryPieceAndEnvironmentHasALook) {
    const FieldLooks& field = Db().fieldLooks;
    auto expectDamage = [&](const BaseAttackAnimationData* animation) {
        const AssetRef damage = DamageOf(animation);
        if (!damage.Empty()) {
            EXPECT_NE(field.projectiles.Find(damage.id), nullptr) << damage.id;
        }
    };
    auto expectEffects = [&](const CharacterEffectData& effects) {
        for (const AssetRef* effect : {&effects.bodyEffect, &effects.floorEffect}) {
            if (!effect->Empty()) {
                EXPECT_NE(field.effects.Find(effect->id), nullptr) << effect->id;
            }
        }
    };
    for (const CharacterItem* hero : Heroes()) {
        SCOPED_TRACE(hero->Id());
        for (const auto* animation : hero->attackAnimations) expectDamage(animation);
        for (const BaseSkill* skill : hero->skills) {
            if (skill == nullptr) continue;
            expectEffects(CastEffectsOf(skill->castAnimation));
            for (const BaseSkillBuff* buff : skill->GetBuffs()) {
                if (buff != nullptr) expectEffects(buff->buffEffects);
            }
            if (const auto* turnSkill = dynamic_cast<const Skill*>(skill)) {
                for (const SkillAttack& attack : turnSkill->attacks) {
                    expectDamage(attack.attackAnimation);
                }
            }
        }
    }
    for (const auto& [id, stage] : Db().Stages()) {
        SCOPED_TRACE(id);
        const auto* turnStage = dynamic_cast<const Stage*>(stage);
        if (turnStage == nullptr || turnStage->environment == nullptr) continue;
        EXPECT_NE(field.backdrops.Find(turnStage->environment->id), nullptr);
        for (const AssetRef& piece : turnStage->environment->environmentObjects) {
            EXPECT_NE(field.scenery.Find(piece.id), nullptr) << piece.id;
        }
    }
}

TEST_F(ShippedContent, EveryItemIsNamedDescribedAndDrawableWithoutImages) {
    std::set<const ItemTier*> tiers;
    for (const auto& [id, item] : Db().Items()) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(item->title.empty());
        EXPECT_FALSE(item->description.empty());
        EXPECT_EQ(item->icon.color.size(), 7u);
        EXPECT_FALSE(item->icon.glyph.empty());
        ASSERT_NE(item->itemTier, nullptr);
        tiers.insert(item->itemTier);
    }
    EXPECT_GE(tiers.size(), 3u);
}

// Three languages, each holding every English key with the same placeholders, and every
// definition's title and description translated (a new hero or stage without its German and
// Japanese texts fails here).
TEST_F(ShippedContent, EveryLanguageHoldsEveryKeyAndTranslatesEveryDefinition) {
    const LanguageFindings findings = CheckLanguages(Db(), {});
    std::vector<std::string> warnings;
    for (const ContentMessage& warning : findings.warnings) warnings.push_back(warning.ToString());
    EXPECT_THAT(warnings, ::testing::IsEmpty());
    std::set<std::string> english;
    for (const app::Language& language : Db().languages) {
        if (language.languageKey != "ENG") continue;
        for (const auto& entry : language.dataList) english.insert(entry.key);
    }
    const std::string keys = std::to_string(english.size());
    EXPECT_EQ(findings.summary, "languages: ENG " + keys + " keys, DEU " + keys +
                                    " (0 missing), JPN " + keys + " (0 missing)");
    EXPECT_THAT(findings.definitions,
                ::testing::EndsWith("DEU all translated, JPN all translated"));
}

TEST_F(ShippedContent, TenRecruitableHeroesWithDistinctCurvesAndOneOrTwoSkills) {
    const std::set<const CharacterItem*> heroes = Recruitable();
    EXPECT_GE(heroes.size(), 10u);
    std::set<std::string> curves;
    for (const CharacterItem* hero : heroes) {
        SCOPED_TRACE(hero->Id());
        EXPECT_THAT(hero->skills.size(), ::testing::AllOf(::testing::Ge(1u), ::testing::Le(2u)));
        const Attributes& a = hero->attributes;
        std::string form;
        for (const Int32Attribute* curve :
             {&a.hp, &a.pAtk, &a.pDef, &a.mAtk, &a.mDef, &a.spd, &a.eva, &a.acc}) {
            form += curve->ToJson();
        }
        EXPECT_TRUE(curves.insert(form).second) << "same curves as another hero";
    }
}

TEST_F(ShippedContent, SkillsUseEveryAttackScopeAndMostBuffScopes) {
    std::set<AttackScope> attackScopes;
    std::set<BuffScope> buffScopes;
    for (const CharacterItem* hero : Heroes()) {
        for (const BaseSkill* base : hero->skills) {
            const auto* skill = dynamic_cast<const Skill*>(base);
            ASSERT_NE(skill, nullptr);
            for (const SkillAttack& attack : skill->attacks)
                attackScopes.insert(attack.attackScope);
            for (const SkillBuff& buff : skill->buffs) buffScopes.insert(buff.buffScope);
        }
    }
    EXPECT_EQ(attackScopes.size(), 9u);
    EXPECT_GE(buffScopes.size(), 12u);
}

TEST_F(ShippedContent, AnEvolveChainOfTwoStepsWhoseMaterialsExist) {
    size_t longest = 0;
    for (const auto& [id, item] : Db().Items()) {
        const auto* actor = dynamic_cast<const BaseActorItem*>(item);
        ASSERT_NE(actor, nullptr);
        for (const ItemAmount& material : actor->GetSpecificItemEvolve()->requiredMaterials) {
            EXPECT_TRUE(Db().Items().Contains(material.Id())) << id << " needs " << material.Id();
        }
        size_t steps = 0;
        std::set<const BaseItem*> seen{item};
        for (const BaseItem* next = actor->GetSpecificItemEvolve()->GetEvolveItem();
             next != nullptr; next = dynamic_cast<const BaseActorItem*>(next)
                                         ->GetSpecificItemEvolve()
                                         ->GetEvolveItem()) {
            ASSERT_TRUE(seen.insert(next).second) << "evolve loop from " << id;
            EXPECT_GT(next->itemTier->sortWeight, item->itemTier->sortWeight) << id;
            ++steps;
        }
        longest = std::max(longest, steps);
    }
    EXPECT_GE(longest, 2u);
}

TEST_F(ShippedContent, EightPiecesOfEquipmentOverThreePositionsWithBonuses) {
    size_t pieces = 0;
    std::set<std::string> positions;
    for (const auto& [id, item] : Db().Items()) {
        const auto* piece = dynamic_cast<const EquipmentItem*>(item);
        if (piece == nullptr) continue;
        ++pieces;
        positions.insert(piece->equippablePositions.begin(), piece->equippablePositions.end());
        EXPECT_NE(piece->extraAttributes, CalculationAttributes{}) << id << " has no extra bonus";
        EXPECT_FALSE(piece->equippablePositions.empty()) << id;
    }
    EXPECT_GE(pieces, 8u);
    EXPECT_GE(positions.size(), 3u);
}

TEST_F(ShippedContent, CurrenciesStaminaAndFormations) {
    EXPECT_NE(Db().softCurrency.id, Db().hardCurrency.id);
    EXPECT_GT(Db().softCurrency.startAmount, 0);
    EXPECT_GT(Db().hardCurrency.startAmount, 0);
    const Stamina& stamina = Db().stageStamina;
    EXPECT_LT(stamina.maxAmountTable.Calculate(1, Db().playerMaxLevel),
              stamina.maxAmountTable.Calculate(Db().playerMaxLevel, Db().playerMaxLevel));
    EXPECT_EQ(stamina.recoverUnit, StaminaUnit::Minutes);
    EXPECT_GE(stamina.recoverDuration, 1);
    EXPECT_EQ(Db().Formations().Size(), 3u);
    // The base attributes make critical hits hurt more and blocked hits less.
    EXPECT_GT(Db().characterBaseAttributes.critDamageRate, 1);
    EXPECT_GT(Db().characterBaseAttributes.blockDamageRate, 1);
}

TEST_F(ShippedContent, ChaptersOfStagesWithWavesRandomGroupsDropsAndUnlockChains) {
    EXPECT_GE(Db().Stages().Size(), 12u);
    std::set<std::string> chapters;
    bool anyRandomWave = false;
    for (const auto& [id, base] : Db().Stages()) {
        SCOPED_TRACE(id);
        const auto* stage = dynamic_cast<const Stage*>(base);
        ASSERT_NE(stage, nullptr);
        chapters.insert(stage->stageNumber.substr(0, stage->stageNumber.find('-')));
        EXPECT_GE(stage->waves.size(), 2u);
        EXPECT_FALSE(stage->rewardItems.empty());
        EXPECT_GT(stage->requireStamina, 0);
        EXPECT_LE(stage->requireStamina, Db().stageStamina.maxAmountTable.minValue)
            << "a level-1 player could never afford it";
        for (const StageWave& wave : stage->waves) anyRandomWave |= wave.useRandomFoes;
    }
    EXPECT_GE(chapters.size(), 3u);
    EXPECT_TRUE(anyRandomWave);

    std::set<const BaseStage*> reached;
    std::vector<const BaseStage*> open(Db().unlockStages.begin(), Db().unlockStages.end());
    while (!open.empty()) {
        const BaseStage* stage = open.back();
        open.pop_back();
        if (!reached.insert(stage).second) continue;
        open.insert(open.end(), stage->unlockStages.begin(), stage->unlockStages.end());
    }
    EXPECT_EQ(reached.size(), Db().Stages().Size());
}

TEST_F(ShippedContent, ShopLootBoxesPackagesAndHelpers) {
    std::set<LootBoxRequirementType> payments;
    for (const auto& [id, box] : Db().LootBoxes()) {
        SCOPED_TRACE(id);
        payments.insert(box->requirementType);
        std::set<int> opens;
        for (const LootBoxPack& pack : box->lootboxPacks) opens.insert(pack.openAmount);
        EXPECT_EQ(opens, (std::set<int>{1, 10}));
        EXPECT_FALSE(box->lootboxRewards.empty());
    }
    EXPECT_EQ(payments.size(), 2u);
    // The gem box promises an epic within three ten-pulls.
    const LootBox* gems = nullptr;
    ASSERT_TRUE(Db().LootBoxes().TryGet("BOX_STARFALL", gems) && gems != nullptr);
    ASSERT_TRUE(gems->guarantee.Active());
    EXPECT_EQ(gems->guarantee.tier->Id(), "EPIC");
    EXPECT_EQ(gems->guarantee.within, 30);
    EXPECT_EQ(Db().IapPackages().Size(), 2u);
    EXPECT_GE(Db().fakePlayers.size(), 4u);
    for (const FakePlayer& helper : Db().fakePlayers) {
        EXPECT_NE(helper.mainCharacter, nullptr) << helper.profileName;
    }
}

// The export lists every definition the pack authors under its kind, each with a JSON form a
// parser reads back: for every list of the files, its ids are the ids of that kind's lines, in
// file order, so a kind left out (or a definition nothing uses) shows here.
TEST_F(ShippedContent, ExportListsEveryDefinitionOfEveryKind) {
    std::map<std::string, std::vector<std::string>> exported;
    for (const std::string& line : ExportLines(Db())) {
        const size_t kindEnd = line.find('\t');
        const size_t idEnd = line.find('\t', kindEnd + 1);
        ASSERT_NE(idEnd, std::string::npos) << line;
        exported[line.substr(0, kindEnd)].push_back(line.substr(kindEnd + 1, idEnd - kindEnd - 1));
        EXPECT_TRUE(nlohmann::json::accept(line.substr(idEnd + 1))) << line;
    }
    const struct {
        const char* file;
        const char* list;
        const char* key;
        const char* kind;
    } cases[] = {
        {"tiers.json", "/tiers", "id", "ItemTier"},
        {"skills.json", "/skills", "id", "Skill"},
        {"animations.json", "/attackAnimations", "id", "AttackAnimation"},
        {"animations.json", "/castAnimations", "id", "CastAnimation"},
        {"environments.json", "/environments", "id", "Environment"},
        {"heroes.json", "/heroes", "id", "CharacterItem"},
        {"equipment.json", "/equipment", "id", "EquipmentItem"},
        {"stages.json", "/stages", "id", "Stage"},
        {"lootboxes.json", "/lootBoxes", "id", "LootBox"},
        {"packages.json", "/packages", "productId", "IapPackage"},
        {"helpers.json", "/helpers", "profileName", "Helper"},
        {"looks.json", "/looks/models", "id", "ModelLook"},
        {"sounds.json", "/sounds/clips", "id", "SoundClip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.list);
        std::ifstream in(std::string(VANTORRA_SOURCE_DIR) + "/content/default/" + c.file);
        const nlohmann::json root = nlohmann::json::parse(in);
        std::vector<std::string> authored;
        for (const auto& entry : root.at(nlohmann::json::json_pointer(c.list))) {
            authored.push_back(entry.at(c.key).get<std::string>());
        }
        EXPECT_EQ(exported[c.kind], authored) << c.kind;
    }
}

// The shop's own draws over many purchases of every pack, with a fixed seed: each box gives what
// its weights state.
TEST_F(ShippedContent, EveryLootBoxDrawsItsStatedChances) {
    ASSERT_GT(Db().LootBoxes().Size(), 0u);
    for (const auto& [id, box] : Db().LootBoxes()) {
        for (size_t pack = 0; pack < box->lootboxPacks.size(); ++pack) {
            SCOPED_TRACE(id + " pack " + std::to_string(pack));
            engine::RandomGenerator random(11);
            const LootBoxOdds odds =
                DrawOdds(*box, pack, 20000 / box->lootboxPacks[pack].openAmount, random);
            EXPECT_EQ(odds.draws, 20000 / box->lootboxPacks[pack].openAmount *
                                      box->lootboxPacks[pack].openAmount);
            EXPECT_TRUE(odds.agree) << ::testing::PrintToString(OddsReport(*box, pack, odds));
            double stated = 0;
            for (const RewardOdds& row : odds.rewards) {
                stated += row.statedChance;
                EXPECT_TRUE(row.agrees) << row.reward->Id();
            }
            EXPECT_NEAR(stated, 1.0, 1e-9);
        }
    }
}

TEST(LootBoxOddsTest, ChiSquarePValuesMatchTheTables) {
    const struct {
        double chiSquare;
        int degreesOfFreedom;
        double p;
    } cases[] = {{3.841, 1, 0.05}, {6.635, 1, 0.01},   {11.070, 5, 0.05}, {20.515, 5, 0.001},
                 {0, 3, 1.0},      {2.0, 2, 0.367879}, {100, 10, 0.0},    {5, 0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chiSquare) + " with " + std::to_string(c.degreesOfFreedom));
        EXPECT_NEAR(ChiSquarePValue(c.chiSquare, c.degreesOfFreedom), c.p, 5e-4);
    }
}

// The draw gives the heaviest reward when every weight is 0, which no stated chance says: such a
// box is flagged, as is a box whose odds are tested on no draws, each with a verdict that says
// why; a box of one reward gives it whatever it weighs.
TEST(LootBoxOddsTest, ABoxOfZeroWeightsDisagrees) {
    GameDatabase db;
    const BaseItem* gem = db.Create<EquipmentItem>("GEM");
    LootBox box("BOX");
    box.lootboxPacks = {LootBoxPack{1, 10}};
    box.lootboxRewards = {LootBoxReward{ItemAmount{gem, 1}, 0},
                          LootBoxReward{ItemAmount{gem, 2}, 0}};
    engine::RandomGenerator random(3);
    const LootBoxOdds odds = DrawOdds(box, 0, 100, random);
    EXPECT_FALSE(odds.agree);
    EXPECT_EQ(odds.rewards[1].drawn, 100);
    EXPECT_FALSE(odds.rewards[1].agrees);
    EXPECT_EQ(OddsReport(box, 0, odds).back(),
              "every reward weighs 0 (a negative weight counts as 0), so none has a chance to be "
              "drawn: the draws do NOT agree with the stated chances");
    box.lootboxRewards[0].randomWeight = 1;
    EXPECT_FALSE(DrawOdds(box, 0, 0, random).agree);
    EXPECT_EQ(OddsReport(box, 0, DrawOdds(box, 0, 0, random)).back(),
              "nothing was drawn: the draws do NOT agree with the stated chances");
    EXPECT_TRUE(DrawOdds(box, 0, 100, random).agree);
    // Only the first can be drawn: nothing to weigh, and every draw gives it.
    EXPECT_EQ(OddsReport(box, 0, DrawOdds(box, 0, 100, random)).back(),
              "only one reward can be drawn, so every draw should give it: the draws agree with "
              "the stated chances");
    // A lone reward is given whatever it weighs, so its chance is all of it.
    box.lootboxRewards = {LootBoxReward{ItemAmount{gem, 1}, 0}};
    const LootBoxOdds lone = DrawOdds(box, 0, 100, random);
    EXPECT_TRUE(lone.agree);
    EXPECT_DOUBLE_EQ(lone.rewards[0].statedChance, 1.0);
}

// A guarantee lifts its tier's share to one over the average run from hit to hit, the rest of the
// box keeping its proportions; the draws, whose misses run on from purchase to purchase, agree.
TEST(LootBoxOddsTest, AGuaranteeIsPartOfTheStatedChances) {
    GameDatabase db;
    ItemTier* epic = db.Create<ItemTier>("EPIC");
    EquipmentItem* crown = db.Create<EquipmentItem>("CROWN");
    crown->itemTier = epic;
    const BaseItem* ore = db.Create<EquipmentItem>("ORE");
    LootBox box("BOX");
    box.lootboxPacks = {LootBoxPack{10, 10}};
    box.lootboxRewards = {LootBoxReward{ItemAmount{crown, 1}, 1},
                          LootBoxReward{ItemAmount{ore, 1}, 9}};
    box.guarantee = LootBoxGuarantee{epic, 3};
    engine::RandomGenerator random(5);
    const LootBoxOdds odds = DrawOdds(box, 0, 2000, random);
    const double tier = 0.1 / (1 - 0.9 * 0.9 * 0.9);
    EXPECT_NEAR(odds.rewards[0].statedChance, tier, 1e-12);
    EXPECT_NEAR(odds.rewards[1].statedChance, 1 - tier, 1e-12);
    // A draw is forced after two misses in a row: 0.81 of the runs reach it.
    EXPECT_NEAR(static_cast<double>(odds.forcedDraws) / odds.draws, 0.81 * tier, 0.02);
    EXPECT_TRUE(odds.agree) << ::testing::PrintToString(OddsReport(box, 0, odds));
    EXPECT_EQ(OddsReport(box, 0, odds)[1].rfind(
                  "guarantee: a reward of tier \"EPIC\" within 3 draws (10.00% of "
                  "a draw by the weights alone, 36.90% with the guarantee",
                  0),
              0u);
}

// A rough duel model, not the battle: it checks that the numbers leave room for a win. Every start
// character at level 1 must hurt every first-stage foe, and no such foe may fell one in fewer than
// four of its plain hits.
TEST_F(ShippedContent, ANewPlayerHasAFilledFormationThatCanWinTheFirstStage) {
    ASSERT_FALSE(Db().startItems.empty());
    ASSERT_GE(Db().startCharacters.size(), 3u);
    ASSERT_FALSE(Db().unlockStages.empty());
    const auto* first = dynamic_cast<const Stage*>(Db().unlockStages.front());
    ASSERT_NE(first, nullptr);
    const auto totals = [&](const CharacterItem& hero, int level) {
        return hero.attributes.CreateCalculationAttributes(level, hero.itemTier->maxLevel) +
               Db().characterBaseAttributes;
    };
    for (const StageWave& wave : first->waves) {
        for (const StageFoe& foe : wave.foes) {
            ASSERT_NE(foe.character, nullptr);
            const CalculationAttributes f = totals(*foe.character, foe.level);
            for (const CharacterItem* hero : Db().startCharacters) {
                SCOPED_TRACE(hero->Id() + " against " + foe.character->Id());
                const CalculationAttributes h = totals(*hero, 1);
                const float dealt =
                    std::max(h.pAtk - f.pDef, 0.0f) + std::max(h.mAtk - f.mDef, 0.0f);
                const float taken =
                    std::max(f.pAtk - h.pDef, 0.0f) + std::max(f.mAtk - h.mDef, 0.0f);
                EXPECT_GT(dealt, 0);
                EXPECT_LT(taken * 4, h.hp);
            }
        }
    }
}

// The shipped files as a corpus of realistic content: a sample of their values is turned, one at a
// time, into a value of the wrong type. Each such pack must be refused with an error at (or just
// under) the changed place, and never crash (this runs under the sanitizers too).
TEST(ShippedContentMutations, EveryWrongTypeIsCaughtWhereItIs) {
    const std::filesystem::path dir = std::string(VANTORRA_SOURCE_DIR) + "/content/default";
    std::vector<ContentFile> pack;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        pack.push_back(ContentFile{entry.path().filename().string(), text.str()});
    }
    ASSERT_FALSE(pack.empty());
    size_t tried = 0;
    for (size_t f = 0; f < pack.size(); ++f) {
        const nlohmann::json original = nlohmann::json::parse(pack[f].text);
        const nlohmann::json leaves = original.flatten();
        size_t index = 0;
        for (const auto& [pointer, value] : leaves.items()) {
            // Every seventh leaf keeps the run short while reaching every file and kind.
            if (index++ % 7 != 0) continue;
            nlohmann::json mutated = original;
            const nlohmann::json wrong =
                value.is_string() ? nlohmann::json(42) : nlohmann::json("x");
            mutated[nlohmann::json::json_pointer(pointer)] = wrong;
            std::vector<ContentFile> files = pack;
            files[f].text = mutated.dump();
            SCOPED_TRACE(pack[f].name + ": " + pointer);
            const ContentLoadResult result = LoadContentFiles(files);
            ASSERT_FALSE(result.Ok());
            const std::string parent = pointer.substr(0, pointer.rfind('/'));
            bool located = false;
            for (const ContentMessage& error : result.errors) {
                located |= error.file == pack[f].name && error.Pointer().rfind(parent, 0) == 0;
            }
            EXPECT_TRUE(located) << result.errors.front().ToString();
            ++tried;
        }
    }
    EXPECT_GT(tried, 100u);
}

}  // namespace
}  // namespace vantorra::data::loader
