// Finding the images a pack names. A name is either "ROOT:relative/path.png", under a named art
// root (an installed art package, found by ArtRootDirectory), or a path inside the pack's own
// directory; never an absolute path, so a pack reads the same on every machine. Each image is
// checked once when the pack loads (it is a regular file inside its base, its header decodes, it is
// at most kMaxImageSide on a side and unpacks within engine::kMaxImageBytes); pixels are only read
// when something first draws it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/ImageHeader.h"

namespace vantorra::data::loader {

struct Node;

inline constexpr int kMaxImageSide = engine::kMaxImageSide;

// An art package installs its images and its sounds in different places, so a root name stands
// for one directory of each kind.
enum class ArtKind { Images, Sounds };

// The directory of a named art root: $VANTORRA_ART_<NAME> (the name upper-cased; for sounds
// $VANTORRA_SOUNDS_<NAME>) when set, else an override set by SetArtRootDirectory, else the
// places its package installs to; nothing when none of them is a directory.
std::optional<std::filesystem::path> ArtRootDirectory(const std::string& name,
                                                      ArtKind kind = ArtKind::Images);
// Points a root somewhere else for this process (a test's own images); an empty path clears it.
void SetArtRootDirectory(const std::string& name, const std::filesystem::path& directory,
                         ArtKind kind = ArtKind::Images);
// The variable that points a root elsewhere ("VANTORRA_ART_WESNOTH").
std::string ArtRootVariable(const std::string& name, ArtKind kind = ArtKind::Images);
// A relative path that stays inside its base: no root, no "..".
bool StaysInside(const std::filesystem::path& relative);

// "; did you mean \"heroes/seraphine.png\"?" when a file of the folder of the missing `file`
// (named `name` in the content) has a close name, or "".
std::string NearbyFile(const std::string& name, const std::filesystem::path& file);

// Where a content file name points, before anything is read: "ROOT:relative/path" under the art
// root's directory of that kind, or a path inside the pack. `problem` says why a name is refused
// (it leaves its base, or the pack has no directory); `absentRoot` names a root that is not
// installed. `file` is set only when both are empty.
struct ArtFileLocation {
    std::filesystem::path file;
    std::string problem;
    std::string absentRoot;
    // The folder `file` must stay inside once its links are followed: the art root's directory or
    // the pack's.
    std::filesystem::path base;
    bool underArtRoot = false;
    // Why a file whose links lead out of `base` is refused, worded as for a name that leaves it.
    std::string LeavesBase() const;
};
ArtFileLocation LocateArtFile(const std::string& name, ArtKind kind,
                              const std::filesystem::path& packDirectory);

// What a name resolved to: the file ("" when it failed) and its size in pixels.
struct ResolvedImage {
    std::string path;
    int width = 0, height = 0;
};

class ImageResolver {
public:
    // `packDirectory` may be empty (a pack given in memory): then only art roots resolve.
    explicit ImageResolver(std::filesystem::path packDirectory)
        : packDirectory_(std::move(packDirectory)) {}

    // The file `name` (authored at `node`) resolves to, or "" with a warning at the node naming
    // the image and saying that `fallback` is drawn instead. Images under an art root that is not
    // installed are only counted; Finish reports them in one warning.
    ResolvedImage Resolve(const Node& node, const std::string& name, const char* fallback);
    // The one warning about roots that are not installed, at the pack level.
    void Finish(class Messages& messages) const;

    int Named() const { return static_cast<int>(seen_.size()); }
    int Resolved() const { return resolved_; }

private:
    std::filesystem::path packDirectory_;
    // Each distinct name once: its path ("" when it failed) and, for a failure, why.
    struct Seen {
        ResolvedImage image;
        std::string problem;
        std::string hint;  // "; did you mean ...?" after the message, or ""
    };
    std::map<std::string, Seen> seen_;
    int resolved_ = 0;
    // Roots that are not installed, with the number of images named under them.
    std::map<std::string, int> absentRoots_;
};

}  // namespace vantorra::data::loader
