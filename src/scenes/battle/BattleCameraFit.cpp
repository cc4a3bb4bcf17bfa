// Laying the battlefield out for the screen's shape and fitting the battle camera to it.
#include "scenes/battle/BattleCameraFit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "battle/screens/BattleScreenLayout.h"
#include "battle/screens/UICharacterStats.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Screen.h"

namespace vantorra::scenes {

using engine::Vector3;

namespace {
// A few pixels kept free at every edge of the field.
constexpr float kEdge = 6;
// Canvas units between a stats view and its figure (as the views hang themselves), and the
// ring's room under the feet as a part of the figure's height.
constexpr float kViewGap = 4, kRingRoom = 0.12f;
}  // namespace

// Three ranks across (towards the foes first), two rows deep. Seen from the front the row
// further from the camera carries its views over the heads, the nearer one under the feet; seen
// from behind the party the rows are lanes, and each carries its views on its outer side.
const FieldPlaces& BattleFieldPlaces() {
    static const FieldPlaces places{{{3.2f, 0, 1.55f},
                                     {3.2f, 0, -1.55f},
                                     {0, 0, 1.55f},
                                     {0, 0, -1.55f},
                                     {-3.2f, 0, 1.55f},
                                     {-3.2f, 0, -1.55f}}};
    return places;
}

void BattleCameraFit::Start() {
    Fit();
}

void BattleCameraFit::LateUpdate() {
    if (engine::Screen::Width() != fittedWidth_ || engine::Screen::Height() != fittedHeight_) Fit();
}

void BattleCameraFit::Fit() {
    auto* camera = Owner()->GetComponent<engine::Camera>();
    fittedWidth_ = engine::Screen::Width();
    fittedHeight_ = engine::Screen::Height();
    if (camera == nullptr || fittedWidth_ <= 0 || fittedHeight_ <= 0) return;
    const bool wide = fittedWidth_ >= fittedHeight_;
    engine::GameObject* self = Owner();
    const float tilt = (wide ? wideTilt : tallTilt) * 3.14159265f / 180;
    // Wide: looking along +z over the field; tall: along +x from behind the party.
    self->SetRotation(engine::Quaternion::LookRotation(
        wide ? Vector3{0, -std::sin(tilt), std::cos(tilt)}
             : Vector3{std::cos(tilt), -std::sin(tilt), 0}));

    // The canvas scales its units as the battle canvas does (the log-average of the two sides).
    const float w = static_cast<float>(fittedWidth_), h = static_cast<float>(fittedHeight_);
    const float unit = std::sqrt((w / 1280) * (h / 720));
    const battle::screens::BattleFieldRoom room = battle::screens::FieldRoom(w / unit);
    const engine::Rect pixels = camera->PixelRect();
    const float top = pixels.y + pixels.height - room.top * unit - kEdge;
    const float bottom = pixels.y + room.bottom * unit + kEdge;
    // Wide: the views hang over and under the figures, half of one beside the outer feet. Tall:
    // they hang beside the figures, a whole view beyond the outer lanes' sides.
    const float view = wide ? (room.stats.y + kViewGap) * unit + 2 : 2;
    // Three pixels more: centring the field afterwards changes its spread a little.
    const float sideRoom = (wide ? room.stats.x / 2 : room.stats.x + kViewGap) * unit + kEdge + 3;
    free_ = {pixels.x + kEdge, bottom, pixels.width - 2 * kEdge, top - bottom};

    std::vector<Vector3> places;
    for (engine::GameObject* side : {partySide.Get(), foeSide.Get()}) {
        if (side == nullptr) continue;
        for (engine::GameObject* slot : side->Children()) places.push_back(slot->Position());
    }
    if (places.empty()) return;
    Vector3 centre{};
    for (const Vector3& p : places) centre = centre + p;
    centre = centre * (1.0f / static_cast<float>(places.size()));

    struct Span {
        float x0, y0, x1, y1;
        bool inFront;
    };
    // Where the places' figures show from this camera position: across their feet (their sides
    // on a tall screen), from the lowest view under the feet up to the highest head (the views
    // over the heads come on top).
    auto measure = [&](Vector3 position) {
        self->SetPosition(position);
        Span s{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, true};
        for (const Vector3& p : places) {
            if (camera->WorldToScreenPoint(p).z <= camera->NearClipPlane()) s.inFront = false;
            const engine::Rect f = battle::screens::FigureScreenRect(*camera, p, figureHeight);
            const float half = wide ? 0 : f.width / 2;
            s.x0 = std::min(s.x0, f.x + f.width / 2 - half);
            s.x1 = std::max(s.x1, f.x + f.width / 2 + half);
            s.y0 = std::min(s.y0, f.y - f.height * kRingRoom);
            s.y1 = std::max(s.y1, f.y + f.height);
        }
        return s;
    };
    const float roomWidth = pixels.width - 2 * sideRoom;
    const float roomHeight = (top - bottom) - 2 * view;
    // The nearest distance at which the places fit the room.
    float nearD = 2, farD = 400;
    const Vector3 forward = self->Forward(), up = self->Up();
    for (int i = 0; i < 40; ++i) {
        const float d = (nearD + farD) / 2;
        const Span s = measure(centre - forward * d);
        const bool fits = s.inFront && s.x1 - s.x0 <= roomWidth && s.y1 - s.y0 <= roomHeight;
        (fits ? farD : nearD) = d;
    }
    Vector3 position = centre - forward * farD;
    // Then slide along the camera's up and right so the field sits in the middle of the room
    // (the party has one place more than the foes, so the places' middle is off to one side).
    const Vector3 right = self->Right();
    for (int i = 0; i < 4; ++i) {
        const Span s = measure(position);
        const float offsetY = (bottom + top) / 2 - (s.y0 + s.y1) / 2;
        const float offsetX = pixels.x + pixels.width / 2 - (s.x0 + s.x1) / 2;
        const Vector3 a = camera->WorldToScreenPoint(centre);
        const Vector3 b = camera->WorldToScreenPoint(centre + up);
        const Vector3 c = camera->WorldToScreenPoint(centre + right);
        const float perUp = std::max(1e-3f, b.y - a.y);
        const float perRight = std::abs(c.x - a.x) > 1e-3f ? c.x - a.x : 1e-3f;
        position = position - up * (offsetY / perUp) - right * (offsetX / perRight);
    }
    self->SetPosition(position);
    const Span s = measure(position);
    figures_ = {s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0};
}

}  // namespace vantorra::scenes
