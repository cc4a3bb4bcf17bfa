// HeadlessRunner: runs a world without a window: frames on a virtual clock, and screenshots drawn
// offscreen on demand (the offscreen target is made on the first screenshot only, so a plain
// headless run draws nothing).
#pragma once

#include <memory>
#include <string>

#include "frontend/UiDriver.h"

namespace vantorra::engine {
class World;
}

namespace vantorra::frontend {

class OffscreenTarget;

class HeadlessRunner {
public:
    HeadlessRunner(engine::World& world, int width, int height);
    ~HeadlessRunner();

    UiDriver& Driver() { return driver_; }
    // Draws the current frame and writes it; "" on success, else the reason.
    std::string Screenshot(const std::string& path);
    OffscreenTarget* Target() const { return target_.get(); }

private:
    engine::World& world_;
    int width_, height_;
    UiDriver driver_;
    std::unique_ptr<OffscreenTarget> target_;
};

}  // namespace vantorra::frontend
