// Level curves: every rounding case, the ends, levels past the maximum, scaling and sums.
#include "data/Attribute.h"

#include <gtest/gtest.h>

#include <climits>

#include "data/Attributes.h"

namespace vantorra::data {
namespace {

// Within a normal range the expected results follow min + (max - min) * t^growth, where t = (level
// - 1) / (maxLevel - 1), rounded to the nearest integer with halves going to the even one.
Int32Attribute Curve(int min, int max, float growth) {
    return Int32Attribute{{min, max, growth}};
}

TEST(Int32Attribute, CalculateTable) {
    struct Case {
        const char* name;
        Int32Attribute curve;
        int level;
        int maxLevel;
        int expected;
    };
    // With growth 2, level 5 of 10 has t = 4/9, so 10 + 90 * 0.1975 = 27.8 gives 28. Level 19 has
    // t = 2 and runs on to 10 + 180 = 190. A maximum level of 1 or less leaves no usable divisor,
    // so level 1 gives min and higher levels give max.
    const Case cases[] = {
        {"straight line, first level", Curve(10, 100, 1), 1, 10, 10},
        {"straight line, middle", Curve(10, 100, 1), 5, 10, 50},
        {"straight line, maximum", Curve(10, 100, 1), 10, 10, 100},
        {"growth 2 bends down", Curve(10, 100, 2), 5, 10, 28},
        {"growth 0.5 bends up", Curve(100, 1000, 0.5f), 2, 10, 400},
        {"2.5 rounds to even 2", Curve(0, 5, 1), 2, 3, 2},
        {"3.5 rounds to even 4", Curve(0, 7, 1), 2, 3, 4},
        {"-2.5 rounds to even -2", Curve(0, -5, 1), 2, 3, -2},
        {"level 0 gives min", Curve(10, 100, 1), 0, 10, 10},
        {"negative level gives min", Curve(10, 100, 1), -3, 10, 10},
        {"maximum level 0, level 1", Curve(10, 100, 1), 1, 0, 10},
        {"maximum level 0, level 5", Curve(10, 100, 1), 5, 0, 100},
        {"maximum level 1, level 2", Curve(10, 100, 1), 2, 1, 100},
        {"past the maximum continues", Curve(10, 100, 1), 19, 10, 190},
        {"decreasing curve", Curve(100, 10, 1), 4, 10, 70},
        {"growth 0 jumps to max", Curve(10, 100, 0), 2, 10, 100},
    };
    for (const auto& c : cases) {
        // All rows share this one assertion, so the name is what tells a failing row apart.
        EXPECT_EQ(c.curve.Calculate(c.level, c.maxLevel), c.expected) << c.name;
    }
}

TEST(Int32Attribute, ExtremeValuesSaturateInsteadOfOverflowing) {
    // The full span does not fit in 32 bits; evaluating must neither wrap nor trap.
    const Int32Attribute wide = Curve(INT_MIN, INT_MAX, 1);
    EXPECT_EQ(wide.Calculate(1, 3), INT_MIN);
    EXPECT_EQ(wide.Calculate(3, 3), INT_MAX);
    // The exact midpoint is -0.5. The tolerance of 256 is one step between neighbouring single
    // precision values just above 2^31, so a float evaluation passes.
    EXPECT_NEAR(wide.Calculate(2, 3), 0, 256);
    // Here t is 99, which puts the raw result far outside the int range; it has to be clamped
    // before the conversion to int.
    EXPECT_EQ(Curve(0, INT_MAX, 1).Calculate(100, 2), INT_MAX);
    EXPECT_EQ(Curve(0, INT_MIN, 1).Calculate(100, 2), INT_MIN);
    // t is just above 1, and the tiny excess over 10 disappears in the rounding.
    EXPECT_EQ(Curve(0, 10, 1).Calculate(INT_MAX, INT_MAX - 1), 10);
    EXPECT_EQ((Curve(INT_MAX, 1, 1) * 4.0f).minValue, INT_MAX);
}

// Growth is the exponent of the curve, not a value on it, so scaling leaves it alone. 49.5 goes to
// 50 because 50 is the even neighbour, not because halves go up.
TEST(Int32Attribute, MultiplyRoundsBothEndsHalfToEvenAndKeepsGrowth) {
    const Int32Attribute scaled = Curve(5, 7, 1.5f) * 0.5f;
    EXPECT_EQ(scaled.minValue, 2);  // 2.5
    EXPECT_EQ(scaled.maxValue, 4);  // 3.5
    EXPECT_EQ(scaled.growth, 1.5f);
    const Int32Attribute grown = Curve(10, 33, 1) * 1.5f;
    EXPECT_EQ(grown.minValue, 15);
    EXPECT_EQ(grown.maxValue, 50);  // 49.5
}

TEST(SingleAttribute, CalculateAndMultiplyWithoutRounding) {
    const SingleAttribute curve{{0.5f, 2.5f, 1}};
    EXPECT_FLOAT_EQ(curve.Calculate(1, 5), 0.5f);
    EXPECT_FLOAT_EQ(curve.Calculate(3, 5), 1.5f);
    EXPECT_FLOAT_EQ(curve.Calculate(5, 5), 2.5f);
    EXPECT_FLOAT_EQ(curve.Calculate(7, 0), 2.5f);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro argument at their commas. The value is (1/2)^2 = 0.25.
    EXPECT_FLOAT_EQ((SingleAttribute{{0, 1, 2}}.Calculate(2, 3)), 0.25f);
    const SingleAttribute scaled = curve * 0.3f;
    EXPECT_FLOAT_EQ(scaled.minValue, 0.15f);
    EXPECT_FLOAT_EQ(scaled.maxValue, 0.75f);
}

// The total adds the table entries of the levels below the target, so level 5 costs 100 + 200 +
// 300 + 400 = 1000 and its own 500 is left out. The target is capped at the maximum level, and a
// maximum of 0 leaves nothing to add.
TEST(TotalExpToLevel, SumsTheTableBelowTheTargetLevel) {
    const Int32Attribute table = Curve(100, 500, 1);  // maximum 5: 100, 200, 300, 400, 500
    EXPECT_EQ(TotalExpToLevel(table, 1, 5), 0);
    EXPECT_EQ(TotalExpToLevel(table, 0, 5), 0);
    EXPECT_EQ(TotalExpToLevel(table, -7, 5), 0);
    EXPECT_EQ(TotalExpToLevel(table, 2, 5), 100);
    EXPECT_EQ(TotalExpToLevel(table, 3, 5), 300);
    EXPECT_EQ(TotalExpToLevel(table, 5, 5), 1000);
    // Nothing stands above the maximum, whatever level is asked for.
    EXPECT_EQ(TotalExpToLevel(table, 7, 5), 1000);
    EXPECT_EQ(TotalExpToLevel(table, INT_MAX, 5), 1000);
    EXPECT_EQ(TotalExpToLevel(table, INT_MAX, 0), 0);
    // Three entries of INT_MAX exceed the int range, so the sum has to saturate.
    EXPECT_EQ(TotalExpToLevel(Curve(INT_MAX, INT_MAX, 1), 4, 10), INT_MAX);
}

TEST(Attributes, EvaluatesReshapesAndScalesAllEightCurves) {
    Attributes attributes;
    attributes.hp = Curve(100, 1000, 1);
    attributes.spd = Curve(10, 19, 1);
    attributes.acc = Curve(1, 3, 1);

    // The arguments are the level and the maximum level. hp is 100 + 900 * 4/9 = 500 and spd is 10
    // + 9 * 4/9 = 14; pAtk, whose curve was left at its default, gives 0.
    const CalculationAttributes at5 = attributes.CreateCalculationAttributes(5, 10);
    EXPECT_EQ(at5.hp, 500);
    EXPECT_EQ(at5.spd, 14);
    EXPECT_EQ(at5.acc, 2);  // 1 + round(0.888...) = 2
    EXPECT_EQ(at5.pAtk, 0);
    EXPECT_EQ(at5.hpRate, 0);

    // Cut off at level 5 of 10: the new curve reaches the old level-5 value at its own maximum.
    const Attributes cut = attributes.CreateOverrideMaxLevelAttributes(10, 5);
    EXPECT_EQ(cut.hp.maxValue, 500);
    EXPECT_EQ(cut.hp.minValue, 100);
    EXPECT_EQ(cut.spd.maxValue, 14);
    // The cut curve is read against its new maximum of 5, not the old 10.
    EXPECT_EQ(cut.hp.Calculate(5, 5), 500);
    EXPECT_EQ(attributes.hp.maxValue, 1000) << "the source set stays untouched";

    const Attributes doubled = attributes * 2.0f;
    EXPECT_EQ(doubled.hp.minValue, 200);
    EXPECT_EQ(doubled.hp.maxValue, 2000);
    EXPECT_EQ(doubled.spd.maxValue, 38);
}

}  // namespace
}  // namespace vantorra::data
