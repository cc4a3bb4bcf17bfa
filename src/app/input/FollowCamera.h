// Camera behaviours: one that follows a target at a distance and angle, a controller that turns
// and zooms it from input axes, and one that letterboxes the picture to a designed aspect ratio.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace vantorra::engine {
class Camera;
class GameObject;
}  // namespace vantorra::engine

namespace vantorra::app {

class FollowCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vector3 targetOffset;
    float damping = 2;
    float xRotation = 0;
    float yRotation = 0;
    bool useTargetYRotation = false;
    float zoomDistance = 10;
    bool zoomByAspectRatio = false;
    float zoomByAspectRatioWidth = 0;
    float zoomByAspectRatioHeight = 0;
    float zoomByAspectRatioMin = 0;

protected:
    void FixedUpdate() override;
};

class FollowCameraControls : public engine::Component {
public:
    engine::Ref<engine::Camera> targetCamera;
    bool updateRotation = true;
    bool updateZoom = true;
    engine::Ref<engine::GameObject> target;
    engine::Vector3 targetOffset;
    float damping = 65;
    bool limitXRotation = false;
    float minXRotation = 0;
    float maxXRotation = 0;
    bool limitYRotation = false;
    float minYRotation = 0;
    float maxYRotation = 0;
    float startXRotation = 0;
    float startYRotation = 0;
    float rotationSpeed = 5;
    bool limitZoomDistance = false;
    float minZoomDistance = 0;
    float maxZoomDistance = 0;
    float startZoomDistance = 0;
    float zoomSpeed = 5;

    FollowCamera* Follow() const { return followCamera_.Get(); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<FollowCamera> followCamera_;
};

class ResponsiveCamera : public engine::Component {
public:
    float targetWidth = 16;
    float targetHeight = 9;

protected:
    void LateUpdate() override;
};

}  // namespace vantorra::app
