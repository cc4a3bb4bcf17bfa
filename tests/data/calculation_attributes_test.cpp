// Stat set arithmetic, applying rates and the localised description.
#include "data/CalculationAttributes.h"

#include <gtest/gtest.h>

#include "localisation/LanguageManager.h"

namespace vantorra::data {
namespace {

// A field set on one side only is combined with the other side's default of 0, which is why
// accRate turns negative in the difference.
TEST(CalculationAttributes, AddAndSubtractFieldByFieldWithoutTouchingOperands) {
    CalculationAttributes a;
    a.hp = 10;
    a.critChance = 0.1f;
    a.blockDamageRate = 2;
    CalculationAttributes b;
    b.hp = 5;
    b.accRate = 0.25f;
    b.blockDamageRate = 0.5f;
    const CalculationAttributes sum = a + b;
    EXPECT_EQ(sum.hp, 15);
    EXPECT_EQ(sum.accRate, 0.25f);
    EXPECT_FLOAT_EQ(sum.critChance, 0.1f);
    EXPECT_EQ(sum.blockDamageRate, 2.5f);
    const CalculationAttributes difference = a - b;
    EXPECT_EQ(difference.hp, 5);
    EXPECT_EQ(difference.accRate, -0.25f);
    EXPECT_EQ(a.hp, 10);
    EXPECT_EQ(b.hp, 5);
}

// The flat stats are rounded up after scaling, while rates and critDamageRate keep their
// fractions. Up means toward positive infinity, so a negative stat moves closer to zero.
TEST(CalculationAttributes, MultiplyRoundsFlatValuesUpAndScalesTheRest) {
    CalculationAttributes a;
    a.hp = 10.2f;
    a.pAtk = 10;
    a.spd = -3.5f;
    a.hpRate = 0.1f;
    a.critDamageRate = 1.5f;
    const CalculationAttributes scaled = a * 1.5f;
    EXPECT_EQ(scaled.hp, 16);    // 15.3 up
    EXPECT_EQ(scaled.pAtk, 15);  // exact stays
    EXPECT_EQ(scaled.spd, -5);   // -5.25 up is -5
    EXPECT_FLOAT_EQ(scaled.hpRate, 0.15f);
    EXPECT_FLOAT_EQ(scaled.critDamageRate, 2.25f);
    // 10 * 1.1f is exactly 11 in single precision: no point is added by rounding up.
    CalculationAttributes ten;
    // 1.1f is slightly more than 1.1. In double precision the product would be about 11.0000002
    // and round up to 12, so it has to be brought to single precision before the rounding.
    ten.hp = 10;
    EXPECT_EQ((ten * 1.1f).hp, 11);
}

TEST(CalculationAttributes, ApplyRatesAddsRoundedUpShareOnceAndClearsRates) {
    CalculationAttributes a;
    a.hp = 101;
    a.hpRate = 0.15f;
    a.pAtk = 40;
    a.pAtkRate = -0.5f;
    a.critChance = 0.2f;
    // Each share is taken from its own flat stat: pAtk becomes 40 + 40 * -0.5 = 20. With the rates
    // cleared in the result, applying them again would add nothing. critChance is not such a rate
    // and passes through.
    const CalculationAttributes applied = a.ApplyRates();
    EXPECT_EQ(applied.hp, 117);  // 101 + ceil(15.15)
    EXPECT_EQ(applied.pAtk, 20);
    EXPECT_EQ(applied.hpRate, 0);
    EXPECT_EQ(applied.pAtkRate, 0);
    EXPECT_FLOAT_EQ(applied.critChance, 0.2f);
}

// SetUp runs before each test of this fixture, so the language manager is started before a
// description is built.
class DescriptionTest : public ::testing::Test {
protected:
    void SetUp() override { app::LanguageManager().Start(); }
};

// A line appears when either the value or the bonus is not zero, and the bonus follows a plus
// sign. Flat values get thousands separators, while rates and chances print as percentages, so
// 0.05 reads 5%.
TEST_F(DescriptionTest, OneLinePerNonZeroFieldInFieldOrder) {
    struct Case {
        const char* name;
        CalculationAttributes values;
        CalculationAttributes bonus;
        const char* expected;
    };
    CalculationAttributes speedOnly;
    speedOnly.spd = 12;
    // critChance is set before pDef here but prints after it: the order of the lines does not
    // depend on the order of assignment.
    CalculationAttributes mixed;
    mixed.hp = 1500;
    mixed.critChance = 0.05f;
    mixed.pDef = 30;
    CalculationAttributes mixedBonus;
    mixedBonus.hp = 250;
    mixedBonus.mAtkRate = 0.1f;
    CalculationAttributes blockRate;
    blockRate.blockDamageRate = 2;
    blockRate.acc = 7;
    const Case cases[] = {
        {"nothing", {}, {}, ""},
        {"a single field ends with a line break", speedOnly, {}, "Speed: 12\n"},
        {"bonus-only fields show with a zero value", mixed, mixedBonus,
         "Hp: 1,500+250\nP.Def: 30\nM.Atk Rate: 0%+10%\nCritical Chance: 5%\n"},
        {"the block damage rate line is the only one without a break",
         blockRate,
         {},
         "Accuracy: 7\nBlock Damage Rate: 200%"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.values.GetDescription(c.bonus), c.expected) << c.name;
}

}  // namespace
}  // namespace vantorra::data
