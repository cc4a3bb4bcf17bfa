// Spreading the stats views apart.
#include "battle/screens/UIStatsSpread.h"

#include <algorithm>
#include <numeric>

#include "battle/screens/UICharacterStats.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Screen.h"

namespace vantorra::battle::screens {

namespace {
// Pushes overlapping stats views apart each time the world's render hook runs. Start registers the
// hook, which calls Spread; Spread gathers the screen rectangles of the active views, asks
// SpreadApart for one move per rectangle in the same order, and adds the moves to the views'
// positions. Rectangles that merely share an edge do not count as overlapping.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}
}  // namespace

std::vector<engine::Vector2> SpreadApart(const std::vector<engine::Rect>& rects,
                                         engine::Rect screen, float gap) {
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorting indexes instead of the rectangles keeps the moves in the caller's order; the stable
    // sort lets views of equal height keep their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t l, size_t r) { return rects[l].y < rects[r].y; });
    std::vector<engine::Vector2> moves(rects.size());
    std::vector<engine::Rect> placed;
    // A spot is free when it lies within the screen, edges included, and overlaps nothing placed
    // so far.
    auto free = [&](const engine::Rect& r) {
        if (r.x < screen.x || r.y < screen.y || r.x + r.width > screen.x + screen.width ||
            r.y + r.height > screen.y + screen.height)
            return false;
        return std::none_of(placed.begin(), placed.end(),
                            [&](const engine::Rect& p) { return Overlap(r, p); });
    };
    for (size_t index : order) {
        const engine::Rect start = rects[index];
        engine::Rect best = start;
        if (!free(start)) {
            // Beside or above every view already placed; the nearest free one wins.
            float bestDistance = -1;
            for (const engine::Rect& p : placed) {
                // With gap 2, a 100 by 20 view at (200, 10) over an equal one at (200, 0) can go
                // up to y 22, left to x 98 or right to x 302. Up costs 12 pixels against 102, so
                // it wins if free.
                const engine::Rect candidates[] = {
                    {start.x, p.y + p.height + gap, start.width, start.height},
                    {p.x - start.width - gap, start.y, start.width, start.height},
                    {p.x + p.width + gap, start.y, start.width, start.height},
                };
                for (const engine::Rect& c : candidates) {
                    const float dx = c.x - start.x, dy = c.y - start.y;
                    const float distance = dx * dx + dy * dy;
                    // Squared distances order the same as real ones. A negative best means none
                    // found yet, and on a tie the earlier candidate stays.
                    if ((bestDistance < 0 || distance < bestDistance) && free(c)) {
                        best = c;
                        bestDistance = distance;
                    }
                }
            }
        }
        moves[index] = {best.x - start.x, best.y - start.y};
        // Placed even when no free spot was found, so later views still try to avoid it.
        placed.push_back(best);
    }
    return moves;
}

void UIStatsSpread::Start() {
    // The hook goes through a Ref, so it does nothing once the component is gone.
    engine::Ref<UIStatsSpread> self(this);
    hook_ = GetWorld().AddHook(engine::World::Hook::Render, [self] {
        if (UIStatsSpread* spread = self.Get()) spread->Spread();
    });
}

void UIStatsSpread::OnDestroy() {
    // Still -1 if Start never ran, and then there is nothing to remove.
    if (hook_ >= 0) GetWorld().RemoveHook(hook_);
    hook_ = -1;
}

void UIStatsSpread::Spread() {
    std::vector<engine::RectTransform*> views;
    std::vector<engine::Rect> rects;
    for (engine::GameObject* child : Owner()->Children()) {
        if (!child->ActiveInHierarchy() || child->GetComponent<UICharacterStats>() == nullptr)
            continue;
        engine::RectTransform* rect = engine::RectOf(child);
        views.push_back(rect);
        rects.push_back(rect->ScreenRect());
    }
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height())};
    const std::vector<engine::Vector2> moves = SpreadApart(rects, screen, gap);
    for (size_t i = 0; i < views.size(); ++i) {
        if (moves[i].x == 0 && moves[i].y == 0) continue;
        const engine::Vector2 at = views[i]->Position();
        // The moves are in the pixels of ScreenRect, so Position must use the same scale.
        views[i]->SetPosition({at.x + moves[i].x, at.y + moves[i].y});
    }
}

}  // namespace vantorra::battle::screens
