// The gallery scene in a headless 1280x720 world, driven through the UI driver.
#pragma once

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/widgets/Input.h"
#include "frontend/HeadlessRunner.h"
#include "scenes/gallery/GalleryScene.h"

namespace vantorra::frontend::testing {

// Loads the gallery scene into a fresh world and hands tests a UiDriver to operate it. Input is
// reset before the set-up and again on teardown, because its state is shared outside the world and
// would carry over into the next test.
class GalleryFixture : public ::testing::Test {
protected:
    explicit GalleryFixture(int width = 1280, int height = 720) {
        engine::Input::Reset();
        runner = std::make_unique<HeadlessRunner>(world, width, height);
        scenes::RegisterGalleryScene(world);
        world.LoadScene(scenes::kGalleryScene);
        ui().Frames(1);
    }
    ~GalleryFixture() override { engine::Input::Reset(); }
    UiDriver& ui() { return runner->Driver(); }

    engine::World world;
    // Declared after the world it is built on, so it is destroyed first.
    std::unique_ptr<HeadlessRunner> runner;
};

}  // namespace vantorra::frontend::testing
