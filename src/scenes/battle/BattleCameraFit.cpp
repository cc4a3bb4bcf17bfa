// Fitting the battle camera.
#include "scenes/battle/BattleCameraFit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Screen.h"

namespace vantorra::scenes {

using engine::Vector3;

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
    engine::GameObject* self = Owner();
    if (!haveAuthoredRotation_) {
        authoredRotation_ = self->Rotation();
        haveAuthoredRotation_ = true;
    }
    if (fittedWidth_ >= fittedHeight_) {
        self->SetRotation(authoredRotation_);
    } else {
        // The same downward tilt, turned a quarter to look along +x, from the party's side.
        const Vector3 authored = authoredRotation_ * Vector3::Forward();
        const float flat = std::sqrt(authored.x * authored.x + authored.z * authored.z);
        self->SetRotation(engine::Quaternion::LookRotation({flat, authored.y, 0}));
    }
    const Vector3 forward = self->Forward(), up = self->Up();
    const Vector3 centre = (areaMin + areaMax) * 0.5f;
    const engine::Rect pixels = camera->PixelRect();
    const float freeLeft = pixels.x + pixels.width * sideMargin;
    const float freeRight = pixels.x + pixels.width * (1 - sideMargin);
    const float freeBottom = pixels.y + pixels.height * bottomMargin;
    const float freeTop = pixels.y + pixels.height * (1 - topMargin);
    struct Span {
        float x0, y0, x1, y1;
        bool inFront;
    };
    auto measure = [&](Vector3 position) {
        self->SetPosition(position);
        Span s{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, true};
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{corner & 1 ? areaMax.x : areaMin.x, corner & 2 ? areaMax.y : areaMin.y,
                            corner & 4 ? areaMax.z : areaMin.z};
            const Vector3 q = camera->WorldToScreenPoint(p);
            if (q.z <= camera->NearClipPlane()) s.inFront = false;
            s.x0 = std::min(s.x0, q.x);
            s.x1 = std::max(s.x1, q.x);
            s.y0 = std::min(s.y0, q.y);
            s.y1 = std::max(s.y1, q.y);
        }
        return s;
    };
    // The nearest distance at which the box is no wider nor taller than the free area.
    float nearD = 2, farD = 400;
    for (int i = 0; i < 40; ++i) {
        const float d = (nearD + farD) / 2;
        const Span s = measure(centre - forward * d);
        const bool fits =
            s.inFront && s.x1 - s.x0 <= freeRight - freeLeft && s.y1 - s.y0 <= freeTop - freeBottom;
        (fits ? farD : nearD) = d;
    }
    Vector3 position = centre - forward * farD;
    // Then slide along the camera's up so the box sits in the middle of the free area.
    for (int i = 0; i < 3; ++i) {
        const Span s = measure(position);
        const float offsetPixels = (freeBottom + freeTop) / 2 - (s.y0 + s.y1) / 2;
        const Vector3 a = camera->WorldToScreenPoint(centre);
        const Vector3 b = camera->WorldToScreenPoint(centre + up);
        const float pixelsPerUnit = std::max(1e-3f, b.y - a.y);
        position = position - up * (offsetPixels / pixelsPerUnit);
    }
    self->SetPosition(position);
}

}  // namespace vantorra::scenes
