// A set of stat values (flat values, rates, critical and block numbers) used for an item's stats
// at a level, equipment bonuses, the base attributes of every character and buffs.
#pragma once

#include <string>

namespace vantorra::data {

struct CalculationAttributes {
    // Flat values.
    float hp = 0;
    float pAtk = 0;
    float pDef = 0;
    float mAtk = 0;
    float mDef = 0;
    float spd = 0;
    float eva = 0;
    float acc = 0;
    // Rates as fractions: 0.1 is +10 %.
    float hpRate = 0;
    float pAtkRate = 0;
    float pDefRate = 0;
    float mAtkRate = 0;
    float mDefRate = 0;
    float spdRate = 0;
    float evaRate = 0;
    float accRate = 0;
    float critChance = 0;
    float critDamageRate = 0;
    float blockChance = 0;
    float blockDamageRate = 0;

    CalculationAttributes operator+(const CalculationAttributes& other) const;
    CalculationAttributes operator-(const CalculationAttributes& other) const;
    // Flat values round up to whole numbers (so a buff of 10.2 hp at 1.5x gives 16, never 15);
    // rates, chances and damage factors scale plainly.
    CalculationAttributes operator*(float b) const;
    bool operator==(const CalculationAttributes&) const = default;
    CalculationAttributes Clone() const { return *this; }

    // The totals with rates applied once: each flat value gains ceil(flat * its rate) and the
    // rates become 0. Worked example: hp 100 with hpRate 0.15 gives hp 115; 101 gives 117.
    CalculationAttributes ApplyRates() const;

    // One localised line per field where this set or the bonus set is non-zero, in field order,
    // each followed by a line break except the block damage rate line.
    std::string GetDescription(const CalculationAttributes& bonusAttributes) const;

    // Every field in field order, for the content export.
    std::string ToJson() const;
};

}  // namespace vantorra::data
