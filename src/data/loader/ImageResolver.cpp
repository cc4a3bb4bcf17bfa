// Resolving and checking image names; see ImageResolver.h.
#include "data/loader/ImageResolver.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "data/loader/JsonReader.h"
#include "engine/FileUtil.h"

namespace vantorra::data::loader {

namespace {

// Turns an image or sound name from a content pack into a file on disk and, for images, checks the
// file's header before the name is accepted. LocateArtFile works out the place without opening the
// file, asking ArtRootDirectory where a named root lies; ImageResolver::Resolve then reads the
// file, remembers the outcome per name and warns on failure. Roots that are not installed are
// gathered along the way and reported by Finish, so Finish belongs after the last Resolve. The
// root overrides are shared by the whole process and guarded by one lock.
std::mutex& OverrideLock() {
    static std::mutex lock;
    return lock;
}
// Read and changed only while OverrideLock is held. The kind is part of the key, so pointing a
// root's images elsewhere leaves its sounds where they were.
std::map<std::pair<std::string, ArtKind>, std::filesystem::path>& Overrides() {
    static std::map<std::pair<std::string, ArtKind>, std::filesystem::path> overrides;
    return overrides;
}

// Where the known art packages install their images, and their sounds (the game's folder: the
// combat sounds are under data/core/sounds/, the interface sounds under sounds/).
std::vector<std::filesystem::path> InstallPlaces(const std::string& name, ArtKind kind) {
    // The order is the order of preference, since ArtRootDirectory takes the first place that is a
    // directory.
    if (name == "wesnoth" && kind == ArtKind::Images) {
        return {"/usr/share/games/wesnoth/1.16/data/core/images",
                "/usr/share/wesnoth/1.16/data/core/images", "/usr/share/games/wesnoth/data/core/images"};
    }
    if (name == "wesnoth" && kind == ArtKind::Sounds) {
        return {"/usr/share/games/wesnoth/1.16", "/usr/share/wesnoth/1.16"};
    }
    return {};
}

bool IsDirectory(const std::filesystem::path& path) {
    // With an error code the query does not throw: a path that is missing or cannot be examined
    // simply counts as no directory.
    std::error_code code;
    return std::filesystem::is_directory(path, code);
}

}  // namespace

// The folder is listed only for a file that is missing, which a loading pack has few of.
std::string NearbyFile(const std::string& name, const std::filesystem::path& file) {
    std::error_code code;
    std::vector<std::string> siblings;
    std::filesystem::directory_iterator it(file.parent_path(), code);
    // When the folder itself is missing or cannot be listed there is nothing to suggest, and the
    // warning goes out without a hint.
    if (code) return {};
    for (const auto& entry : it) {
        if (entry.is_regular_file(code)) siblings.push_back(entry.path().filename().string());
        // Bounds the work in a very large folder; the suggestion is then the closest of the names
        // gathered so far.
        if (siblings.size() >= 4096) break;
    }
    const std::string typed = file.filename().string();
    const std::string closest = ClosestName(typed, siblings);
    if (closest.empty()) return {};
    // Only the last part of the name is replaced. For "wesnoth:units/elf.pgn" the cut is at the
    // slash, so the suggestion keeps "wesnoth:units/" as it was typed; a name with neither
    // separator gets no prefix.
    const size_t cut = name.find_last_of("/:");
    const std::string folder = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
    return "; did you mean \"" + folder + closest + "\"?";
}

bool StaysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.has_root_path()) return false;
    for (const auto& part : relative) {
        // Refuses even a path that would come back inside, such as "a/../b.png". This looks at the
        // text alone; links are dealt with when the file is read against its base.
        if (part == "..") return false;
    }
    return true;
}

std::string ArtRootVariable(const std::string& name, ArtKind kind) {
    std::string variable = kind == ArtKind::Sounds ? "VANTORRA_SOUNDS_" : "VANTORRA_ART_";
    for (const char c : name) {
        // The casts matter because isalnum and toupper are undefined for negative char values.
        // Other characters become underscores: "my-art" gives VANTORRA_ART_MY_ART, the same
        // variable as for "my_art".
        variable += static_cast<char>(std::isalnum(static_cast<unsigned char>(c))
                                          ? std::toupper(static_cast<unsigned char>(c))
                                          : '_');
    }
    return variable;
}

std::optional<std::filesystem::path> ArtRootDirectory(const std::string& name, ArtKind kind) {
    const std::string variable = ArtRootVariable(name, kind);
    // A variable that is set decides alone: if it names no directory the root counts as absent,
    // and neither the override nor the install places are tried. An empty value counts as not set.
    if (const char* fromEnvironment = std::getenv(variable.c_str());
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        if (IsDirectory(fromEnvironment)) return std::filesystem::path(fromEnvironment);
        return std::nullopt;
    }
    {
        // The lock covers only the override lookup and is released before the install places are
        // probed.
        const std::lock_guard guard(OverrideLock());
        if (const auto found = Overrides().find({name, kind}); found != Overrides().end()) {
            // An override also hides the install places, even when its directory does not exist.
            if (IsDirectory(found->second)) return found->second;
            return std::nullopt;
        }
    }
    for (const auto& place : InstallPlaces(name, kind)) {
        if (IsDirectory(place)) return place;
    }
    return std::nullopt;
}

void SetArtRootDirectory(const std::string& name, const std::filesystem::path& directory,
                         ArtKind kind) {
    const std::lock_guard guard(OverrideLock());
    if (directory.empty()) {
        Overrides().erase({name, kind});
    } else {
        Overrides()[{name, kind}] = directory;
    }
}

ArtFileLocation LocateArtFile(const std::string& name, ArtKind kind,
                              const std::filesystem::path& packDirectory) {
    ArtFileLocation location;
    // Only the first colon separates root and path; a later one stays part of the path.
    const size_t colon = name.find(':');
    // "C:..." is not a root name; root names are at least two characters.
    if (colon != std::string::npos && colon >= 2) {
        const std::string root = name.substr(0, colon);
        const std::filesystem::path relative(name.substr(colon + 1));
        // Checked before the root is looked up, so a path that leaves its root is refused whether
        // or not that root is installed.
        if (!StaysInside(relative)) {
            location.problem = "leaves its art root";
        } else if (const auto directory = ArtRootDirectory(root, kind)) {
            location.file = *directory / relative;
            location.base = *directory;
            location.underArtRoot = true;
        } else {
            // Kept apart from problem so that Resolve can count these names instead of warning
            // about each one.
            location.absentRoot = root;
        }
    } else if (!StaysInside(name)) {
        location.problem = "is not a path inside the pack (or \"root:path\" under an art root)";
    } else if (packDirectory.empty()) {
        location.problem = "is inside a pack that has no directory";
    } else {
        location.file = packDirectory / name;
        location.base = packDirectory;
    }
    return location;
}

std::string ArtFileLocation::LeavesBase() const {
    return underArtRoot ? "leaves its art root (a link leads out of it)"
                        : "is not a path inside the pack (a link leads out of it)";
}

ResolvedImage ImageResolver::Resolve(const Node& node, const std::string& name,
                                   const char* fallback) {
    // Runs for fresh and remembered outcomes alike, so each place that names a failed image gets
    // its own warning. An empty problem gives none.
    auto report = [&](const Seen& seen) {
        if (!seen.problem.empty())
            node.Warning("image \"" + name + "\" " + seen.problem + "; " + fallback +
                         " is drawn instead" + seen.hint);
        return seen.image;
    };
    // A name seen before is neither read nor counted again; the counters therefore stand for
    // distinct names, not for mentions.
    if (const auto found = seen_.find(name); found != seen_.end()) return report(found->second);

    Seen seen;
    const ArtFileLocation location = LocateArtFile(name, ArtKind::Images, packDirectory_);
    if (!location.absentRoot.empty()) {
        // Reported once for the whole pack by Finish.
        ++absentRoots_[location.absentRoot];
        // Stored with an empty problem, so later mentions of this name stay silent and yield an
        // empty image.
        seen_.emplace(name, seen);
        return {};
    }
    seen.problem = location.problem;
    const std::filesystem::path& file = location.file;

    if (seen.problem.empty()) {
        // Asks for the first bytes only, as the header is normally there, and hands over the base
        // so that a link leading out of it is noticed.
        engine::FileRead read =
            engine::ReadRegularFile(file, {.maxBytes = engine::kMaxImageFileBytes,
                                           .root = location.base,
                                           .headBytes = engine::kImageHeaderBytes});
        // A header buried past the first bytes (a JPEG after large metadata) is looked for in
        // the whole file; a PNG's always comes first.
        if (read.Ok() && read.bytes.size() == engine::kImageHeaderBytes &&
            engine::InspectImage(read.bytes).problem.starts_with("cannot be decoded")) {
            read = engine::ReadRegularFile(
                file, {.maxBytes = engine::kMaxImageFileBytes, .root = location.base});
        }
        // The only failure that gets a suggestion, as a similar name helps only when the file is
        // not there.
        if (read.status == engine::FileRead::Status::Missing) {
            seen.problem = "was not found (" + file.string() + ")";
            seen.hint = NearbyFile(name, file);
        } else if (read.status == engine::FileRead::Status::LeavesRoot) {
            seen.problem = location.LeavesBase();
        } else if (!read.Ok()) {
            seen.problem = read.reason + " (" + file.string() + ")";
        } else if (const engine::ImageHeader header = engine::InspectImage(read.bytes);
                   !header.Ok()) {
            seen.problem = header.problem;
        } else {
            seen.image = {file.string(), header.width, header.height};
            // Raised only for an image that passed each check, so Named() less Resolved() is the
            // number of names that failed or lie under absent roots.
            ++resolved_;
        }
    }
    // Failures are stored too, with their hint, which saves listing the folder again for the next
    // mention.
    seen_.emplace(name, seen);
    return report(seen);
}

void ImageResolver::Finish(Messages& messages) const {
    // One warning per absent root, in name order, with the number of distinct images named under
    // it.
    for (const auto& [root, count] : absentRoots_) {
        messages.Warning("(pack)", "",
                         "the art root \"" + root + "\" is not installed (set " + ArtRootVariable(root) +
                             " or install its package); " + std::to_string(count) +
                             " image(s) under it could not be found and their fallback looks "
                             "are drawn");
    }
}

}  // namespace vantorra::data::loader
