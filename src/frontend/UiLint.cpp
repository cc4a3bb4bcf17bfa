// The layout check.
#include "frontend/UiLint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasWalk.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"

namespace vantorra::frontend {

using namespace engine;

namespace {
std::string Pixels(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

bool Visible(const Graphic& graphic, float alpha) {
    return graphic.IsActiveAndEnabled() && graphic.DrawColor().a * alpha > 0.02f;
}

// An image draws when it has a colour, an outline or a picture to show.
bool Draws(const Image& image, float alpha) {
    return Visible(image, alpha) || (image.OutlineWidth() > 0 && image.OutlineColor().a * alpha > 0.02f);
}

struct Seen {
    const Text* text;
    const GameObject* object;
    Rect ink;
    // How many screen-wide shades were drawn before it: a dialog's texts do not meet the dimmed
    // texts of the screen below it.
    int layer;
    // Its place in the drawing order, shared with the opaque panels.
    int order;
};

// A panel nothing shows through: a text drawn before it and inside it is hidden, not overlapped.
struct Cover {
    Rect rect;
    int order;
};

bool Opaque(const Image& image, float alpha) {
    return image.IsActiveAndEnabled() && image.DrawColor().a * alpha >= 0.9f;
}
}  // namespace

Rect UiLint::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool UiLint::Overlap(const Rect& a, const Rect& b, float slack) {
    const Rect both = Intersect(a, b);
    return both.width > slack && both.height > slack;
}

void UiLint::Add(const std::string& screen, const GameObject& object, std::string what) {
    findings_.push_back({screen, object.Path(), std::move(what)});
}

void UiLint::Check(const World& world, const InkBoxes& ink, const std::string& screen) {
    Canvas::UpdateLayouts(world);
    const Rect screenRect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    auto outside = [&](const Rect& r) {
        return r.x < -kSlack || r.y < -kSlack || r.x + r.width > width_ + kSlack ||
               r.y + r.height > height_ + kSlack;
    };
    std::vector<Seen> texts;
    struct Control {
        GameObject* object;
        Vector2 centre;
    };
    std::vector<Control> controls;
    std::vector<Cover> covers;
    int layer = 0;
    int order = 0;
    WalkCanvases(world, [&](const WidgetVisit& visit) {
        if (visit.alpha <= 0.002f) return false;
        GameObject* object = visit.object;
        const auto* rect = object->GetComponent<RectTransform>();
        if (rect == nullptr) return true;
        Rect shown = rect->ScreenRect();
        if (visit.clipped) shown = Intersect(shown, visit.clip);
        if (shown.width <= 0 || shown.height <= 0) return true;
        for (const auto& component : object->Components()) {
            if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                const auto found = ink.find(text);
                if (found == ink.end() || !Visible(*text, visit.alpha)) continue;
                const Rect own = rect->ScreenRect();
                const Rect glyphs = found->second;
                if (glyphs.width > own.width + kSlack) {
                    Add(screen, *object, "text wider than its rect (" + Pixels(glyphs.width) +
                                             " > " + Pixels(own.width) + " px): \"" +
                                             text->GetText() + "\"");
                } else if (glyphs.height > own.height + kSlack) {
                    Add(screen, *object, "text taller than its rect (" + Pixels(glyphs.height) +
                                             " > " + Pixels(own.height) + " px): \"" +
                                             text->GetText() + "\"");
                }
                const Rect seen = visit.clipped ? Intersect(glyphs, visit.clip) : glyphs;
                if (seen.width <= 0 || seen.height <= 0) continue;
                if (outside(seen)) Add(screen, *object, "text outside the screen");
                texts.push_back({text, object, seen, layer, order++});
            } else if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                if (!Draws(*image, visit.alpha)) continue;
                if (outside(shown)) Add(screen, *object, "outside the screen");
                if (Opaque(*image, visit.alpha)) covers.push_back({shown, order++});
                if (Intersect(shown, screenRect) == screenRect && !texts.empty()) ++layer;
            } else if (const auto* control = dynamic_cast<const Selectable*>(component.get())) {
                if (!control->IsActiveAndEnabled() || !control->IsInteractable() ||
                    !visit.interactable || !visit.blocksRaycasts)
                    continue;
                const Rect r = rect->ScreenRect();
                const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
                // Scrolled out of its view: the player scrolls to it first.
                if (visit.clipped && !visit.clip.Contains(centre)) continue;
                if (!screenRect.Contains(centre)) continue;
                controls.push_back({object, centre});
            }
        }
        return true;
    });

    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            // A text and the texts inside it (a label over its own badge) are one piece.
            if (texts[i].layer != texts[j].layer) continue;
            if (texts[i].object->IsChildOf(texts[j].object) ||
                texts[j].object->IsChildOf(texts[i].object))
                continue;
            if (!Overlap(texts[i].ink, texts[j].ink, kSlack)) continue;
            // A card opened over the field (a skill's text) hides what it covers: the two texts
            // never show together there.
            const Rect both = Intersect(texts[i].ink, texts[j].ink);
            const int first = std::min(texts[i].order, texts[j].order);
            const bool hidden = std::any_of(covers.begin(), covers.end(), [&](const Cover& c) {
                return c.order > first && Intersect(c.rect, both).width >= both.width - 0.5f &&
                       Intersect(c.rect, both).height >= both.height - 0.5f;
            });
            if (!hidden) {
                Add(screen, *texts[i].object, "text overlaps " + texts[j].object->Path());
            }
        }
    }

    const EventSystem* events = EventSystem::Current();
    if (events == nullptr) return;
    for (const Control& control : controls) {
        GameObject* hit = events->Raycast(control.centre);
        if (hit == nullptr || hit->IsChildOf(control.object)) continue;
        // A dialog over the whole screen (its shade, or the canvas it opens on) holds the screen
        // below on purpose: what it covers is not a fault of the screen.
        bool underDialog = false;
        for (const GameObject* o = hit; o != nullptr && !underDialog; o = o->Parent()) {
            if (control.object->IsChildOf(o)) break;
            const auto* layer = o->GetComponent<RectTransform>();
            underDialog = layer != nullptr &&
                          Intersect(layer->ScreenRect(), screenRect) == screenRect;
        }
        if (underDialog) continue;
        auto* mine = dynamic_cast<Component*>(
            EventSystem::FindHandler<IPointerClickHandler>(control.object));
        auto* theirs = dynamic_cast<Component*>(EventSystem::FindHandler<IPointerClickHandler>(hit));
        if (mine != nullptr && mine == theirs) continue;
        Add(screen, *control.object, "interactive widget covered by " + hit->Path());
    }
}

}  // namespace vantorra::frontend
