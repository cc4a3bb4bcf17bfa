// Font loading.
#include "frontend/FontSet.h"

#include <filesystem>
#include <string>

#include <imgui.h>

#include "engine/Log.h"

namespace vantorra::frontend {

namespace {
// Latin with Latin-1 and general punctuation for text; arrows, technical signs, geometric shapes,
// miscellaneous symbols and dingbats for icons.
// Latin, punctuation, arrows, maths operators (the content's icons use a few, such as ≈), technical
// signs, shapes, symbols, dingbats and the maths brackets (⟫).
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x2190, 0x21FF, 0x2200, 0x22FF,
                           0x2300, 0x23FF, 0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF,
                           0x27C0, 0x27EF, 0};
const ImWchar kBoldRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0};
}  // namespace

bool FontSet::Load() {
    ImGuiIO& io = ImGui::GetIO();
    const std::string dir = VANTORRA_FONT_DIR;
    const std::string regular = dir + "/DejaVuSans.ttf";
    const std::string bold = dir + "/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(regular)) {
        engine::Log::Warning("The UI font " + regular +
                             " is missing; install fonts-dejavu-core (scripts/setup does)");
        io.Fonts->AddFontDefault();
        return false;
    }
    const bool haveBold = std::filesystem::exists(bold);
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (int i = 0; i < kSizes; ++i) {
        regular_[i] = io.Fonts->AddFontFromFileTTF(regular.c_str(), kSizeList[i], &config, kRanges);
        bold_[i] = haveBold ? io.Fonts->AddFontFromFileTTF(bold.c_str(), kSizeList[i], &config,
                                                           kBoldRanges)
                            : regular_[i];
    }
    return regular_[0] != nullptr;
}

ImFont* FontSet::Pick(float pixelSize, bool bold) const {
    ImFont* const* list = bold ? bold_ : regular_;
    for (int i = 0; i < kSizes; ++i) {
        if (list[i] != nullptr && kSizeList[i] >= pixelSize) return list[i];
    }
    for (int i = kSizes - 1; i >= 0; --i) {
        if (list[i] != nullptr) return list[i];
    }
    return ImGui::GetFont();
}

}  // namespace vantorra::frontend
