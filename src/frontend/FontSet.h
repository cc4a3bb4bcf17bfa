// FontSet: DejaVu Sans (regular and bold) at a few sizes in ImGui's font atlas, with the symbol
// ranges the icons use (arrows, shapes, dingbats). Text asks for any size; the nearest loaded
// size at or above it is scaled down, which keeps small text crisp.
// Characters beyond those ranges (Japanese, say) come from a fallback chain merged into each
// regular size and lent to the bold one of the same size: the current language and the language
// picker's names name the characters they use (LanguageManager::UsedCharacters), and only those
// are loaded, so the atlas stays small; a language switch that needs others rebuilds it.
// Each font file is read once and the atlas only borrows its bytes, however often it is rebuilt.
// The drawing side (FrameRenderer) builds, uploads and then frees the atlas's pixels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <imgui.h>

namespace vantorra::frontend {

class FontSet {
public:
    // Adds the fonts to the current ImGui context's atlas, which must be empty (cleared); false
    // when the font files are missing (the default ImGui font is used then).
    bool Load();
    // Once the atlas is built: the bold sizes take the fallback glyphs of the regular ones.
    void Finish();
    ImFont* Pick(float pixelSize, bool bold) const;
    // True when the languages now name characters beyond the ones the atlas was built with (or
    // no longer name some): clear the atlas, Load, build and upload it, and Finish.
    bool Stale();

    // A font file is refused above this size (the largest shipped font is 6.2 MB).
    static constexpr long long kMaxFontFileBytes = 64ll << 20;

    FontSet() = default;
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

private:
    // A font file mapped read-only: only the pages of the glyphs the atlas rasterises are ever
    // read in (a few of the Japanese font's 6.2 MB while English is shown).
    struct MappedFile {
        void* data = nullptr;
        size_t size = 0;
    };
    // The font file, mapped on first use and kept; nullptr when it cannot be read (reported
    // once).
    const MappedFile* File(const std::string& path);
    // The code points the fallback fonts must draw, as ImGui's ranges (pairs, 0 at the end).
    static std::vector<ImWchar> ExtraRanges();

    static constexpr int kSizes = 4;
    static constexpr float kSizeList[kSizes] = {16, 22, 30, 46};
    ImFont* regular_[kSizes] = {};
    ImFont* bold_[kSizes] = {};
    int charactersVersion_ = -1;
    // The merged fonts' ranges; ImGui reads them when the atlas is built, so they live here.
    std::vector<ImWchar> extraRanges_;
    std::map<std::string, MappedFile> files_;
    std::map<std::string, bool> unreadable_;
};

}  // namespace vantorra::frontend
