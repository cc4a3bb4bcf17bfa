// Anything with a level and experience inside it (players and owned items implement it in
// src/player/), and the two helpers experience bars use.
#pragma once

namespace vantorra::data {

class ILevel {
public:
    virtual ~ILevel() = default;
    virtual int Level() const = 0;
    virtual int MaxLevel() const = 0;
    // Experience gathered inside the current level.
    virtual int CollectExp() const = 0;
    // Experience the current level needs.
    virtual int NextExp() const = 0;
};

struct LevelExpExtention {
    // CollectExp / NextExp for an experience bar. A level that needs no experience reads as a full
    // bar (1) rather than the infinity or NaN the plain division would hand to the widget.
    static float ExpRate(const ILevel& level);
    // NextExp - CollectExp, never below 0.
    static int RequireExp(const ILevel& level);
};

}  // namespace vantorra::data
