// Font loading.
#include "frontend/FontSet.h"

#include <filesystem>
#include <string>

#include <imgui.h>

#include "engine/Log.h"
#include "localisation/LanguageManager.h"

namespace vantorra::frontend {

namespace {
// Latin with Latin-1 and general punctuation for text; arrows, technical signs, geometric shapes,
// miscellaneous symbols and dingbats for icons.
// Latin, punctuation, arrows, maths operators (the content's icons use a few, such as ≈), technical
// signs, shapes, symbols, dingbats and the maths brackets (⟫).
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x2190, 0x21FF, 0x2200, 0x22FF,
                           0x2300, 0x23FF, 0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF,
                           0x27C0, 0x27EF, 0};
// Bold text gets the Latin and punctuation ranges without the icon ranges. The closing zero ends
// the list for ImGui.
const ImWchar kBoldRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0};
// The fonts that draw what DejaVu lacks, tried in order for each character (Japanese first).
const char* const kFallbackFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};

// Walks the range pairs up to the closing zero, both ends included. 0x2192 lies in 0x2190 to
// 0x21FF and is covered; 0x3042 lies in no pair and has to come from a fallback font.
bool Covered(ImWchar code) {
    for (const ImWchar* range = kRanges; range[0] != 0; range += 2) {
        if (code >= range[0] && code <= range[1]) return true;
    }
    return false;
}
}  // namespace

bool FontSet::Stale() const {
    return charactersVersion_ != app::LanguageManager::UsedCharactersVersion();
}

bool FontSet::Load() {
    // Recorded before the early return below, so a missing font file does not leave Stale true and
    // cause a reload on every frame.
    charactersVersion_ = app::LanguageManager::UsedCharactersVersion();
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
    // An atlas that was given these ranges earlier must be cleared before this, as FrameRenderer
    // does, because it holds a pointer into the vector.
    extraRanges_.clear();
    for (const char32_t code : app::LanguageManager::UsedCharacters()) {
        // Codes above 0xFFFF do not fit a 16-bit ImWchar and are left out.
        if (code > 0xFFFF || Covered(static_cast<ImWchar>(code))) continue;
        // ImGui takes first and last code of a range, so a single character goes in twice: 0x3042
        // becomes the pair 0x3042, 0x3042.
        extraRanges_.push_back(static_cast<ImWchar>(code));
        extraRanges_.push_back(static_cast<ImWchar>(code));
    }
    // The terminator is always there, so a size above 1 means at least one extra character.
    // Nothing may be added after this point, since growing the vector would move the data the
    // atlas points to.
    extraRanges_.push_back(0);
    std::string fallback;
    if (extraRanges_.size() > 1) {
        for (const char* path : kFallbackFonts) {
            if (std::filesystem::exists(path)) {
                fallback = path;
                break;
            }
        }
        if (fallback.empty()) {
            engine::Log::Warning(
                "No font for the Japanese texts; install fonts-ipafont-gothic (scripts/setup "
                "does). They draw with the Latin font until then");
        }
    }
    ImFontConfig merge = config;
    // Merge mode adds glyphs to the font added just before, so each fallback call must directly
    // follow the base font of the same size.
    merge.MergeMode = true;
    for (int i = 0; i < kSizes; ++i) {
        regular_[i] = io.Fonts->AddFontFromFileTTF(regular.c_str(), kSizeList[i], &config, kRanges);
        if (!fallback.empty()) {
            io.Fonts->AddFontFromFileTTF(fallback.c_str(), kSizeList[i], &merge,
                                         extraRanges_.data());
        }
        // Without a bold file the slot shares the regular font, which already has the fallback
        // glyphs merged in; that is why the merge below also asks for haveBold.
        bold_[i] = haveBold ? io.Fonts->AddFontFromFileTTF(bold.c_str(), kSizeList[i], &config,
                                                           kBoldRanges)
                            : regular_[i];
        if (haveBold && !fallback.empty()) {
            io.Fonts->AddFontFromFileTTF(fallback.c_str(), kSizeList[i], &merge,
                                         extraRanges_.data());
        }
    }
    return regular_[0] != nullptr;
}

// The sizes ascend, so the first match is the smallest one large enough: 18 picks 22, and 46 picks
// 46.
ImFont* FontSet::Pick(float pixelSize, bool bold) const {
    ImFont* const* list = bold ? bold_ : regular_;
    for (int i = 0; i < kSizes; ++i) {
        if (list[i] != nullptr && kSizeList[i] >= pixelSize) return list[i];
    }
    // Nothing is large enough, so the largest loaded size is used and scaled up: 60 gets 46.
    for (int i = kSizes - 1; i >= 0; --i) {
        if (list[i] != nullptr) return list[i];
    }
    // Reached when no slot is filled, as after a first Load without the font file.
    return ImGui::GetFont();
}

}  // namespace vantorra::frontend
