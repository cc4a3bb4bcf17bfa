// Camera: world to screen, rays through screen points, letterboxing.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Screen.h"

namespace vantorra::engine {
namespace {

// Checks the camera's projection in both directions, from world to screen and from a screen point
// back to a ray, and the viewport that keeps an aspect ratio. The screen size is set before
// projecting because the expected pixels depend on it.
TEST(Camera, WorldPointsAndRaysAgree) {
    World world;
    Screen::SetSize(800, 600);
    GameObject* o = world.CreateObject("Main Camera");
    auto* camera = o->AddComponent<Camera>();
    o->SetPosition({0, 0, -10});
    EXPECT_EQ(Camera::Main(), camera);

    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    // Half of 800 by 600, with z the distance of 10 in front of the camera.
    EXPECT_TRUE(NearlyEqual(centre, {400, 300, 10}));
    const Vector3 right = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(right.x, 400);  // +x is to the right on screen
    const Vector3 up = camera->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(up.y, 300);  // +y is up, as screen space is

    for (Vector3 world : {Vector3{3, -2, 5}, Vector3{-4, 1, 20}}) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        const Ray ray = camera->ScreenPointToRay({s.x, s.y});
        const Vector3 toPoint = (world - ray.origin).Normalized();
        EXPECT_TRUE(NearlyEqual(toPoint, ray.direction, 1e-3f));
    }

    o->SetRotation(Quaternion::Euler(0, 90, 0));  // now looking along +x
    EXPECT_NEAR(camera->WorldToScreenPoint({10, 0, -10}).x, 400, 1e-2);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    // The orthographic size is half the view's height, so 5 units up is the top edge.
    EXPECT_NEAR(camera->WorldToScreenPoint({10, 5, -10}).y, 600, 1e-2);
}

TEST(Camera, LetterboxFitsTheAspect) {
    EXPECT_EQ(Camera::LetterboxViewport(1600, 900, 16.0f / 9), (Rect{0, 0, 1, 1}));
    // The height allows 900 * 16 / 9 = 1600 of the 2000 pixels, which is 0.8; the other 0.2 is
    // split between both sides.
    const Rect wide = Camera::LetterboxViewport(2000, 900, 16.0f / 9);
    EXPECT_NEAR(wide.width, 0.8f, 1e-5);
    EXPECT_NEAR(wide.x, 0.1f, 1e-5);
    const Rect tall = Camera::LetterboxViewport(900, 900, 16.0f / 9);
    EXPECT_NEAR(tall.height, 0.5625f, 1e-5);
    // No width means no ratio to fit, and the whole screen is the answer.
    EXPECT_EQ(Camera::LetterboxViewport(0, 900, 1), (Rect{0, 0, 1, 1}));
}

}  // namespace
}  // namespace vantorra::engine
