// Keeping the combat texts apart and off the bars.
#include "battle/screens/UICombatTextSpread.h"

#include <algorithm>

#include "battle/screens/UICharacterStats.h"
#include "battle/screens/UICombatText.h"
#include "engine/World.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Screen.h"

namespace vantorra::battle::screens {

namespace {
// On each render hook this gathers the placed texts under the object, with their ink rects and
// last moves, plus the rects of the shown stats views, and PlaceClear picks a move for each text
// in child order. The move is added to the position the text took for itself rather than replacing
// it, so the hook must run after the texts' own LateUpdate; a second pass without one would add
// the moves twice. The moves go back into spreadMove, where they are the first choice on the next
// frame.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}
engine::Rect Moved(const engine::Rect& r, engine::Vector2 by) {
    return {r.x + by.x, r.y + by.y, r.width, r.height};
}
}  // namespace

std::vector<engine::Vector2> PlaceClear(const std::vector<engine::Rect>& texts,
                                        const std::vector<engine::Vector2>& previous,
                                        const std::vector<engine::Rect>& keepClear,
                                        engine::Rect screen, float step) {
    std::vector<engine::Vector2> moves(texts.size());
    std::vector<engine::Rect> placed;
    // A rect flush with the screen edge still fits, and rects that merely share an edge do not
    // overlap, because the comparisons are strict.
    auto free = [&](const engine::Rect& r) {
        if (r.x < screen.x || r.y < screen.y || r.x + r.width > screen.x + screen.width ||
            r.y + r.height > screen.y + screen.height)
            return false;
        auto hits = [&](const engine::Rect& o) { return Overlap(r, o); };
        return std::none_of(placed.begin(), placed.end(), hits) &&
               std::none_of(keepClear.begin(), keepClear.end(), hits);
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        const engine::Rect& start = texts[i];
        const engine::Vector2 before = i < previous.size() ? previous[i] : engine::Vector2{};
        engine::Vector2 best = before;
        if (!free(Moved(start, before))) {
            // The nearest free spot in steps up and down, then a text's width to either side.
            float bestDistance = -1;
            // The extra step keeps a sideways move wider than the text itself, so it clears the
            // column it leaves.
            const float sides[] = {0, -(start.width + step), start.width + step};
            for (float dx : sides) {
                // 0, up one, down one, up two ...: on a tie the rise wins.
                for (int n = 0; n <= 24; ++n) {
                    // n = 0, 1, 2, 3, 4 gives k = 0, 1, -1, 2, -2, and n = 24 ends at 12 steps
                    // down. With a step of 6 pixels the search reaches 72 pixels either way.
                    const int k = (n + 1) / 2 * (n % 2 == 1 ? 1 : -1);
                    const engine::Vector2 move{dx, static_cast<float>(k) * step};
                    const float distance = move.x * move.x + move.y * move.y;
                    // Distance is squared and measured from the text's own spot, not from its
                    // previous move. Equal distances are skipped too, so the first one found wins:
                    // up before down, left before right.
                    if (bestDistance >= 0 && distance >= bestDistance) continue;
                    if (free(Moved(start, move))) {
                        best = move;
                        bestDistance = distance;
                    }
                }
            }
        }
        moves[i] = best;
        // Entered even when no free spot was found, so that later texts still avoid where this one
        // is drawn.
        placed.push_back(Moved(start, best));
    }
    return moves;
}

void UICombatTextSpread::Start() {
    engine::Ref<UICombatTextSpread> self(this);
    hook_ = GetWorld().AddHook(engine::World::Hook::Render, [self] {
        if (UICombatTextSpread* spread = self.Get()) spread->Spread();
    });
}

void UICombatTextSpread::OnDestroy() {
    if (hook_ >= 0) GetWorld().RemoveHook(hook_);
    // -1 means no hook is held, so a destroy before Start, or a second one, removes nothing.
    hook_ = -1;
}

void UICombatTextSpread::Spread() {
    std::vector<UICombatText*> texts;
    std::vector<engine::Rect> rects;
    std::vector<engine::Vector2> previous;
    for (engine::GameObject* child : Owner()->Children()) {
        auto* text = child->GetComponent<UICombatText>();
        // A text not yet placed has not moved over its body, so its rect would push others away
        // from a spot it does not occupy.
        if (text == nullptr || !child->ActiveInHierarchy() || !text->Placed()) continue;
        texts.push_back(text);
        rects.push_back(text->InkRect());
        previous.push_back(text->spreadMove);
    }
    if (texts.empty()) return;
    std::vector<engine::Rect> bars;
    if (engine::GameObject* views = statsViews.Get()) {
        for (engine::GameObject* child : views->Children()) {
            auto* stats = child->GetComponent<UICharacterStats>();
            if (stats != nullptr && child->ActiveInHierarchy() && stats->Shown())
                bars.push_back(engine::RectOf(child)->ScreenRect());
        }
    }
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height())};
    // PlaceClear works in pixels while step is in canvas units: at a canvas scale of 2 the default
    // 6 becomes 12 pixels.
    const float scale = engine::RectOf(Owner())->CanvasScale();
    const std::vector<engine::Vector2> moves =
        PlaceClear(rects, previous, bars, screen, step * scale);
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i]->spreadMove = moves[i];
        engine::RectTransform* rect = engine::RectOf(texts[i]->Owner());
        const engine::Vector2 at = rect->Position();
        rect->SetPosition({at.x + moves[i].x, at.y + moves[i].y});
    }
}

}  // namespace vantorra::battle::screens
