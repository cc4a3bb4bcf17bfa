// Small file helpers shared by everything that reads or writes a file by name: the settings store,
// the device identifier, the content loader (its JSON, images and sounds), the script driver and
// the tools. Reads go through ReadRegularFile, so no file can hang, flood or escape its folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantorra::engine {

// Writes through a temporary file in the same directory, fsyncs it and renames it over `path`,
// so a crash leaves either the old or the new content. The file gets `mode` (default: owner only).
// Throws std::runtime_error naming the path on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         unsigned mode = 0600);

// What may be read of one file. A FIFO would block the reader for ever and a device like
// /dev/zero never ends, so only regular files are read, and never more than `maxBytes`.
struct ReadLimits {
    std::uintmax_t maxBytes = 0;
    // When set, the file's real path (every link followed) must lie inside this folder's real
    // path; a link leading out of it is refused as FileRead::Status::LeavesRoot.
    std::filesystem::path root;
    // When above 0, only the first `headBytes` are read (the file is still held to `maxBytes`):
    // enough to check a header without loading the whole file.
    std::size_t headBytes = 0;
};

struct FileRead {
    enum class Status { Read, Missing, LeavesRoot, Refused };
    Status status = Status::Missing;
    std::string bytes;
    // Why it was not read, without the path: "is a FIFO, not a regular file".
    std::string reason;

    bool Ok() const { return status == Status::Read; }
    // "<path>: <reason>", for a log line or an error.
    std::string Message(const std::filesystem::path& path) const;
};

// Never blocks: the type is checked before the file is opened, and it is opened non-blocking.
FileRead ReadRegularFile(const std::filesystem::path& path, const ReadLimits& limits);

// The whole regular file of at most `maxBytes`, or nothing when it does not exist or is refused.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes = 64u << 20);

// Creates the directory and its parents; new directories are owner-only.
void EnsureDirectory(const std::filesystem::path& directory);

}  // namespace vantorra::engine
