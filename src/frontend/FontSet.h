// FontSet: DejaVu Sans (regular and bold) at a few sizes in ImGui's font atlas, with the symbol
// ranges the icons use (arrows, shapes, dingbats). Text asks for any size; the nearest loaded
// size at or above it is scaled down, which keeps small text crisp.
// Characters beyond those ranges (Japanese, say) come from a fallback chain merged into each
// size: the game's languages name the characters they use (LanguageManager::UsedCharacters), and
// only those are loaded, so the atlas stays small.
#pragma once

#include <vector>

#include <imgui.h>

namespace vantorra::frontend {

class FontSet {
public:
    // Loads into the current ImGui context's atlas; false when the font files are missing (the
    // default ImGui font is used then).
    bool Load();
    ImFont* Pick(float pixelSize, bool bold) const;
    // True when the languages name characters the atlas was not built with: clear the atlas,
    // Load again and remake the font texture.
    bool Stale() const;

private:
    static constexpr int kSizes = 4;
    static constexpr float kSizeList[kSizes] = {16, 22, 30, 46};
    ImFont* regular_[kSizes] = {};
    ImFont* bold_[kSizes] = {};
    int charactersVersion_ = -1;
    // The merged fonts' ranges; ImGui reads them when the atlas is built, so they live here.
    std::vector<ImWchar> extraRanges_;
};

}  // namespace vantorra::frontend
