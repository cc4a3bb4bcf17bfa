// Font loading: the files read once, the atlas's inputs for the languages in use, and the bold
// sizes' borrowed fallback glyphs.
#include "frontend/FontSet.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <imgui.h>

#include "engine/Log.h"
#include "localisation/LanguageManager.h"

namespace vantorra::frontend {

namespace {
// Latin, punctuation, arrows, maths operators (the content's icons use a few, such as ≈), technical
// signs, shapes, symbols, dingbats and the maths brackets (⟫).
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x2190, 0x21FF, 0x2200,
                           0x22FF, 0x2300, 0x23FF, 0x25A0, 0x25FF, 0x2600, 0x26FF,
                           0x2700, 0x27BF, 0x27C0, 0x27EF, 0};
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

std::vector<ImWchar> FontSet::ExtraRanges() {
    std::vector<ImWchar> ranges;
    for (const char32_t code : app::LanguageManager::UsedCharacters()) {
        if (code > 0xFFFF || Covered(static_cast<ImWchar>(code))) continue;
        ranges.push_back(static_cast<ImWchar>(code));
        ranges.push_back(static_cast<ImWchar>(code));
    }
    ranges.push_back(0);
    return ranges;
}

bool FontSet::Stale() {
    const int version = app::LanguageManager::UsedCharactersVersion();
    if (version == charactersVersion_) return false;
    charactersVersion_ = version;
    // Switching between two languages of one script (English and German) needs no new glyphs.
    return ExtraRanges() != extraRanges_;
}

FontSet::~FontSet() {
    for (auto& [path, file] : files_) ::munmap(file.data, file.size);
}

const FontSet::MappedFile* FontSet::File(const std::string& path) {
    if (const auto kept = files_.find(path); kept != files_.end()) return &kept->second;
    if (unreadable_.count(path) != 0) return nullptr;
    std::error_code code;
    const auto status = std::filesystem::status(path, code);
    if (code || !std::filesystem::exists(status)) {
        unreadable_[path] = true;  // missing: the caller says which package brings it
        return nullptr;
    }
    auto refuse = [&](const std::string& why) -> const MappedFile* {
        engine::Log::Warning("The font " + path + " " + why + "; it is not used");
        unreadable_[path] = true;
        return nullptr;
    };
    // Only a plain file is opened: a FIFO or a device there would block or never end.
    if (!std::filesystem::is_regular_file(status)) return refuse("is not a regular file");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return refuse("cannot be opened");
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular || info.st_size <= 0) {
        ::close(fd);
        return refuse(regular ? "is empty" : "is not a regular file");
    }
    if (info.st_size > kMaxFontFileBytes) {
        ::close(fd);
        return refuse("is larger than " + std::to_string(kMaxFontFileBytes >> 20) + " MiB");
    }
    // Fonts are replaced by a new file (a package update), never rewritten in place, so the
    // mapping keeps reading the file it opened.
    const auto size = static_cast<size_t>(info.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED) return refuse("cannot be read");
    return &files_.emplace(path, MappedFile{data, size}).first->second;
}

bool FontSet::Load() {
    charactersVersion_ = app::LanguageManager::UsedCharactersVersion();
    extraRanges_ = ExtraRanges();
    for (int i = 0; i < kSizes; ++i) regular_[i] = bold_[i] = nullptr;
    ImGuiIO& io = ImGui::GetIO();
    // The texture can be any height; a power of two would leave up to half of it empty.
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    const std::string dir = VANTORRA_FONT_DIR;
    const std::string regularPath = dir + "/DejaVuSans.ttf";
    const MappedFile* regular = File(regularPath);
    if (regular == nullptr) {
        engine::Log::Warning("The UI font " + regularPath +
                             " is missing; install fonts-dejavu-core (scripts/setup does)");
        io.Fonts->AddFontDefault();
        return false;
    }
    const MappedFile* bold = File(dir + "/DejaVuSans-Bold.ttf");
    const MappedFile* fallback = nullptr;
    if (extraRanges_.size() > 1) {
        for (const char* path : kFallbackFonts) {
            if ((fallback = File(path)) != nullptr) break;
        }
        if (fallback == nullptr) {
            engine::Log::Warning(
                "No font for the Japanese texts; install fonts-ipafont-gothic (scripts/setup "
                "does). They draw with the Latin font until then");
        }
    }
    ImFontConfig config;
    config.OversampleV = 1;
    // Ideographs are dense enough to stay sharp without horizontal oversampling, which would
    // double their share of the atlas and of the build.
    ImFontConfig merge = config;
    merge.MergeMode = true;
    merge.OversampleH = 1;
    // The atlas borrows the mapped bytes: ImGui copies the data of a font it is told it does not
    // own, once per size (4 x 6.2 MB for the Japanese font), so it is told it owns them while
    // adding, and then that it does not, so clearing it frees nothing of ours.
    auto add = [&](const MappedFile& file, float size, const ImFontConfig& with,
                   const ImWchar* ranges) {
        ImFontConfig owned = with;
        owned.FontDataOwnedByAtlas = true;
        // ImGui only reads the bytes, though its signature does not say so.
        ImFont* font = io.Fonts->AddFontFromMemoryTTF(file.data, static_cast<int>(file.size), size,
                                                      &owned, ranges);
        io.Fonts->ConfigData.back().FontDataOwnedByAtlas = false;
        return font;
    };
    for (int i = 0; i < kSizes; ++i) {
        // Twice across keeps small Latin text even at fractional positions; from 30 px on the
        // strokes are wide enough without it, and those sizes are most of the atlas.
        config.OversampleH = kSizeList[i] < 30 ? 2 : 1;
        regular_[i] = add(*regular, kSizeList[i], config, kRanges);
        if (fallback != nullptr) add(*fallback, kSizeList[i], merge, extraRanges_.data());
        bold_[i] = bold != nullptr ? add(*bold, kSizeList[i], config, kBoldRanges) : regular_[i];
    }
    return regular_[0] != nullptr;
}

void FontSet::Finish() {
    // The fallback fonts have no bold face, so a bold size draws those characters exactly as the
    // regular size of the same height does: it points at the same place in the atlas instead of
    // rasterising them a second time.
    for (int i = 0; i < kSizes; ++i) {
        ImFont* from = regular_[i];
        ImFont* to = bold_[i];
        if (from == nullptr || to == nullptr || from == to || to->ConfigData == nullptr) continue;
        // Glyph heights count from each font's rounded ascent.
        const float shift = std::round(to->Ascent) - std::round(from->Ascent);
        bool added = false;
        for (size_t k = 0; k + 1 < extraRanges_.size(); k += 2) {
            const ImWchar code = extraRanges_[k];
            const ImFontGlyph* glyph = from->FindGlyphNoFallback(code);
            if (glyph == nullptr || to->FindGlyphNoFallback(code) != nullptr) continue;
            to->AddGlyph(to->ConfigData, code, glyph->X0, glyph->Y0 + shift, glyph->X1,
                         glyph->Y1 + shift, glyph->U0, glyph->V0, glyph->U1, glyph->V1,
                         glyph->AdvanceX);
            added = true;
        }
        if (added) to->BuildLookupTable();
    }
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
