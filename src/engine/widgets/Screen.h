// Screen: the size of the drawing surface in pixels (the window, the offscreen image, or the size a
// headless run pretends to have). Screen space has its origin at the lower-left corner, y up.
#pragma once

namespace vantorra::engine {

class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below one pixel are taken as one, so nothing divides by zero.
    static void SetSize(int width, int height);
};

}  // namespace vantorra::engine
