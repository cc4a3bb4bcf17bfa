// Camera: looks along its object's forward (+z) from its object's position. It maps world points
// to screen points (pixels, origin lower-left, z = distance in front of the camera), casts rays
// through screen points, and draws into a viewport rectangle of the screen (normalised), which
// LetterboxViewport computes for a fixed aspect ratio.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace vantorra::engine {

class Camera : public Component {
public:
    // The first live camera marked main in the current world, else the first live camera.
    static Camera* Main();

    bool IsMain() const { return isMain_; }
    void SetIsMain(bool main) { isMain_ = main; }
    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float v) { near_ = v; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float v) { far_ = v; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    float OrthographicSize() const { return orthographicSize_; }  // half the view height
    void SetOrthographicSize(float v) { orthographicSize_ = v; }
    // Normalised viewport (0..1 of the screen).
    Rect ViewportRect() const { return viewport_; }
    void SetViewportRect(Rect rect) { viewport_ = rect; }

    // The viewport in pixels.
    Rect PixelRect() const;
    float Aspect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    // The centred viewport of the given aspect ratio (width / height) that fits the screen,
    // with bars left and right or above and below.
    static Rect LetterboxViewport(float screenWidth, float screenHeight, float targetAspect);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isMain_ = true;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    Rect viewport_{0, 0, 1, 1};
};

}  // namespace vantorra::engine
