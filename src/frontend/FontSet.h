// FontSet: DejaVu Sans (regular and bold) at a few sizes in ImGui's font atlas, with the symbol
// ranges the icons use (arrows, shapes, dingbats). Text asks for any size; the nearest loaded
// size at or above it is scaled down, which keeps small text crisp.
#pragma once

struct ImFont;

namespace vantorra::frontend {

class FontSet {
public:
    // Loads into the current ImGui context's atlas; false when the font files are missing (the
    // default ImGui font is used then).
    bool Load();
    ImFont* Pick(float pixelSize, bool bold) const;

private:
    static constexpr int kSizes = 4;
    static constexpr float kSizeList[kSizes] = {16, 22, 30, 46};
    ImFont* regular_[kSizes] = {};
    ImFont* bold_[kSizes] = {};
};

}  // namespace vantorra::frontend
