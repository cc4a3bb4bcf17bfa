// UiLint: the layout check of a screen as its last frame was drawn. It walks the canvases as the
// painter and the hit test do and reports, by object path:
//   a text whose glyphs are wider or taller than its rect;
//   two texts whose glyphs overlap;
//   an interactive widget whose centre another widget takes the pointer from;
//   a text or a drawn image that reaches outside the screen.
// What a mask hides is not counted. A screen's own checks (the battle's stats views) add their
// findings through Add().
//   UiLint lint(width, height);
//   lint.Check(world, target.InkBoxes(), "battle");
//   for (const auto& f : lint.Findings()) std::cout << f.ToString() << "\n";
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace vantorra::engine {
class GameObject;
class Text;
class World;
}  // namespace vantorra::engine

namespace vantorra::frontend {

struct LintFinding {
    std::string screen;
    std::string path;
    std::string what;
    std::string ToString() const { return screen + ": " + path + ": " + what; }
};

class UiLint {
public:
    using InkBoxes = std::map<const engine::Text*, engine::Rect>;

    UiLint(int width, int height) : width_(width), height_(height) {}

    void Check(const engine::World& world, const InkBoxes& ink, const std::string& screen);
    void Add(const std::string& screen, const engine::GameObject& object, std::string what);
    const std::vector<LintFinding>& Findings() const { return findings_; }

    // Shared by the screens' own checks: the overlap of two rects, empty when they only touch.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b, float slack = 1);
    static engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b);
    // A few pixels of slack: anti-aliased edges and rounding are not findings.
    static constexpr float kSlack = 1.5f;

private:
    int width_, height_;
    std::vector<LintFinding> findings_;
};

}  // namespace vantorra::frontend
