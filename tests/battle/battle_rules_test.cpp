// Damage, hp and death, buffs and their ticks, cooldowns, scopes, random choices, the turn order,
// formations and scenery, on bare formations built by the fixture.
#include <climits>
#include <cmath>
#include <optional>
#include <set>

#include "BattleFixture.h"
#include "battle/BattleEvents.h"
#include "battle/BattleTactics.h"
#include "battle/CharacterBuff.h"
#include "battle/CharacterSkill.h"
#include "battle/DamagePreview.h"
#include "battle/EnvironmentManager.h"
#include "battle/GamePlayManager.h"
#include "battle/HitRoll.h"
#include "battle/TurnOrder.h"
#include "battle/screens/BattleTapInput.h"
#include "engine/Settings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/Screen.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "screens/ScreenDrawing.h"
#include "screens/ScreenServices.h"

namespace vantorra::battle::testing {
namespace {

// Records hits and misses so the damage cases read the outcome, not the combat texts.
struct Recorder : BattleObserver {
    // Registration follows the object's scope, so a Recorder declared inside a loop starts each
    // pass with empty lists. BattleEvents is handed a raw pointer, which is why the destructor
    // must take it back before the object goes.
    Recorder() { BattleEvents::Add(this); }
    ~Recorder() override { BattleEvents::Remove(this); }
    void OnHit(const CharacterEntity*, const BaseCharacterEntity&, int damage, bool critical,
               bool blocked) override {
        hits.push_back({damage, critical, blocked});
    }
    void OnMiss(const CharacterEntity*, const BaseCharacterEntity&) override { ++misses; }
    struct Hit {
        int damage;
        bool critical, blocked;
    };
    std::vector<Hit> hits;
    int misses = 0;
};

// The hit roll on its own, without a scene: every case uses chances of 0 or 1, so the seed does
// not matter.
TEST(HitRoll, Cases) {
    struct Case {
        const char* name;
        // The columns follow the order of the formula. Each attack meets its own defence and
        // counts as 0 when it is lower, then the two are added: 70 - 20 = 50 and 40 - 30 = 10 give
        // 60, while 15 against 20 gives 0 and not -5. The fixed damage comes on top, which leaves
        // 5 in the first case.
        int pAtk, mAtk, fix, acc;
        // The chances decide whether a rate applies, and the rates say by how much: a critical
        // multiplies and a block divides. With both at 2 the 50 becomes 100 and then 50 again, so
        // that case can only be told from a plain hit by its two flags.
        float crit, critRate, block, blockRate, eva;
        int damage;  // -1: a miss
        bool critical, blocked;
    };
    // The target's pDef is 20 and its mDef 30; the vary range is 0.
    const Case cases[] = {
        {"defence above attack leaves the fixed damage", 15, 0, 5, 100, 0, 2, 0, 2, 10, 5, false,
         false},
        {"magic attack above the magic defence adds", 15, 70, 0, 100, 0, 2, 0, 2, 10, 40, false,
         false},
        {"physical and magical add up", 70, 40, 0, 100, 0, 2, 0, 2, 10, 60, false, false},
        {"critical doubles", 70, 0, 0, 100, 1, 2, 0, 2, 10, 100, true, false},
        {"critical and blocked halves the double", 70, 0, 0, 100, 1, 2, 1, 2, 10, 50, true, true},
        {"a block rate of 0 counts as 1", 70, 0, 0, 100, 0, 2, 1, 0, 10, 50, false, true},
        {"accuracy below 1 misses", 70, 0, 0, 0, 0, 2, 0, 2, 10, -1, false, false},
        {"evasion 0 is always hit", 70, 0, 0, 5, 0, 2, 0, 2, 0, 50, false, false},
        {"accuracy 1 against evasion 1 is always hit", 70, 0, 0, 1, 0, 2, 0, 2, 1, 50, false,
         false},
        {"accuracy twice the evasion is always hit", 70, 0, 0, 200, 0, 2, 0, 2, 100, 50, false,
         false},
        {"a critical rate of 1e30 saturates, never heals", 70, 0, 0, 100, 1, 1e30f, 0, 2, 10,
         INT_MAX, true, false},
        {"a fixed damage at the int limit saturates", 70, 0, INT_MAX, 100, 0, 2, 0, 2, 10, INT_MAX,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::CalculationAttributes target;
        target.pDef = 20;
        target.mDef = 30;
        // The chance to hit is accuracy over evasion, so the usual 100 against 10 is far above 1
        // and the roll cannot miss. Evasion 0 must not end in a division, and an accuracy below 1
        // misses whatever the evasion is.
        target.eva = c.eva;
        target.blockChance = c.block;
        target.blockDamageRate = c.blockRate;
        engine::RandomGenerator random(11);
        const HitOutcome hit =
            RollHit(Strike{c.pAtk, c.mAtk, c.acc, c.crit, c.critRate, c.fix}, target, 0, 0, random);
        EXPECT_EQ(hit.isHit, c.damage >= 0);
        // A miss has no damage or flags worth comparing, so only its isHit is checked.
        if (c.damage < 0) continue;
        EXPECT_EQ(hit.damage, c.damage);
        EXPECT_EQ(hit.isCritical, c.critical);
        EXPECT_EQ(hit.isBlocked, c.blocked);
    }
}

// An element advantage multiplies the damage (rounded up) and the chance to hit; rates of 1 leave
// the roll as it was.
TEST(HitRoll, ElementRatesScaleTheDamageAndTheChanceToHit) {
    struct Case {
        const char* name;
        float damageRate, hitRate;
        int acc;
        float eva;
        int damage;
        // The expected share of hits is accuracy over evasion times the hit rate, capped at 1: 10
        // / 20 * 1.5 = 0.75, and 20 / 20 * 1.5 = 1.5 counts as 1. The damage works the same way:
        // 50 * 1.3 = 65 and 50 * 0.8 = 40.
        float hitShare;
    };
    // Strike pAtk 70 against pDef 20: 50 before the rates.
    const Case cases[] = {
        {"plain", 1, 1, 10, 20, 50, 0.5f},
        {"an advantage adds to the damage and the chance", 1.3f, 1.5f, 10, 20, 65, 0.75f},
        {"a disadvantage takes from both", 0.8f, 0.5f, 10, 20, 40, 0.25f},
        {"a chance above 1 stays a sure hit", 1, 1.5f, 20, 20, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::CalculationAttributes target;
        target.pDef = 20;
        target.eva = c.eva;
        // The fixed seed makes the counted share the same on every run, so a case near the
        // tolerance cannot pass once and fail the next time.
        engine::RandomGenerator random(5);
        int hits = 0;
        const int rolls = 4000;
        for (int i = 0; i < rolls; ++i) {
            const HitOutcome hit = RollHit(Strike{70, 0, c.acc, 0, 2, 0, c.damageRate, c.hitRate},
                                           target, 0, 0, random);
            if (!hit.isHit) continue;
            ++hits;
            // With no vary, critical or block in play, each landed hit has to show the same
            // number. Only whether it lands is left to chance.
            EXPECT_EQ(hit.damage, c.damage);
        }
        // At a chance of 0.5 the share of 4000 rolls has a standard deviation of about 0.008, so
        // 0.03 leaves nearly four of them and still tells 0.5 from 0.75 or 0.25 clearly.
        EXPECT_NEAR(static_cast<float>(hits) / rolls, c.hitShare, 0.03f);
    }
}

// The range a strike's hits fall in, against many rolls of the same strike: every landed hit lies
// within [min, max], the plain ones (neither critical nor blocked) within [plainMin, plainMax],
// and the ends are reached.
TEST(HitRoll, DamageRangeBoundsEveryRoll) {
    struct Case {
        const char* name;
        int pAtk, mAtk, fix;
        float crit, critRate, block, blockRate, minVary, maxVary;
        // Worked for pAtk 105: the base is 105 - 20 = 85, and a tenth of it rounds up at either
        // end, ceil(-8.5) = -8 and ceil(8.5) = 9, which gives 77 to 94. A critical doubles the
        // rounded 94 to 188 (doubling 93.5 first would give 187), and a block halves 77 to 38.5,
        // rounded up to 39.
        int plainMin, plainMax, min, max;
    };
    // The target's pDef is 20 and its mDef 30; accuracy always hits.
    const Case cases[] = {
        {"no vary: one number", 70, 40, 0, 0, 2, 0, 2, 0, 0, 60, 60, 60, 60},
        {"vary rounds up at both ends", 105, 0, 0, 0, 2, 0, 2, -0.1f, 0.1f, 77, 94, 77, 94},
        {"a critical widens the top", 105, 0, 0, 0.5f, 2, 0, 2, -0.1f, 0.1f, 77, 94, 77, 188},
        {"a block widens the bottom", 105, 0, 0, 0, 2, 0.5f, 2, -0.1f, 0.1f, 77, 94, 39, 94},
        {"the fixed damage adds after the vary", 15, 0, 7, 0, 2, 0, 2, -0.5f, 0.5f, 7, 7, 7, 7},
        {"a critical rate below 1 lowers the bottom", 70, 0, 0, 0.5f, 0.5f, 0, 2, 0, 0, 50, 50, 25,
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::CalculationAttributes target;
        target.pDef = 20;
        target.mDef = 30;
        target.blockChance = c.block;
        target.blockDamageRate = c.blockRate;
        // The fixed damage goes in last and is not varied. In the case with pAtk 15 the base is 0,
        // half of 0 either way is still 0, and the 7 stays 7; varying the sum instead would spread
        // it over 4 to 11.
        const Strike strike{c.pAtk, c.mAtk, 100, c.crit, c.critRate, c.fix};
        const HitRange range = HitDamageRange(strike, target, c.minVary, c.maxVary);
        EXPECT_EQ(range.plainMin, c.plainMin);
        EXPECT_EQ(range.plainMax, c.plainMax);
        EXPECT_EQ(range.min, c.min);
        EXPECT_EQ(range.max, c.max);
        engine::RandomGenerator random(5);
        // The extremes start inverted so that the first roll sets both. They are compared with the
        // range after the loop, which proves that the range is tight and not merely wide enough.
        int lowest = INT_MAX, highest = INT_MIN;
        // The ends are rare, so the number of rolls matters: 94 needs a vary above 8 / 85, about
        // 0.094, which is some 3% of the draws, and 188 needs a critical on top of that at a
        // chance of one half. That is still around 30 of 2000 rolls.
        for (int i = 0; i < 2000; ++i) {
            const HitOutcome hit = RollHit(strike, target, c.minVary, c.maxVary, random);
            ASSERT_TRUE(hit.isHit);
            EXPECT_GE(hit.damage, range.min);
            EXPECT_LE(hit.damage, range.max);
            // A critical or blocked hit may leave the plain range, for example 188 against a
            // plainMax of 94, so only hits with neither flag are held to it.
            if (!hit.isCritical && !hit.isBlocked) {
                EXPECT_GE(hit.damage, range.plainMin);
                EXPECT_LE(hit.damage, range.plainMax);
            }
            lowest = std::min(lowest, hit.damage);
            highest = std::max(highest, hit.damage);
        }
        EXPECT_EQ(lowest, range.min);
        EXPECT_EQ(highest, range.max);
    }
}

// Strikes summed onto one target: sure strikes count at both ends, the ones a random pick may
// add only at the top.
TEST(DamagePreview, SureStrikesBoundBothEndsAndRandomOnesOnlyTheTop) {
    data::CalculationAttributes target;  // no defence: a strike's pAtk is its damage
    const Strike forty{40, 0, 100, 0, 2, 0};
    // The one strike here that can be critical, for three times its damage. Struck twice next to a
    // sure forty it gives 40 + 2 * 10 = 60 at both ends, and 40 + 2 * 30 = 100 as the critical
    // top.
    const Strike ten{10, 0, 100, 0.2f, 3, 0};
    struct Case {
        const char* name;
        // Each plan is a strike, how often it lands on the target for sure, and how often a random
        // pick may add it. {forty, 1, 1} therefore means 40 at least and 80 at most.
        std::vector<StrikePlan> plans;
        bool deals;
        // The maximum leaves criticals out and criticalMax counts them in. The two are equal when
        // no planned strike has a critical chance, even though forty carries a critical rate of 2.
        int min, max, criticalMax;
        bool canCritical;
    };
    const Case cases[] = {
        {"no strike on it", {}, false, 0, 0, 0, false},
        {"a strike that cannot reach it", {{forty, 0, 0}}, false, 0, 0, 0, false},
        {"one sure strike", {{forty, 1, 0}}, true, 40, 40, 40, false},
        {"struck for sure and maybe again", {{forty, 1, 1}}, true, 40, 80, 80, false},
        {"only maybe", {{forty, 0, 1}}, true, 0, 40, 40, false},
        {"two entries add, a critical one raises the top", {{forty, 1, 0}, {ten, 2, 0}}, true, 60,
         60, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A minimum of 0 does not mean that nothing is dealt: with only a possible strike, deals
        // is true and the range is 0 to 40. Without any strike, sure or possible, deals is false.
        const DamageRange range = SumStrikes(c.plans, target, 0, 0);
        EXPECT_EQ(range.deals, c.deals);
        EXPECT_EQ(range.min, c.min);
        EXPECT_EQ(range.max, c.max);
        EXPECT_EQ(range.criticalMax, c.criticalMax);
        EXPECT_EQ(range.canCritical, c.canCritical);
    }
}

TEST_F(BattleTest, PreviewCountsTheStrikesTheChosenActionMakesOnTheTarget) {
    // The vary is set here because it is what gives the preview two different ends. With it the 85
    // spans 85 + ceil(-8.5) = 77 to 85 + ceil(8.5) = 94.
    content.db.minAtkVaryRate = -0.1f;
    content.db.maxAtkVaryRate = 0.1f;
    CharacterEntity* knight = Place(party, 0, content.knight);
    CharacterEntity* archer = Place(party, 1, content.archer);
    CharacterEntity* goblin = Place(foes, 0, content.goblin);
    // pAtk 95 against pDef 10: 85, varied by a tenth either way and rounded up.
    ASSERT_TRUE(knight->SetAction(CharacterEntity::ACTION_ATTACK));
    DamageRange range = PreviewDamage(*knight, *goblin);
    EXPECT_TRUE(range.deals);
    EXPECT_EQ(range.min, 77);
    EXPECT_EQ(range.max, 94);
    EXPECT_FALSE(PreviewDamage(*knight, *archer).deals) << "an ally takes nothing";

    ASSERT_TRUE(knight->SetAction(1));  // venom: one strike at pAtk rate 1 on the chosen foe
    range = PreviewDamage(*knight, *goblin);
    EXPECT_EQ(range.min, 77);
    EXPECT_EQ(range.max, 94);
    ASSERT_TRUE(knight->SetAction(0));  // heal: no attack at all
    EXPECT_FALSE(PreviewDamage(*knight, *goblin).deals);

    // The chosen foe and one at random: alone, it takes both; with a second foe, maybe one.
    content.venom->attacks[0].attackScope = data::AttackScope::SelectedAndOneRandomTargets;
    ASSERT_TRUE(knight->SetAction(1));
    // The random pick draws from the living foes with the chosen one among them. When the goblin
    // stands alone the pick has nowhere else to go, so it counts as a second sure strike and both
    // ends double.
    EXPECT_EQ(PlanStrikes(*knight, *goblin).at(0).sure, 2);
    range = PreviewDamage(*knight, *goblin);
    EXPECT_EQ(range.min, 2 * 77);
    EXPECT_EQ(range.max, 2 * 94);
    // The second foe turns the random strike from sure into possible without the action being
    // chosen again, since the plan is worked out from the formations at each call.
    Place(foes, 1, content.goblin);
    const StrikePlan plan = PlanStrikes(*knight, *goblin).at(0);
    EXPECT_EQ(plan.sure, 1);
    EXPECT_EQ(plan.maybe, 1);
}

// The turn order's pick and its prediction, as plain numbers.
TEST(TurnOrder, PredictionFollowsTheTimeCounts) {
    struct Case {
        const char* name;
        // A candidate is its time count, what it gains per pick, and whether it is alive. Each
        // pick adds the gain to the living ones and takes the highest count. In the first case
        // this gives 30/12/30, then 30/24/60, 60/36/30, 30/48/60, 60/60/30 and 30/72/60, hence 0,
        // 2, 0, 2, 0, 1.
        std::vector<TurnCandidate> candidates;
        // The index of the one acting now, or -1 before anybody has acted. It matters in the
        // second case: the count of 50 restarts, so the next pick sees 10 against 50 and takes
        // index 1, where a count carried on would give 60 against 50 and take index 0.
        int active;
        std::vector<int> order;
    };
    const Case cases[] = {
        // The worked example of GamePlayManager::NewTurn: A 30, B 12, F 30.
        {"ties go to the earlier, the fast act more", {{0, 30, true}, {0, 12, true}, {0, 30, true}},
         -1, {0, 2, 0, 2, 0, 1}},
        {"the one acting now restarts from 0", {{50, 10, true}, {40, 10, true}}, 0,
         {1, 0, 1, 0}},
        {"twice as fast acts twice in a row", {{0, 40, true}, {0, 10, true}}, -1,
         {0, 0, 0, 0, 1, 0}},
        {"a dead character is never picked, whatever its count",
         {{0, 10, true}, {900, 50, false}, {0, 15, true}}, -1, {2, 0, 2, 0, 2, 0}},
        {"nobody alive, nobody acts", {{5, 10, false}}, -1, {}},
        {"counts saturate at the int limit", {{INT_MAX - 5, 10, true}, {INT_MAX, 10, true}}, -1,
         {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TurnCandidate> before = c.candidates;
        // In the case of 40 against 10 the slower one reaches 10, 20, 30 and 40 while the faster
        // stands at 40 each time. The tie at 40 still goes to the earlier one, so the slower acts
        // on the fifth pick, with 50.
        EXPECT_EQ(PredictTurnOrder(c.candidates, c.active, static_cast<int>(c.order.size())),
                  c.order);
        // The same picks, one at a time, as the battle makes them.
        std::vector<TurnCandidate> live = before;
        int active = c.active;
        for (const int expected : c.order) {
            // The one who acted last goes back to 0 before the pick and not after it, because the
            // pick itself adds the gains. A restart afterwards would cost it the gain of that
            // round and shift the order.
            if (active >= 0) live[static_cast<size_t>(active)].timeCount = 0;
            active = PickNextActor(live);
            EXPECT_EQ(active, expected);
        }
    }
    // A speed is cut down to a whole number and never counts for less than 1. Without that floor a
    // hero with speed 0 or below would not gain on the others and would never get a turn.
    const std::pair<float, int> increments[] = {{30, 30}, {2.9f, 2}, {1.9f, 1}, {0, 1}, {-7, 1}};
    for (const auto& [speed, increment] : increments) EXPECT_EQ(TimeCountIncrement(speed), increment);
}

TEST_F(BattleTest, AHitTakesItsDamageOffHpAndAMissNothing) {
    CharacterEntity* target = Place(party, 0, content.knight);  // pDef 20, hp 500
    Recorder recorder;
    // The first call hits for 70 - 20 = 50. The second differs only in its accuracy of 0 and so
    // must miss, leaving 500 - 50 = 450.
    target->ReceiveDamage(70, 0, 100, 0, 2, 1, 0);
    target->ReceiveDamage(70, 0, 0, 0, 2, 1, 0);
    ASSERT_EQ(recorder.hits.size(), 1u);
    EXPECT_EQ(recorder.hits[0].damage, 50);
    EXPECT_EQ(recorder.misses, 1);
    EXPECT_EQ(target->Hp(), 450);
}

TEST_F(BattleTest, VariationStaysInItsRangeAndAMissStillConsumesEveryDraw) {
    content.db.minAtkVaryRate = -0.1f;
    content.db.maxAtkVaryRate = 0.1f;
    CharacterEntity* target = Place(party, 0, content.knight);
    Recorder recorder;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        // A hit takes 45 to 55 off the 500 hp, so without this refill the target would be dead by
        // the twelfth of the 400 hits.
        target->Revive();
        target->ReceiveDamage(70, 0, 100, 0, 2, 1, 0);  // base 50
    }
    for (const auto& hit : recorder.hits) seen.insert(hit.damage);
    // ceil(50 * vary) + 50: 45 needs a draw of exactly -0.1, so the low end shows as 46.
    EXPECT_GE(*seen.begin(), 45);
    EXPECT_LE(*seen.begin(), 46);
    // The top end is easy to reach: ceil(50 * vary) is 5 for any draw above 0.08, about a tenth of
    // them, so 55 can be demanded exactly where the low end cannot.
    EXPECT_EQ(*seen.rbegin(), 55);

    // A miss (accuracy 0) still draws vary, critical, block and hit, four values in all.
    engine::Random::Seed(3);
    target->ReceiveDamage(70, 0, 0, 0, 2, 1, 0);
    const float afterMiss = engine::Random::Value();
    engine::Random::Seed(3);
    for (int i = 0; i < 4; ++i) engine::Random::Value();
    EXPECT_EQ(engine::Random::Value(), afterMiss);
    EXPECT_EQ(recorder.misses, 1);
}

TEST_F(BattleTest, HpClampsAtTheMaximumAndMayGoNegative) {
    CharacterEntity* hero = Place(party, 0, content.knight);
    ASSERT_EQ(hero->MaxHp(), 500);
    hero->SetHp(900);
    EXPECT_EQ(hero->Hp(), 500);
    // A buff has to be in place before the hero dies, otherwise the check for an empty list after
    // death would pass without showing anything.
    hero->ApplyBuff(hero, 1, content.heal, 0);
    ASSERT_EQ(hero->Buffs().size(), 1u);
    hero->SetHp(-20);
    EXPECT_EQ(hero->Hp(), -20);
    EXPECT_TRUE(hero->Buffs().empty()) << "death ends every buff";
    hero->Revive();
    EXPECT_EQ(hero->Hp(), 500);
}

TEST_F(BattleTest, HealBuffTicksOnApplicationAndOnceMoreThenEnds) {
    CharacterEntity* giver = Place(party, 0, content.knight);  // item pAtk 95: heals ceil(9.5) = 10
    CharacterEntity* receiver = Place(party, 1, content.archer);
    // Well below the archer's maximum of 300, so the two heals of 10 show in full and are not cut
    // off by the clamp.
    receiver->SetHp(100);
    receiver->ApplyBuff(giver, 1, content.heal, 0);
    EXPECT_EQ(receiver->Hp(), 110);
    // A buff is found under its skill's id, an underscore and its index in that skill's list of
    // buffs, so the same buff of the same skill takes the same key again.
    ASSERT_NE(receiver->FindBuff("heal_0"), nullptr);
    receiver->DecreaseBuffsTurn();
    EXPECT_EQ(receiver->Hp(), 120);
    EXPECT_EQ(receiver->FindBuff("heal_0"), nullptr);
    // A further turn after the buff has ended shows that it is really gone: the hp stays at 120
    // instead of rising to 130.
    receiver->DecreaseBuffsTurn();
    EXPECT_EQ(receiver->Hp(), 120);
}

TEST_F(BattleTest, ReapplyingRestartsTheDurationAndZeroTurnsIsNotKept) {
    CharacterEntity* giver = Place(party, 0, content.knight);
    CharacterEntity* foe =
        Place(foes, 0, content.goblin);  // poison: -ceil(47.5) = -47 per tick, pDef -5
    // The poison is half of the giver's pAtk of 95 with a minus sign, and ceil(-47.5) is -47, so
    // rounding up makes a poison slightly weaker while it makes a heal slightly stronger. The
    // goblin's pDef of 10 drops to 5 as long as the buff lasts.
    foe->ApplyBuff(giver, 1, content.venom, 0);
    EXPECT_EQ(foe->Hp(), 200 - 47);
    EXPECT_EQ(foe->GetTotalAttributes().pDef, 5);
    foe->DecreaseBuffsTurn();
    auto* buff = dynamic_cast<CharacterBuff*>(foe->FindBuff("venom_0"));
    ASSERT_NE(buff, nullptr);
    // The tick on application is not counted as a turn. The count goes to 1 only with the first
    // DecreaseBuffsTurn.
    EXPECT_EQ(buff->TurnsCount(), 1);
    foe->ApplyBuff(giver, 1, content.venom, 0);
    // The buff is looked up again instead of using the earlier pointer, because applying it a
    // second time may have put a new object in its place. The size check below shows that it did
    // not stack.
    buff = dynamic_cast<CharacterBuff*>(foe->FindBuff("venom_0"));
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->TurnsCount(), 0);
    EXPECT_EQ(foe->Buffs().size(), 1u);

    // With no turns to last, the buff still has its effect once at the moment it is applied and is
    // then dropped, so a second goblin is used whose hp and buff list are untouched.
    content.venom->buffs[0].applyTurns = 0;
    CharacterEntity* other = Place(foes, 1, content.goblin);
    other->ApplyBuff(giver, 1, content.venom, 0);
    EXPECT_EQ(other->Hp(), 200 - 47) << "one tick on application";
    EXPECT_TRUE(other->Buffs().empty());
}

// Heroes carry their element; the game's table says what one does to another, both in the hit
// and in the range the player is shown.
TEST_F(BattleTest, ElementsOfTheHeroesScaleTheirStrikesAndThePreview) {
    CharacterEntity* attacker = Place(party, 0, content.knight);
    CharacterEntity* target = Place(foes, 0, content.goblin);
    // Taken before the loop sets any element, so it is the base that the rates are applied to
    // below.
    const DamageRange plain = PreviewDamage(*attacker, *target);
    ASSERT_TRUE(plain.deals);
    struct Case {
        const char* attacker;
        const char* target;
        float rate;
    };
    const Case cases[] = {
        {"", "", 1},         {"FIRE", "WOOD", 1.3f}, {"WOOD", "FIRE", 0.8f},
        {"FIRE", "FIRE", 1}, {"FIRE", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attacker) + " on " + c.target);
        // The element belongs to the hero's data and not to the entity, so the two characters
        // already placed pick up each case's values without being placed again.
        content.knight->element = c.attacker;
        content.goblin->element = c.target;
        EXPECT_EQ(ElementRatesBetween(attacker, *target).damageRate, c.rate);
        const DamageRange range = PreviewDamage(*attacker, *target);
        // The rate is applied to each end of the plain range and rounded up: 85 becomes
        // ceil(110.5) = 111 at 1.3 and 68 at 0.8.
        EXPECT_EQ(range.min, static_cast<int>(std::ceil(plain.min * c.rate)));
        EXPECT_EQ(range.max, static_cast<int>(std::ceil(plain.max * c.rate)));
        Recorder recorder;
        // The goblin has 200 hp and a strike takes 68 to 111, so without the refill it would fall
        // within the first three cases.
        target->Revive();
        const Strike s = StrikeFrom(attacker->GetTotalAttributes(), 1, 1, 0);
        // The attacker's own accuracy is replaced by 100000, so that not even the lowered chance
        // of a disadvantage can turn the strike into a miss and leave no damage to compare.
        target->ReceiveDamage(s.pAtk, s.mAtk, 100000, s.critChance, s.critDamageRate, 1, 0,
                              attacker);
        ASSERT_EQ(recorder.hits.size(), 1u);
        EXPECT_GE(recorder.hits[0].damage, range.min);
        EXPECT_LE(recorder.hits[0].damage, range.max);
    }
}

// A cleanse takes off the receiver's newest buffs or nerfs first, a negative count all of them,
// and leaves the other kind alone.
TEST_F(BattleTest, CleansingRemovesTheNewestOfItsKindFirstOrAll) {
    struct Case {
        // How many of each kind the cleanse takes: 0 leaves that kind alone, a negative number
        // takes them all, and a number above what is there, such as 5 with two nerfs, takes what
        // there is.
        int buffs, nerfs;
        std::vector<std::string> left, removed;
    };
    // Applied in this order: heal_0 (buff), venom_0 (nerf), tactics_0 (stun, a nerf),
    // tactics_1 (taunt, a buff).
    content.venom->buffs[0].type = data::BuffType::Nerf;
    const Case cases[] = {
        {0, 1, {"heal_0", "venom_0", "tactics_1"}, {"tactics_0"}},
        {0, -1, {"heal_0", "tactics_1"}, {"tactics_0", "venom_0"}},
        {1, 0, {"heal_0", "venom_0", "tactics_0"}, {"tactics_1"}},
        {-1, 5, {}, {"tactics_1", "tactics_0", "venom_0", "heal_0"}},
        {0, 0, {"heal_0", "venom_0", "tactics_0", "tactics_1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("buffs " + std::to_string(c.buffs) + ", nerfs " + std::to_string(c.nerfs));
        party->ClearCharacters();
        CharacterEntity* giver = Place(party, 0, content.knight);
        CharacterEntity* receiver = Place(party, 1, content.knight);
        receiver->ApplyBuff(giver, 1, content.heal, 0);
        receiver->ApplyBuff(giver, 1, content.venom, 0);
        receiver->ApplyBuff(giver, 1, content.tactics, 0);
        receiver->ApplyBuff(giver, 1, content.tactics, 1);
        // The counts are written into the third tactics buff before it is applied, because the
        // cleanse happens at that moment. In the first case tactics_1 is the newest of all but a
        // buff, so the search passes over it and takes tactics_0.
        content.tactics->buffs[2].clearBuffs = c.buffs;
        content.tactics->buffs[2].clearNerfs = c.nerfs;
        struct Cleansed : BattleObserver {
            void OnBuffRemoved(const BaseCharacterBuff& buff, BuffRemoveReason reason) override {
                // Buffs can also leave a character for other reasons, such as running out or
                // death. Filtering on the reason keeps the recorded order to what the cleanse
                // itself took.
                if (reason == BuffRemoveReason::Cleansed) ids.push_back(buff.Id());
            }
            std::vector<std::string> ids;
        } cleansed;
        BattleEvents::Add(&cleansed);
        receiver->ApplyBuff(giver, 1, content.tactics, 2);
        BattleEvents::Remove(&cleansed);
        std::vector<std::string> left;
        // The remaining ids come in the order in which they were applied, which the expected lists
        // rely on. The cleansing buff itself, tactics_2, is not among them, so it does not stay on
        // the receiver.
        for (const auto& [id, buff] : receiver->Buffs()) left.push_back(id);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(cleansed.ids, c.removed);
    }
}

// Foes draw whom to strike by threat: the row's weight plus any taunt. With nothing weighed the
// draw is today's uniform one, call for call.
TEST_F(BattleTest, RandomStrikesFollowThreat) {
    struct Case {
        const char* name;
        std::optional<float> front, back;
        bool taunt;  // on the last one
        // A share is the target's own weight over the sum of the weights. Front 3 with two at back
        // 1 gives 3/5, 1/5 and 1/5. In a row without a weight each counts 1, so the taunt of 4
        // makes the last one 5 out of 7.
        std::vector<float> shares;
    };
    const Case cases[] = {
        {"no threat content", {}, {}, false, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}},
        {"front 3, back 1", 3, 1, false, {0.6f, 0.2f, 0.2f}},
        {"a back row nobody strikes", 1, 0, false, {1, 0, 0}},
        {"a taunt of 4 on an unweighted row", {}, {}, true, {1 / 7.0f, 1 / 7.0f, 5 / 7.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        party->ClearCharacters();
        content.db.rows.frontThreat = c.front;
        content.db.rows.backThreat = c.back;
        std::vector<CharacterEntity*> targets = {Place(party, 0, content.knight),
                                                 Place(party, 1, content.archer),
                                                 Place(party, 2, content.knight)};
        targets[0]->SetRow(data::BattleRow::Front);
        targets[1]->SetRow(data::BattleRow::Back);
        targets[2]->SetRow(data::BattleRow::Back);
        if (c.taunt) targets[2]->ApplyBuff(targets[2], 1, content.tactics, 1);
        // The twin starts from the same seed and draws the plain uniform pick next to each pick by
        // threat. The two stay in step only if the unweighted case makes the same call on the
        // generator, once per pick and with the same range.
        engine::RandomGenerator random(7), twin(7);
        std::vector<int> counts(targets.size());
        const int draws = 6000;
        bool sameAsUniform = true;
        for (int i = 0; i < draws; ++i) {
            const size_t pick = PickIndexByThreat(targets, random);
            ++counts[pick];
            sameAsUniform = sameAsUniform && static_cast<int>(pick) ==
                                                 twin.Range(0, static_cast<int>(targets.size()));
        }
        // With 6000 draws a share of 0.6 has a standard deviation of about 0.006, so the tolerance
        // of 0.025 is around four of them. The 0 of a back row without threat fits the same check.
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_NEAR(static_cast<float>(counts[i]) / draws, c.shares[i], 0.025f) << i;
        // The expectation runs both ways: without weights every pick must equal the twin's, and
        // with weights at least one must differ, which shows that the threat really entered the
        // draw.
        const bool weighed = c.front.has_value() || c.taunt;
        EXPECT_EQ(sameAsUniform, !weighed);
    }
}

TEST_F(BattleTest, CooldownCountsOwnTurnsAndGrowsWithLevel) {
    CharacterSkill venom(1, content.venom);
    EXPECT_EQ(venom.CoolDownTurns(), 3);
    // The cooldown grows by a turn from level 1 to level 2, from 3 to 4.
    EXPECT_EQ(CharacterSkill(2, content.venom).CoolDownTurns(), 4);
    EXPECT_TRUE(venom.IsReady());
    // A new skill is ready at once, and using it restarts the count at 0. Three of the owner's
    // turns then have to pass, and it is still not ready after the second.
    venom.OnUseSkill();
    for (int turn = 1; turn <= 3; ++turn) {
        EXPECT_FALSE(venom.IsReady()) << turn;
        venom.IncreaseTurnsCount();
    }
    EXPECT_TRUE(venom.IsReady());
    venom.IncreaseTurnsCount();
    EXPECT_EQ(venom.TurnsCount(), 3) << "the count stops at the cooldown";
    content.venom->coolDownTurns = 0;
    content.venom->coolDownIncreaseEachLevel = 0;
    // With a cooldown of 0 the duration rate has nothing to divide by, so it is answered as
    // complete, 1.
    EXPECT_EQ(CharacterSkill(1, content.venom).GetCoolDownDurationRate(), 1.0f)
        << "no division by 0";
}

TEST_F(BattleTest, RandomActionTakesTheAttackAndEveryReadySkillAlike) {
    CharacterEntity* knight = Place(party, 0, content.knight);
    for (int i = 0; i < 3; ++i) Place(foes, i, content.goblin);
    std::map<int, int> actions;
    std::set<int> targets;
    for (int i = 0; i < 600; ++i) {
        // RandomAction does not only choose, it also starts the action. Its routines and state are
        // cleared before each round so that one round cannot run into the next.
        knight->StopAllRoutines();
        knight->ResetStates();
        // The skills used in earlier rounds are brought back to ready. A skill still cooling down
        // would not be among the choices and the three counts would drift apart.
        for (auto& skill : knight->Skills()) {
            auto* s = dynamic_cast<CharacterSkill*>(skill.get());
            while (!s->IsReady()) s->IncreaseTurnsCount();
        }
        knight->RandomAction();
        ++actions[knight->Action()];
        // Only the attack is sure to aim at a foe. The heal may choose somebody in the party,
        // whose position would mix into the set of foe positions.
        if (knight->Action() == CharacterEntity::ACTION_ATTACK)
            targets.insert(knight->ActionTarget()->Position());
    }
    ASSERT_EQ(actions.size(), 3u);
    // The attack and the two skills share 600 rounds, 200 each. The standard deviation is about
    // 12, so 50 either way leaves some four of them.
    for (const auto& [action, count] : actions) EXPECT_NEAR(count, 200, 50) << action;
    EXPECT_EQ(targets, (std::set<int>{0, 1, 2})) << "the last foe can be picked too";
}

TEST_F(BattleTest, BuffScopesReachTheirReceivers) {
    struct Case {
        data::BuffScope scope;
        // Which side the tapped target is on decides more than the selected receiver. It is
        // removed from the list that the other receivers are drawn from, so tapping an ally lowers
        // the allies left for AllAllies from 3 to 2, and tapping a foe leaves TwoRandomAllies
        // untouched.
        bool tapAlly;
        int allies, foes;  // receivers on each side
    };
    const Case cases[] = {
        {data::BuffScope::Self, true, 1, 0},
        {data::BuffScope::SelectedTarget, false, 0, 1},
        {data::BuffScope::SelectedAndTwoRandomTargets, false, 0, 3},
        {data::BuffScope::SelectedAndOneRandomTargets, true, 2, 0},
        {data::BuffScope::TwoRandomAllies, false, 2, 0},
        {data::BuffScope::AllAllies, true, 2, 0},            // every ally but the tapped one
        {data::BuffScope::ThreeRandomEnemies, false, 0, 2},  // the tapped foe is taken out first
        {data::BuffScope::All, false, 3, 2},  // the tapped foe is taken out of the foe list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scope));
        party->ClearCharacters();
        foes->ClearCharacters();
        CharacterEntity* caster = Place(party, 0, content.knight);
        Place(party, 1, content.archer);
        CharacterEntity* ally = Place(party, 2, content.archer);
        CharacterEntity* foe = Place(foes, 0, content.goblin);
        Place(foes, 1, content.goblin);
        Place(foes, 2, content.goblin);
        // The usage scope is opened to all so that the same skill accepts the tap on the ally as
        // well as the one on the foe. Only the buff scope is under test.
        content.heal->usageScope = data::SkillUsageScope::All;
        content.heal->buffs[0].buffScope = c.scope;
        content.heal->buffs[0].pAtkHealRate = 0;
        ASSERT_TRUE(caster->SetAction(0));
        ASSERT_TRUE(caster->DoAction(c.tapAlly ? ally : foe));
        // The buff reaches its receivers in the course of the action and not within DoAction, so
        // enough frames have to pass before they are counted.
        Frames(90);
        int allies = 0, foeCount = 0;
        for (auto* c2 : party->TurnCharacters()) allies += c2->FindBuff("heal_0") != nullptr;
        for (auto* c2 : foes->TurnCharacters()) foeCount += c2->FindBuff("heal_0") != nullptr;
        EXPECT_EQ(allies, c.allies);
        EXPECT_EQ(foeCount, c.foes);
    }
}

TEST_F(BattleTest, SkillAttackOnASingleFoeWithOneRandomStrikesItTwice) {
    CharacterEntity* caster = Place(party, 0, content.knight);
    CharacterEntity* foe = Place(foes, 0, content.goblin);
    content.venom->attacks[0].attackScope = data::AttackScope::SelectedAndOneRandomTargets;
    // Without its poison the skill's only damage is its strikes. Two of them take 170 of the
    // goblin's 200 hp, so it is still alive for the second.
    content.venom->buffs.clear();
    Recorder recorder;
    ASSERT_TRUE(caster->SetAction(1));
    // The refusal must leave the action chosen and the caster free, since the next line goes on to
    // the foe without choosing again.
    ASSERT_FALSE(caster->DoAction(caster)) << "an enemy skill refuses the caster itself";
    ASSERT_TRUE(caster->DoAction(foe));
    Frames(150);
    // Hits and misses are added because the number of strikes is what is tested, and the goblin
    // may evade either of them.
    EXPECT_EQ(recorder.hits.size() + static_cast<size_t>(recorder.misses), 2u);
    EXPECT_FALSE(caster->IsDoingAction());
}

TEST_F(BattleTest, AttackScopesStrikeTheirTargets) {
    struct Case {
        data::AttackScope scope;
        // Unlike the receivers of a buff, the random strikes of an attack may fall on the tapped
        // foe again. With three foes, the selected strike plus three random ones make 4, two of
        // them on the tapped foe, while four random ones without a selected strike find only 3
        // foes.
        int strikes;          // in all, three foes alive
        bool selectedStruck;  // the tapped foe is struck by the selected strike
    };
    const Case cases[] = {
        {data::AttackScope::SelectedTarget, 1, true},
        {data::AttackScope::SelectedAndTwoRandomTargets, 3, true},
        {data::AttackScope::SelectedAndThreeRandomTargets, 4, true},  // the three random: all foes
        {data::AttackScope::OneRandomEnemy, 1, false},
        {data::AttackScope::FourRandomEnemies, 3, false},  // only three to pick from
        {data::AttackScope::AllEnemies, 3, false},
    };
    // Counts strikes per character, whether they land or miss, keyed by the character's address,
    // so it has to be read while the case's characters still stand.
    struct PerTarget : BattleObserver {
        void OnHit(const CharacterEntity*, const BaseCharacterEntity& t, int, bool, bool) override {
            ++count[&t];
        }
        void OnMiss(const CharacterEntity*, const BaseCharacterEntity& t) override { ++count[&t]; }
        std::map<const BaseCharacterEntity*, int> count;
    };
    content.venom->buffs.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scope));
        party->ClearCharacters();
        foes->ClearCharacters();
        CharacterEntity* caster = Place(party, 0, content.knight);
        CharacterEntity* tapped = Place(foes, 0, content.goblin);
        Place(foes, 1, content.goblin);
        Place(foes, 2, content.goblin);
        // 85 a strike against 200 hp: nobody falls, even when struck twice.
        content.venom->attacks[0].attackScope = c.scope;
        PerTarget seen;
        BattleEvents::Add(&seen);
        ASSERT_TRUE(caster->SetAction(1));
        ASSERT_TRUE(caster->DoAction(tapped));
        Frames(150);
        BattleEvents::Remove(&seen);
        int total = 0;
        for (const auto& [target, count] : seen.count) total += count;
        EXPECT_EQ(total, c.strikes);
        if (c.selectedStruck) {
            // A foe that was not struck at all has no entry, and the lookup then adds one with 0,
            // so a missing selected strike shows up as a failed check.
            EXPECT_GE(seen.count[tapped], 1);
        }
        for (const auto& [target, count] : seen.count) {
            // A random pick does not take the same foe twice, so the limit is 1. The tapped foe
            // may reach 2, once selected and once picked, but only with a scope that has a
            // selected strike.
            EXPECT_LE(count, c.selectedStruck && target == tapped ? 2 : 1)
                << "each random pick once";
        }
    }
}

TEST_F(BattleTest, MovingToACharacterEndsOnContactAndToAPointSnapsOntoIt) {
    CharacterEntity* mover = Place(party, 0, content.knight);
    CharacterEntity* target = Place(foes, 0, content.goblin);
    const float targetX = target->Owner()->Position().x;
    engine::RoutineHandle move = mover->MoveTo(target, 8);
    // The loop is limited to 200 frames so that a move which never ends fails the next check
    // instead of hanging the test.
    for (int i = 0; i < 200 && move.Running(); ++i) Frames(1);
    EXPECT_FALSE(mover->IsMovingToTarget());
    // The gap must lie between 0.5 and 1.3. The upper limit proves that the mover reached the
    // target, the lower one that contact ended the walk before it was placed on the target's own
    // position, as a move to a point does.
    const float gap = targetX - mover->Owner()->Position().x;
    EXPECT_LE(gap, 1.3f) << "the capsules touch";
    EXPECT_GT(gap, 0.5f) << "stopped where it stood, not on the target";

    const engine::Vector3 point(-20, 0, 3);
    move = mover->MoveTo(point, 10);
    for (int i = 0; i < 200 && move.Running(); ++i) Frames(1);
    EXPECT_TRUE(engine::NearlyEqual(mover->Owner()->Position(), point));
}

// A walker faces its heading at every step, whatever turned it or the formation meanwhile (the
// step passes over a turn that would write what is already there).
TEST_F(BattleTest, AWalkerTurnedMidwayFacesItsHeadingAgainAtTheNextStep) {
    struct Case {
        const char* name;
        bool turnParent;
    };
    for (const Case& c : {Case{"the walker", false}, Case{"its container", true}}) {
        SCOPED_TRACE(c.name);
        // Each case places its own walker, in slot 0 and then in slot 1, so the second one does
        // not start from a container that the first has walked away from.
        CharacterEntity* mover = Place(party, c.turnParent ? 1 : 0, content.knight);
        engine::GameObject* object = mover->Owner();
        const engine::Vector3 point = object->Position() + engine::Vector3(-20, 0, 3);
        const engine::Vector3 heading = (point - object->Position()).Normalized();
        // The point is about 20 units away and the speed is 2, so the walk is far from over when
        // the test turns the walker after three frames.
        engine::RoutineHandle move = mover->MoveTo(point, 2);
        Frames(3);
        ASSERT_TRUE(move.Running());
        EXPECT_TRUE(engine::NearlyEqual(object->Forward(), heading, 1e-3f));
        engine::GameObject* turned = c.turnParent ? object->Parent() : object;
        ASSERT_NE(turned, nullptr);
        // Turning the container also swings its child around it. The position is kept and put
        // back, because from another place the way to the point would have another direction and
        // the expected heading would no longer hold.
        const engine::Vector3 standing = object->Position();
        turned->SetRotation(turned->Rotation() * engine::Quaternion::Euler(0, 70, 0));
        object->SetPosition(standing);  // turned where it stands, still short of the point
        Frames(1);
        ASSERT_TRUE(move.Running());
        EXPECT_TRUE(engine::NearlyEqual(object->Forward(), heading, 1e-3f))
            << object->Forward().x << " " << object->Forward().z;
        // A faster move to the same point replaces the slow one, so that the walk is over before
        // the next case starts.
        move = mover->MoveTo(point, 50);
        for (int i = 0; i < 200 && move.Running(); ++i) Frames(1);
    }
}

TEST_F(BattleTest, ProjectileLandsAndTheAttackerWaitsForIt) {
    CharacterEntity* archer = Place(party, 0, content.archer);
    CharacterEntity* foe = Place(foes, 0, content.goblin);
    Recorder recorder;
    // No action is set first, since a character that has chosen nothing is on its plain attack.
    ASSERT_TRUE(archer->DoAction(foe));
    // After 10 frames the projectile is still on its way, and the archer must count as acting
    // until it lands. An action that ended with the shot would let the next turn begin before the
    // damage is dealt.
    Frames(10);
    EXPECT_TRUE(archer->IsDoingAction());
    Frames(120);
    EXPECT_EQ(recorder.hits.size() + static_cast<size_t>(recorder.misses), 1u);
    EXPECT_TRUE(archer->Damages().empty());
    EXPECT_FALSE(archer->IsDoingAction());
}

TEST_F(BattleTest, AShotWithNobodyToAimAtEndsTheActionAtOnce) {
    // A wave whose foes are dead on arrival (no hp) leaves an automatic attack without a target;
    // a projectile with no target never lands, and the archer waited for it for ever.
    CharacterEntity* archer = Place(party, 0, content.archer);
    // No foe has been placed, so the choice finds no target, and the shot has to be dropped
    // instead of being kept among the pending damages.
    archer->RandomAction();
    ASSERT_EQ(archer->ActionTarget(), nullptr);
    Frames(120);
    EXPECT_TRUE(archer->Damages().empty());
    EXPECT_FALSE(archer->IsDoingAction());
}

TEST_F(BattleTest, FormationFillsFromTheSelectedFormationThenTheHelper) {
    auto me = std::make_shared<player::Player>();
    me->SetId("me");
    me->SetSelectedFormation("F1");
    player::Player::SetCurrentPlayer(me);
    player::PlayerItem::SetData(Item(content.knight, "k"));
    player::PlayerItem::SetData(Item(content.archer, "a"));
    // The records come in the order 2, 0, 1, 3 to show that the result is sorted by slot. Slot 1
    // holds no item and slot 3 names an item the player does not own, and both have to be passed
    // over without stopping the rest.
    for (auto [slot, id] :
         {std::pair{2, "a"}, std::pair{0, "k"}, std::pair{1, ""}, std::pair{3, "sold"}}) {
        auto record = std::make_shared<player::PlayerFormation>();
        record->SetPlayerId("me");
        record->SetDataId("F1");
        record->SetPosition(slot);
        record->SetItemId(id);
        player::PlayerFormation::SetData(record);
    }
    auto helper = std::make_shared<player::Player>();
    helper->SetMainCharacter("ARCHER");
    helper->SetMainCharacterExp(300);
    // The run is static state shared by the tests, so it is reset here before the helper enters it
    // and again at the end, before another test could find the helper in its party.
    GamePlayManager::ResetRun();
    // The helper is part of the run; only StartStage sets it, so a formation reads it from there.
    BaseGamePlayManager::StartStage(content.stage, helper);  // no service: logs, keeps the helper
    party->SetFormationCharacters();
    std::vector<int> order;
    for (const auto& [slot, character] : party->Characters()) order.push_back(slot);
    // The helper stands in slot 5, behind the player's own slots, although 1, 3 and 4 are free.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(party->Characters().back().second->Item()->Id(), "_Helper");
    // The helper's item is built from the player record, with its level worked out from the 300
    // experience.
    EXPECT_EQ(party->Characters().back().second->Item()->Level(), 3);

    // A hero without a model leaves the slot empty: the call answers null and logs, so callers
    // have to check the result.
    EXPECT_EQ(party->SetCharacter(4, Item(content.noModel)), nullptr);
    EXPECT_TRUE(log.Sink().Contains("Character's model is empty, this MUST be set"));
    GamePlayManager::ResetRun();
}

// The screens draw a hero's battle figure only through their slot, which registering the
// battle's templates fills; without it (or without a template for the model) the icon shows.
TEST_F(BattleTest, ScreensShowTheBattleFigureOnlyOnceTheTemplatesOfferIt) {
    // The slot is shared by all screens and may have been filled earlier, so it is emptied first
    // to get the case without a figure.
    vantorra::screens::ScreenServices::Current().characterFigure = {};
    engine::GameObject* panel = world.CreateObject("Panel");
    const auto knight = Item(content.knight, "knight-1");
    engine::GameObject* shown = vantorra::screens::ShowCharacterModel(panel, *knight, "Model");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<BaseCharacterEntity>(), nullptr) << "the icon, with no slot";
    EXPECT_NE(shown->GetComponent<engine::Image>(), nullptr);

    scenes::RegisterBattleTemplates(world, content.db);
    shown = vantorra::screens::ShowCharacterModel(panel, *knight, "Figure");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name(), "Figure");
    const auto* figure = shown->GetComponent<BaseCharacterEntity>();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->Item(), nullptr);
    EXPECT_NE(figure->Item(), knight) << "a copy, never the player's own record";
    EXPECT_EQ(figure->Item()->Id(), "knight-1");

    // Even with the slot filled, a hero whose model has no template falls back to the icon. A
    // screen therefore always gets an object to show and must not count on a BaseCharacterEntity
    // being on it.
    const auto noModel = Item(content.noModel);
    shown = vantorra::screens::ShowCharacterModel(panel, *noModel, "Plain");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<BaseCharacterEntity>(), nullptr);
    vantorra::screens::ScreenServices::Current().characterFigure = {};
}

TEST_F(BattleTest, EnvironmentCoversTheStripAndRecyclesTheFirstPiece) {
    engine::Prefab piece;
    // The collider is switched off and serves only as a measure: its width of 10 is the distance
    // at which the pieces are set side by side.
    piece.build = [](engine::GameObject& root) {
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->SetSize({10, 2, 2});
        box->SetEnabled(false);
        root.AddComponent<EnvironmentObject>();
    };
    BattleAssets::Of(world).Register(AssetKind::Scenery, "piece", piece);
    engine::GameObject* object = world.CreateObject("Environment");
    auto* environment = object->AddComponent<EnvironmentManager>();
    environment->recycleBounds = engine::Bounds::FromMinMax({-15, -1, -1}, {15, 1, 1});
    environment->spawningObjects = {data::AssetRef{"piece"}};
    environment->SpawnObjects();
    std::vector<float> xs;
    for (auto* p : environment->Objects()) xs.push_back(p->Owner()->Position().x);
    // The first centre lies on the left edge of the strip, at -15, and the others follow every 10
    // units. The last one, at 25, spans 20 to 30 and lies wholly beyond the right edge at 15,
    // ready to move in.
    EXPECT_EQ(xs, (std::vector<float>{-15, -5, 5, 15, 25}));

    environment->moveSpeed = 10;
    EnvironmentObject* first = environment->Objects().front();
    Frames(1, 0.5f);  // 5 units left: the first piece spans -25..-15 and still touches the strip
    EXPECT_EQ(environment->Objects().front(), first);
    // After a further 5 units the centres are -25, -15, -5, 5 and 15. The first piece has left the
    // strip and moves to 15 + 10 = 25, which restores the starting picture with another piece in
    // front.
    Frames(1, 0.5f);  // now -30..-20: it goes to the back, one piece width behind the last
    xs.clear();
    for (auto* p : environment->Objects()) xs.push_back(p->Owner()->Position().x);
    EXPECT_EQ(xs, (std::vector<float>{-15, -5, 5, 15, 25}));
    EXPECT_EQ(environment->Objects().back(), first);
    world.DestroyImmediate(object);
}

// A manager over the fixture's formations that is never ticked, so its entrance never starts and
// the tests drive the turns themselves; the party waits for input (auto play off, no menu).
class TurnTest : public BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        // The forced value overrides the stored option, so the tests do not depend on any
        // settings. It is static, and TearDown has to lift it again.
        BaseGamePlayManager::SetForcedAutoPlay(false);
        engine::GameObject* object = world.CreateObject("Manager");
        // The object stays inactive while the manager is added and given its formations.
        // Activating it only afterwards means that the manager does not wake up with both
        // formations still null.
        object->SetActive(false);
        manager = object->AddComponent<GamePlayManager>();
        manager->playerFormation = party;
        manager->foeFormation = foes;
        object->SetActive(true);
        BattleEvents::Add(&turns);
    }
    void TearDown() override {
        // The observer is a member of this fixture and the manager uses the fixture's formations,
        // so both are taken out before the base class tears the world down.
        BattleEvents::Remove(&turns);
        world.DestroyImmediate(manager->Owner());
        BaseGamePlayManager::SetForcedAutoPlay(std::nullopt);
        BattleTest::TearDown();
    }
    struct Turns : BattleObserver {
        void OnTurn(const GamePlayManager&, const CharacterEntity& actor, int) override {
            actors.push_back(CharacterLabel(&actor));
        }
        std::vector<std::string> actors;
    } turns;
    // The speed is written to the hero's shared data, so it counts for every character placed from
    // that hero, on either side.
    void SetSpeed(data::CharacterItem* hero, int spd) {
        hero->attributes.spd = data::Int32Attribute{{spd, spd, 1}};
    }
    GamePlayManager* manager = nullptr;
};

TEST_F(TurnTest, HighestTimeCountActsTiesGoFirstInOrderAndTheFastActTwice) {
    SetSpeed(content.knight, 30);
    SetSpeed(content.archer, 12);
    SetSpeed(content.goblin, 0);
    Place(party, 0, content.knight);
    Place(party, 1, content.archer);
    CharacterEntity* slow = Place(party, 2, content.goblin);
    // After the two picks of P0 the counts go to 30, 36 and 3, so P1 acts. P1 restarts while P0
    // was not picked and keeps its 30, which gives 60, 12 and 4, and then 30, 24 and 5.
    for (int i = 0; i < 5; ++i) manager->NewTurn();
    // A 30 / B 12 / slow 1 per pick: A, A (60 vs 24), then B reaches 36 > 30 ...
    EXPECT_EQ(turns.actors, (std::vector<std::string>{"P0", "P0", "P1", "P0", "P0"}));
    EXPECT_EQ(slow->currentTimeCount, 5) << "a speed below 2 gains 1 per pick";

    turns.actors.clear();
    SetSpeed(content.goblin, 30);
    // New characters start with new counts, so both gain 30 on the first pick and tie. Slot 3 is
    // filled before slot 1 to show that the order of placing decides and not the slot number.
    party->ClearCharacters();
    Place(party, 3, content.goblin);
    Place(party, 1, content.knight);
    manager->NewTurn();
    EXPECT_EQ(turns.actors, (std::vector<std::string>{"P3"}))
        << "placed first, so first on the tie";
}

TEST_F(TurnTest, PoisonDeathAtTurnStartEndsTheTurnAtOnce) {
    SetSpeed(content.knight, 50);
    CharacterEntity* poisoned = Place(party, 0, content.knight);
    Place(party, 1, content.archer);
    SetSpeed(content.goblin, 1);
    CharacterEntity* giver = Place(foes, 0, content.goblin);
    poisoned->ApplyBuff(giver, 1, content.venom, 0);  // -20 per tick
    // The hp is lowered after the poison is applied, because the application already ticks once.
    // In the other order the knight would die at once, lose the poison with its other buffs, and
    // never start the turn this test needs.
    poisoned->SetHp(10);
    manager->NewTurn();
    EXPECT_LE(poisoned->Hp(), 0);
    // The turn is announced before the buffs tick, so P0 still appears in the list. The tick takes
    // it from 10 to -10, and the same NewTurn call goes on to the next living character.
    EXPECT_EQ(turns.actors, (std::vector<std::string>{"P0", "P1"}));
    EXPECT_EQ(manager->ActiveCharacter(), party->TurnCharacters()[1]);
}

// A stun of 2 turns skips the receiver's next two turns (the second tick ends it) and each
// skipped turn restarts its time count as an action does.
TEST_F(TurnTest, AStunnedCharacterSkipsItsTurnsWhileTheStunLasts) {
    SetSpeed(content.knight, 50);
    SetSpeed(content.goblin, 1);
    CharacterEntity* stunned = Place(party, 0, content.knight);
    CharacterEntity* foe = Place(foes, 0, content.goblin);
    stunned->ApplyBuff(foe, 1, content.tactics, 0);
    ASSERT_TRUE(stunned->IsStunned());
    struct Stuns : BattleObserver {
        void OnStunned(const CharacterEntity& c) override { labels.push_back(CharacterLabel(&c)); }
        void OnAction(const CharacterEntity&) override { ++actions; }
        std::vector<std::string> labels;
        int actions = 0;
    } stuns;
    BattleEvents::Add(&stuns);
    // One call runs three turns, since a skipped turn leads straight into the next. P0 reaches 50
    // each time and restarts, while the foe gathers 1, 2 and 3, which the last checks read back.
    manager->NewTurn();
    BattleEvents::Remove(&stuns);
    EXPECT_EQ(turns.actors, (std::vector<std::string>{"P0", "P0", "P0"}));
    EXPECT_EQ(stuns.labels, (std::vector<std::string>{"P0", "P0"}));
    EXPECT_EQ(stuns.actions, 0) << "the third turn waits for the player";
    EXPECT_FALSE(stunned->IsStunned());
    EXPECT_EQ(stunned->currentTimeCount, 50) << "restarted after each skipped turn";
    EXPECT_EQ(foe->currentTimeCount, 3);
}

TEST_F(TurnTest, ReviveRestoresTheWholePartyAndLeavesTheFoesAsTheyWere) {
    CharacterEntity* dead = Place(party, 0, content.knight);
    CharacterEntity* hurt = Place(party, 1, content.archer);
    CharacterEntity* foe = Place(foes, 0, content.goblin);
    dead->SetHp(-5);
    hurt->SetHp(7);
    foe->SetHp(33);
    // The revive covers the fallen and the merely wounded alike, brings each to its own maximum,
    // and starts a turn itself, so the caller must not start another.
    manager->OnRevive();
    EXPECT_EQ(dead->Hp(), 500);
    EXPECT_EQ(hurt->Hp(), 300);
    EXPECT_EQ(foe->Hp(), 33);
    EXPECT_FALSE(manager->IsEnding());
    EXPECT_EQ(turns.actors.size(), 1u) << "a new turn starts";
    EXPECT_EQ(manager->CountDeadCharacters(), 0);
}

}  // namespace
}  // namespace vantorra::battle::testing

namespace vantorra::battle::testing {
namespace {

// A stand-in for the pause screen.
struct PausePanel final : engine::Component, IBattlePanel {
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    bool visible = false;
};

class OptionsTest : public TurnTest {
public:
    void SetUp() override {
        // The process id in the name gives each test process its own settings, so processes
        // running at the same time do not overwrite one another's options.
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-battle-options-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
        // The settings are opened before the base class creates the manager, so that the manager
        // finds this file whenever it first asks for an option.
        engine::Settings::Open(directory_ / "settings.json");
        TurnTest::SetUp();
        // The base fixture forces auto play off. The force is lifted here, because otherwise it
        // would answer in place of the stored option.
        BaseGamePlayManager::SetForcedAutoPlay(std::nullopt);
    }
    void TearDown() override {
        // The manager goes first, while the settings it reads are still open. They are then closed
        // before their directory is deleted.
        TurnTest::TearDown();
        engine::Settings::Close();
        std::filesystem::remove_all(directory_);
    }
    std::filesystem::path directory_;
};

TEST_F(OptionsTest, StoredOptionsReadAboveZeroAsOnAndWriteOneOrZero) {
    engine::Settings::SetInt("G_IS_AUTO_PLAY", 2);
    EXPECT_TRUE(manager->IsAutoPlay());
    EXPECT_FALSE(manager->IsSpeedMultiply());
    manager->SetIsSpeedMultiply(true);
    EXPECT_EQ(engine::Settings::GetInt("G_IS_SPEED_MULTIPLY"), 1);
    manager->SetIsAutoPlay(false);
    EXPECT_EQ(engine::Settings::GetInt("G_IS_AUTO_PLAY"), 0);
    // The value is changed behind the manager's back. Only SetIsAutoPlay replaces what the manager
    // has already read, so a direct write to the settings has no effect during a battle.
    engine::Settings::SetInt("G_IS_AUTO_PLAY", 1);
    EXPECT_FALSE(manager->IsAutoPlay()) << "the cached value answers until it is set again";
}

TEST_F(OptionsTest, TheStoredAutoPolicyIsRandomUnlessItReadsSmart) {
    const struct {
        int stored;
        AutoPolicy expected;
    } cases[] = {{0, AutoPolicy::Random},
                 {1, AutoPolicy::Smart},
                 {2, AutoPolicy::Random},
                 {-1, AutoPolicy::Random},
                 {INT_MIN, AutoPolicy::Random}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Only the exact number 1 means Smart. This differs from the on and off options, where a 2
        // also counts as on, so a number that is not known falls back to Random.
        EXPECT_EQ(AutoPolicyFromNumber(c.stored), c.expected);
    }
    // The stored entry has the wrong type and must read as the default without failing. Setting
    // the policy then replaces the text with a number.
    engine::Settings::SetString("G_AUTO_POLICY", "smart");
    EXPECT_EQ(manager->GetAutoPolicy(), AutoPolicy::Random) << "a text is no stored policy";
    manager->SetAutoPolicy(AutoPolicy::Smart);
    EXPECT_EQ(engine::Settings::GetInt("G_AUTO_POLICY"), 1);
    EXPECT_EQ(manager->GetAutoPolicy(), AutoPolicy::Smart);
}

// The Smart turn is a choice like a tap: the wounded ally is healed through ChooseAction.
TEST_F(OptionsTest, TheSmartPolicyHealsAWoundedAllyThroughTheChoiceATapMakes) {
    SetSpeed(content.knight, 50);
    SetSpeed(content.goblin, 1);
    CharacterEntity* healer = Place(party, 0, content.knight);
    CharacterEntity* wounded = Place(party, 1, content.archer);
    Place(foes, 0, content.goblin);
    // A fifth of 300 is 60 hp, low enough for the policy to prefer the heal to an attack on the
    // goblin that is also there.
    wounded->SetHp(wounded->MaxHp() * 0.2f);
    manager->SetAutoPolicy(AutoPolicy::Smart);
    // Both options are set before the turn starts, because with auto play on NewTurn makes the
    // choice itself. No frame has to pass before the healer is acting.
    manager->SetIsAutoPlay(true);
    manager->NewTurn();
    ASSERT_EQ(manager->ActiveCharacter(), healer);
    EXPECT_TRUE(healer->IsDoingAction());
    EXPECT_EQ(healer->Action(), 0) << "the heal, not the attack";
    EXPECT_EQ(healer->ActionTarget(), wounded);
}

TEST_F(OptionsTest, SwitchingAutoPlayOnMakesTheWaitingPartyMemberActAndPauseStopsTime) {
    CharacterEntity* hero = Place(party, 0, content.knight);
    Place(foes, 0, content.goblin);
    SetSpeed(content.goblin, 1);
    manager->NewTurn();
    ASSERT_EQ(manager->ActiveCharacter(), hero);
    Frames(1);
    EXPECT_FALSE(hero->IsDoingAction()) << "waits for the player";
    // The turn has already begun and is waiting for input, so the switch has to reach a hero in
    // the middle of its turn and not only the next one. It is checked one frame later.
    manager->SetIsAutoPlay(true);
    Frames(1);
    EXPECT_TRUE(hero->IsDoingAction());

    auto* pause = world.CreateObject("Pause")->AddComponent<PausePanel>();
    manager->uiPauseGame.Set(pause);
    pause->Show();
    // The frame sees the visible panel and sets the time scale to 0. Frames still have to run at
    // that scale, since it is a later frame that notices the hidden panel and sets the speed
    // again, here the doubled one.
    Frames(1);
    EXPECT_EQ(world.Time().timeScale, 0);
    pause->Hide();
    manager->SetIsSpeedMultiply(true);
    Frames(1);
    EXPECT_EQ(world.Time().timeScale, 2);
}

}  // namespace
}  // namespace vantorra::battle::testing

namespace vantorra::battle::testing {
namespace {

// Taps go through the tap input's camera and the characters' trigger capsules.
class TapTest : public TurnTest {
public:
    void SetUp() override {
        TurnTest::SetUp();
        // Input is global, so events left over from another test are dropped before the first tap
        // and again in TearDown.
        engine::Input::Reset();
        // The projection from world to screen depends on the size of the screen. It is fixed so
        // that the computed tap positions do not vary with the surroundings.
        engine::Screen::SetSize(800, 600);
        engine::GameObject* eye = world.CreateObject("Camera");
        eye->SetPosition({0, 1, -20});
        camera = eye->AddComponent<engine::Camera>();
        eye->AddComponent<screens::BattleTapInput>()->inputCamera = camera;
        // The queued events are taken in by BeginFrame at the input stage of each world frame.
        // Without this hook the taps would stay in the queue and the tap input would see nothing.
        inputHook = world.AddHook(engine::World::Hook::Input, [] { engine::Input::BeginFrame(); });
    }
    void TearDown() override {
        world.RemoveHook(inputHook);
        engine::Input::Reset();
        TurnTest::TearDown();
    }
    // Taps where the character's body shows on screen and lets the frame run.
    void Tap(const CharacterEntity* character) {
        // The tap is aimed at the body container and not at the object's own position, so that the
        // point falls inside the capsule.
        const engine::Vector3 screen =
            camera->WorldToScreenPoint(character->BodyEffectContainer()->Position());
        engine::InputEvent down;
        down.type = engine::InputEvent::Type::PointerDown;
        down.position = {screen.x, screen.y};
        engine::Input::Queue(down);
        engine::InputEvent up = down;
        up.type = engine::InputEvent::Type::PointerUp;
        // The press and the release each get a frame of their own, so the tap input sees the
        // pointer go down and then up, as with a real finger.
        Frames(1);
        engine::Input::Queue(up);
        Frames(1);
    }
    engine::Camera* camera = nullptr;
    int inputHook = 0;
};

TEST_F(TapTest, ATapOnAFoeStartsTheAttackAndRefusedTapsKeepThePartyWaiting) {
    SetSpeed(content.knight, 50);
    CharacterEntity* hero = Place(party, 0, content.knight);
    CharacterEntity* ally = Place(party, 2, content.archer);
    CharacterEntity* dead = Place(foes, 0, content.goblin);
    CharacterEntity* foe = Place(foes, 4, content.goblin);
    // The foe dies before the turn starts and stays in its slot, so there is still a body to tap
    // while the rules have to refuse it.
    dead->SetHp(0);
    manager->NewTurn();
    ASSERT_EQ(manager->ActiveCharacter(), hero);
    // Snap everyone onto their slots (the entrance walk would) before aiming.
    for (auto* c : {hero, ally, dead, foe}) c->Owner()->SetPosition(c->Container()->Position());

    Tap(ally);
    EXPECT_FALSE(hero->IsDoingAction()) << "an ally is no target for the attack";
    Tap(dead);
    EXPECT_FALSE(hero->IsDoingAction()) << "nor is a dead foe";
    // All three taps fall in the same turn. That the last one starts the attack shows that the two
    // refusals neither ended the turn nor dropped the chosen action.
    Tap(foe);
    EXPECT_TRUE(hero->IsDoingAction());
    EXPECT_EQ(hero->ActionTarget(), foe);
}

// The one way in for a choice, as a tap, auto play or a replay makes it: the action, then the
// target by its label ("-" for none, as auto play casts a Self or All skill). Whatever the rules
// refuse leaves the hero waiting for another choice.
TEST_F(TurnTest, ChooseActionTakesTheActionAndTheTargetByLabelAndRefusesWhatTheRulesRefuse) {
    SetSpeed(content.knight, 50);
    struct Case {
        const char* what;
        int action;
        const char* target;
        bool accepted;
        // Set only by the cases that change it. The same call, action 0 without a target, is
        // refused while the heal is for an ally and accepted once it is for oneself or for all.
        data::SkillUsageScope healScope = data::SkillUsageScope::Ally;
    };
    const Case cases[] = {
        {"an ally for the attack", CharacterEntity::ACTION_ATTACK, "P2", false},
        {"a dead foe", CharacterEntity::ACTION_ATTACK, "F0", false},
        {"nobody under that label", CharacterEntity::ACTION_ATTACK, "F3", false},
        {"no such skill", 7, "F4", false},
        {"a foe for the heal", 0, "F4", false},
        {"an ally for the heal", 0, "P2", true},
        {"a foe for the attack", CharacterEntity::ACTION_ATTACK, "F4", true},
        {"no target for the attack", CharacterEntity::ACTION_ATTACK, "-", false},
        {"no target for the heal on an ally", 0, "-", false},
        {"no target for a heal on oneself", 0, "-", true, data::SkillUsageScope::Self},
        {"no target for a heal on all", 0, "-", true, data::SkillUsageScope::All},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The skill data is shared and keeps the scope of the previous case, so it is written for
        // each one, also where the default is meant.
        content.heal->usageScope = c.healScope;
        CharacterEntity* hero = Place(party, 0, content.knight);
        Place(party, 2, content.archer);
        Place(foes, 0, content.goblin)->SetHp(0);
        CharacterEntity* foe = Place(foes, 4, content.goblin);
        manager->NewTurn();
        ASSERT_EQ(manager->ActiveCharacter(), hero);
        EXPECT_EQ(manager->ChooseAction(c.action, c.target), c.accepted);
        EXPECT_EQ(hero->IsDoingAction(), c.accepted);
        if (c.accepted) {
            // The label is looked up again for the comparison. For \"-\" no character is found,
            // and the hero must then have no target either.
            EXPECT_EQ(hero->ActionTarget(), manager->FindCharacter(c.target));
            EXPECT_FALSE(manager->ChooseAction(c.action, c.target)) << "one choice a turn";
        }
        // The foes are selectable only as long as a choice is open. After a refusal they may still
        // be lit, so that case is left out of the check.
        EXPECT_FALSE(foe->selectable && c.accepted) << "nobody is lit once it is chosen";
        // An accepted action is still running here. Clearing both sides and letting a frame pass
        // gives the next case new characters under the same labels.
        party->ClearCharacters();
        foes->ClearCharacters();
        Frames(1);
    }
    // Not the party's turn: a foe acting is no one to choose for.
    CharacterEntity* foe = Place(foes, 0, content.goblin);
    // At 90 the goblin is ahead of the archer and gets the turn. P0 would be a fitting target for
    // its attack, so the refusal rests on whose turn it is and not on the target.
    SetSpeed(content.goblin, 90);
    Place(party, 0, content.archer);
    manager->NewTurn();
    ASSERT_EQ(manager->ActiveCharacter(), foe);
    EXPECT_FALSE(manager->ChooseAction(CharacterEntity::ACTION_ATTACK, "P0"));
}

}  // namespace
}  // namespace vantorra::battle::testing
