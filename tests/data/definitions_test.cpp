// Behaviour of the individual definition kinds: stacking, kind names, helper experience, evolve
// rules, package store texts, skill numbers by level, animation timing and experience bars.
#include <climits>

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "data/AnimationData.h"
#include "data/ILevel.h"
#include "data/Skill.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace vantorra::data {
namespace {

using testing::ContentFixture;

// MaxStack() ignores the maxStack field for a hero. Type() falls back to the class name until the
// equipment's own type field is set.
TEST(Items, ActorItemsNeverStackAndNameTheirKind) {
    CharacterItem hero("HERO");
    hero.maxStack = 99;
    EXPECT_EQ(hero.MaxStack(), 1);
    EXPECT_EQ(hero.Type(), "CharacterItem");
    EquipmentItem axe("AXE");
    EXPECT_EQ(axe.Type(), "EquipmentItem");
    axe.type = "Weapon";
    EXPECT_EQ(axe.Type(), "Weapon");
}

TEST(FakePlayers, ExperienceFromThePlayerTableAndTheCharacterTier) {
    ContentFixture content;
    content.db.playerMaxLevel = 10;
    content.db.playerExpTable = Int32Attribute{{50, 500, 1}};  // 50, 100, 150, ...
    // The two levels are independent: the first is the player's and is looked up in the database
    // table, the last is the character's and is looked up in its tier's expTable.
    FakePlayer helper{"Helper", 1, content.knight, 1};
    EXPECT_EQ(helper.GetExp(content.db), 0);
    EXPECT_EQ(helper.GetMainCharacterExp(), 0);
    helper.level = 3;
    helper.mainCharacterLevel = 4;
    // Only the levels already passed count: two player levels cost 50 + 100, and three character
    // levels cost 100 each.
    EXPECT_EQ(helper.GetExp(content.db), 50 + 100);
    EXPECT_EQ(helper.GetMainCharacterExp(), 300);
    // A helper authored at the top of the int range stands at the maximum levels.
    helper.level = INT_MAX;
    helper.mainCharacterLevel = INT_MAX;
    // Both levels are capped at their own maximum, 10 for the player and 5 for the tier, which
    // leaves nine and four levels to sum.
    EXPECT_EQ(helper.GetExp(content.db), 50 + 100 + 150 + 200 + 250 + 300 + 350 + 400 + 450);
    EXPECT_EQ(helper.GetMainCharacterExp(), 400);
    // Without a character, or with a character that has no tier, there is no table to read, and
    // the experience is 0.
    helper.mainCharacter = nullptr;
    EXPECT_EQ(helper.GetMainCharacterExp(), 0);
    CharacterItem tierless("TIERLESS");
    helper.mainCharacter = &tierless;
    EXPECT_EQ(helper.GetMainCharacterExp(), 0);
}

// The clone gets its own material list, but the entries still point to the same items as the
// source.
TEST(EvolveRules, CloneCopiesMaterialsAndResultIntoANewRuleOfTheSameKind) {
    ContentFixture content;
    content.knight->evolveInfo.requiredMaterials.push_back(ItemAmount{});  // an empty entry
    const auto clone = content.knight->evolveInfo.Clone();
    // The cast checks that the concrete rule type survives the copy. It has to be an ASSERT, since
    // the lines below dereference the clone.
    ASSERT_NE(dynamic_cast<CharacterItemEvolve*>(clone.get()), nullptr);
    EXPECT_EQ(clone->GetEvolveItem(), content.mage);
    ASSERT_EQ(clone->requiredMaterials.size(), 2u);
    EXPECT_EQ(clone->requiredMaterials[0].item, content.sword);
    EXPECT_EQ(clone->requiredMaterials[0].amount, 2);
    EXPECT_EQ(clone->requiredMaterials[1].item, nullptr);
    EXPECT_EQ(clone->requiredMaterials[1].amount, 0);
    EXPECT_NE(&clone->requiredMaterials, &content.knight->evolveInfo.requiredMaterials);

    EXPECT_EQ(content.knight->GetSpecificItemEvolve(), &content.knight->evolveInfo);
    // An item without an evolve target still returns a rule object; only the evolve item inside it
    // is null.
    EXPECT_EQ(content.sword->GetSpecificItemEvolve()->GetEvolveItem(), nullptr);
    const auto equipmentClone = content.sword->evolveInfo.Clone();
    EXPECT_NE(dynamic_cast<EquipmentItemEvolve*>(equipmentClone.get()), nullptr);
}

TEST(IapPackages, KeyedByProductIdAndStoreTextsWarn) {
    ContentFixture content;
    EXPECT_EQ(content.package->Id(), "com.vantorra.starter");
    // The capture has to exist before the store calls so that their warnings reach its sink. Each
    // of the three calls logs exactly one.
    engine::ScopedLogCapture capture;
    EXPECT_EQ(content.package->GetTitle(), "Unknow");
    EXPECT_EQ(content.package->GetDescription(), "");
    EXPECT_EQ(content.package->GetSellPrice(), "N/A");
    const auto warnings = capture.Sink().Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    for (const auto& warning : warnings) {
        EXPECT_NE(warning.find("Store purchasing is not enabled"), std::string::npos) << warning;
    }
}

// An increase is multiplied by the level itself, so level 1 already includes one step: the fixed
// damage at level 2 is 10 + 2.5 * 2 = 15.
TEST(Skills, NumbersGrowWithLevelAndTruncateTurns) {
    Skill skill("SKILL_SLASH");
    skill.coolDownTurns = 3;
    skill.coolDownIncreaseEachLevel = 0.5f;
    EXPECT_EQ(skill.GetCoolDownTurns(1), 3);
    EXPECT_EQ(skill.GetCoolDownTurns(2), 4);
    skill.coolDownIncreaseEachLevel = -0.5f;
    // The increase is truncated before it is added: -0.5 becomes 0 and leaves 3. Truncating the
    // sum of 2.5 would give 2, and so would flooring the increase.
    EXPECT_EQ(skill.GetCoolDownTurns(1), 3) << "truncated toward zero, not floored";

    SkillAttackDamage damage{10, 2.5f, 1, 0.25f, 0, 0.5f, 3};
    EXPECT_FLOAT_EQ(damage.GetFixDamage(2), 15);
    EXPECT_FLOAT_EQ(damage.GetPAtkDamageRate(2), 1.5f);
    EXPECT_FLOAT_EQ(damage.GetMAtkDamageRate(1), 0.5f);

    SkillBuff buff;
    buff.applyTurns = 1;
    buff.applyTurnsIncreaseEachLevel = 0.9f;
    buff.pAtkHealRate = 0.1f;
    buff.pAtkHealRateIncreaseEachLevel = 0.05f;
    buff.attributes.hp = 10;
    buff.attributesIncreaseEachLevel.hp = 2.2f;
    buff.attributesIncreaseEachLevel.hpRate = 0.1f;
    EXPECT_EQ(buff.GetApplyTurns(1), 1);
    // 0.9 * 2 = 1.8 is cut to 1, so one turn is added to the base of 1.
    EXPECT_EQ(buff.GetApplyTurns(2), 2);
    EXPECT_FLOAT_EQ(buff.GetPAtkHealRate(2), 0.2f);
    // The increase set is scaled by the level first, which rounds its flat stats up, and then
    // added to the base. Rates stay unrounded: 0.1 * 2 = 0.2.
    const CalculationAttributes at2 = buff.GetAttributes(2);
    EXPECT_EQ(at2.hp, 15);  // 10 + ceil(4.4)
    EXPECT_FLOAT_EQ(at2.hpRate, 0.2f);

    skill.buffs = {buff, SkillBuff{}};
    const auto buffs = skill.GetBuffs();
    ASSERT_EQ(buffs.size(), 2u);
    // GetBuffs returns pointers into skill.buffs, not copies, so they are valid only until that
    // vector is reassigned or grows.
    EXPECT_EQ(buffs[0], &skill.buffs[0]);
    EXPECT_EQ(buffs[1], &skill.buffs[1]);
}

TEST(Skills, ApplyChanceBounds) {
    // The fixed seed makes the draws repeatable, so the frequency check below gives the same
    // answer on each run.
    engine::Random::Seed(7);
    SkillBuff never;
    never.applyChance = 0;
    SkillBuff always;
    always.applyChance = 1.5f;
    SkillBuff half;
    half.applyChance = 0.25f;
    // At level 1 the chance is 0.25 + 0.25 * 1 = 0.5.
    half.applyChanceIncreaseEachLevel = 0.25f;
    int applied = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(never.RandomToApply(1, engine::Random::Gameplay()));
        EXPECT_TRUE(always.RandomToApply(1, engine::Random::Gameplay()));
        applied += half.RandomToApply(1, engine::Random::Gameplay()) ? 1 : 0;
    }
    // Over 2000 draws the standard deviation of the share is about 0.011, so the tolerance of 0.05
    // is more than four times that.
    EXPECT_NEAR(applied / 2000.0, 0.5, 0.05);
}

TEST(Animations, DurationByStateOrClipAndHitTiming) {
    AttackAnimationData attack("ATTACK");
    attack.animationDuration = 2;
    attack.animationClip = AnimationClipRef{"slash", 4};
    EXPECT_FLOAT_EQ(attack.AnimationDuration(), 2);
    // The type selects the source of the duration, the stored 2 or the clip's 4. It has to be set
    // before the rate is computed, because the rate divides by the current duration: 1 / 4 = 0.25,
    // where the stored duration would give 0.5.
    attack.type = AnimationDataType::ChangeAnimationByClip;
    EXPECT_FLOAT_EQ(attack.AnimationDuration(), 4);
    attack.hitDuration = 1;
    attack.SetHitDurationRate();
    EXPECT_FLOAT_EQ(attack.hitDurationRate, 0.25f);
    EXPECT_FLOAT_EQ(HitDurationOf(&attack), 1);
    attack.hitDuration = 9;
    // The rate is stored, so it has to be computed again after hitDuration changes. 9 / 4 = 2.25
    // is capped at 1.
    attack.SetHitDurationRate();
    EXPECT_FLOAT_EQ(attack.hitDurationRate, 1) << "a hit after the animation lands at its end";
    attack.animationClip = {};
    EXPECT_FLOAT_EQ(attack.AnimationDuration(), 0);
    // A value outside the known types gives 0. animationDuration is still 2, so a fallback to it
    // would show here.
    attack.type = static_cast<AnimationDataType>(7);
    EXPECT_FLOAT_EQ(attack.AnimationDuration(), 0);
}

// These free functions take a pointer that may be null and answer 0, false or an empty value for
// it. The second half shows that real data passes through unchanged.
TEST(Animations, NullSafeReadersAnswerNeutralValues) {
    EXPECT_EQ(ActionStateOf(nullptr), 0);
    EXPECT_EQ(DurationOf(nullptr), 0);
    EXPECT_TRUE(ClipOf(nullptr).Empty());
    EXPECT_FALSE(IsRangeAttackOf(nullptr));
    EXPECT_EQ(HitDurationOf(nullptr), 0);
    EXPECT_TRUE(DamageOf(nullptr).Empty());
    EXPECT_TRUE(CastEffectsOf(nullptr).Empty());
    EXPECT_FALSE(CastAtMapCenterOf(nullptr));

    SkillCastAnimationData cast("CAST");
    cast.animationActionState = 3;
    cast.castAtMapCenter = true;
    cast.castEffects.floorEffect = AssetRef{"circle"};
    EXPECT_EQ(ActionStateOf(&cast), 3);
    EXPECT_TRUE(CastAtMapCenterOf(&cast));
    EXPECT_EQ(CastEffectsOf(&cast).floorEffect.id, "circle");
}

// Level and maximum level are both 1, yet the tests still get partial bars, so the helpers depend
// on the two experience numbers and do not treat the top level as full.
struct FixedLevel : ILevel {
    int collect;
    int next;
    FixedLevel(int c, int n) : collect(c), next(n) {}
    int Level() const override { return 1; }
    int MaxLevel() const override { return 1; }
    int CollectExp() const override { return collect; }
    int NextExp() const override { return next; }
};

TEST(LevelExp, RateAndRequiredExperience) {
    EXPECT_FLOAT_EQ(LevelExpExtention::ExpRate(FixedLevel(25, 100)), 0.25f);
    EXPECT_EQ(LevelExpExtention::RequireExp(FixedLevel(25, 100)), 75);
    // 100 - 150 is negative and is raised to 0, so surplus experience never reads as a negative
    // requirement.
    EXPECT_EQ(LevelExpExtention::RequireExp(FixedLevel(150, 100)), 0);
    // INT_MAX - INT_MIN does not fit in an int, so the difference has to saturate.
    EXPECT_EQ(LevelExpExtention::RequireExp(FixedLevel(INT_MIN, INT_MAX)), INT_MAX);
    // A level that needs nothing reads as a full bar, never NaN or infinity.
    EXPECT_FLOAT_EQ(LevelExpExtention::ExpRate(FixedLevel(0, 0)), 1);
    EXPECT_FLOAT_EQ(LevelExpExtention::ExpRate(FixedLevel(40, 0)), 1);
}

}  // namespace
}  // namespace vantorra::data
