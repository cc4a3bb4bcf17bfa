// WindowApp: the game in an SDL window: SDL events become engine input, frames run on real time,
// and each frame is drawn by the same FrameRenderer that makes screenshots.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace vantorra::engine {
class World;
}

namespace vantorra::frontend {

class ScriptDriver;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Vantorra";
    std::string script;  // run this script in the window instead of playing freely
    std::function<void(ScriptDriver&)> prepareScript;  // adds a tool's commands to the script
    bool keepGoing = false;  // a failed script line is shown and the next one runs (--watch)
};

class WindowApp {
public:
    // Whether a window can be opened here; otherwise why not.
    static bool DisplayAvailable(std::string& why);
    // Runs until the window is closed, the script ends or a stop signal comes (the caller says
    // which signal and exits with its code); answers the exit code.
    static int Run(engine::World& world, const WindowOptions& options, std::ostream& errors);
};

}  // namespace vantorra::frontend
