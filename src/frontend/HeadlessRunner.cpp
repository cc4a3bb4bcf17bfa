// Headless frames and offscreen screenshots.
#include "frontend/HeadlessRunner.h"

#include "engine/World.h"
#include "engine/widgets/Screen.h"
#include "frontend/OffscreenTarget.h"

namespace vantorra::frontend {

// Ties a world to a fixed virtual screen size and draws it to PNG on request.
HeadlessRunner::HeadlessRunner(engine::World& world, int width, int height)
    : world_(world), width_(width), height_(height), driver_(world) {
    engine::Screen::SetSize(width, height);
}

HeadlessRunner::~HeadlessRunner() = default;

std::string HeadlessRunner::Screenshot(const std::string& path) {
    // Kept for later screenshots. A target that could not be set up is kept too, so its error
    // comes back each time.
    if (!target_) target_ = std::make_unique<OffscreenTarget>(width_, height_);
    if (!target_->Valid()) return target_->Error();
    target_->Render(world_);
    std::string error;
    if (!target_->SavePng(path, error)) return error;
    return {};
}

}  // namespace vantorra::frontend
