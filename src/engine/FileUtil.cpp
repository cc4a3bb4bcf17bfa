// Atomic writes and safe reads of files named by content, settings and tools; see FileUtil.h.
#include "engine/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vantorra::engine {

namespace {

// Reads errno for its message, so it has to still hold the code of the failed call.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Leaves the bytes empty whatever the status, which lets a caller such as Device::UniqueIdentifier
// test the content alone.
FileRead Refused(std::string reason, FileRead::Status status = FileRead::Status::Refused) {
    FileRead read;
    read.status = status;
    read.reason = std::move(reason);
    return read;
}

FileRead Missing() {
    return Refused("cannot be read (no such file)", FileRead::Status::Missing);
}

// On failure errno is left as realpath set it, and ReadRegularFile uses it to tell a missing file
// from other errors.
std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path) {
    // Given a null buffer, realpath allocates the result with malloc, so it is released with free.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;
    std::filesystem::path result(real);
    std::free(real);
    return result;
}

// Compares text only, so both paths must already have their links resolved. With root /data,
// /data/a.png becomes "a.png" and passes, while /etc/x becomes "../etc/x" and fails. Comparing the
// whole first part lets a file named "..a" through.
bool Inside(const std::filesystem::path& real, const std::filesystem::path& root) {
    const auto relative = real.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

// Refuses what is not a regular file, or one too large to read whole.
std::optional<FileRead> CheckType(const struct stat& info, const ReadLimits& limits) {
    if (!S_ISREG(info.st_mode)) {
        return Refused(std::string("is ") + KindOf(info.st_mode) + ", not a regular file");
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    // A file of exactly maxBytes passes. With the default maxBytes of 0, only an empty file does.
    if (size > limits.maxBytes) {
        return Refused("is too large (" + std::to_string(size) + " bytes; at most " +
                       std::to_string(limits.maxBytes) + ")");
    }
    return std::nullopt;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         unsigned mode) {
    // A bare file name has no parent path; "." gives the directory steps below something to open.
    const auto directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    EnsureDirectory(directory);
    auto temporary = path;
    // Appends to the name without a separator: "a.json" becomes "a.json.tmp". Staying in the same
    // folder keeps both names on one file system, which rename needs.
    temporary += ".tmp";
    // O_TRUNC drops whatever an interrupted earlier write left in the temporary file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) Fail("cannot create", temporary);
    // open() honours the umask; the mode must hold whatever the umask says.
    ::fchmod(fd, mode);
    size_t written = 0;
    // write may take fewer bytes than asked: if 60 of 100 are taken, the next round offers 40 from
    // offset 60. Empty content skips the loop and gives an empty file.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close and unlink can change errno, which Fail needs for the real cause.
            const int saved = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            errno = saved;
            Fail("cannot write", temporary);
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temporary.c_str());
        Fail("cannot flush", temporary);
    }
    // Comes after the fsync, so the final name does not point at content that has yet to reach the
    // disk. Other readers see the old file or the new one, not a half-written one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        Fail("cannot replace", path);
    }
    // The rename itself is only durable once the directory entry is on disk.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the directory is not an error, as the new content is already in place under
    // its name.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::string FileRead::Message(const std::filesystem::path& path) const {
    return path.string() + ": " + reason;
}

// Runs in a fixed order: resolve and check the root, stat, open, check again on the descriptor,
// then read. Failures of these system calls come back as a status and reason, not as an exception.
FileRead ReadRegularFile(const std::filesystem::path& path, const ReadLimits& limits) {
    std::filesystem::path target = path;
    if (!limits.root.empty()) {
        // The root is resolved as well, so a root that is itself a link still matches the real
        // paths of its files.
        const auto root = RealPath(limits.root);
        if (!root) return Refused("its folder " + limits.root.string() + " cannot be found");
        const auto real = RealPath(path);
        if (!real) {
            // ENOTDIR means that a part of the path before the last is not a directory, so the
            // file cannot exist either.
            if (errno == ENOENT || errno == ENOTDIR) return Missing();
            return Refused(std::string("cannot be resolved: ") + std::strerror(errno));
        }
        if (!Inside(*real, *root)) {
            return Refused("leads out of " + limits.root.string(), FileRead::Status::LeavesRoot);
        }
        // The checked place is the one opened, so a link swapped meanwhile cannot redirect it.
        target = *real;
    }
    // stat before open: opening a FIFO waits for a writer, and opening some devices acts.
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Missing();
        return Refused(std::string("cannot be read: ") + std::strerror(errno));
    }
    if (auto refused = CheckType(info, limits)) return std::move(*refused);
    // If a FIFO took the file's place after the stat, O_NONBLOCK makes the open return at once;
    // O_NOCTTY keeps a terminal from becoming the controlling one. The second type check then
    // refuses both.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Missing();
        return Refused(std::string("cannot be opened: ") + std::strerror(errno));
    }
    // Replaced between the stat and the open: judged again on what was opened.
    if (::fstat(fd, &info) != 0) {
        const int saved = errno;
        ::close(fd);
        return Refused(std::string("cannot be read: ") + std::strerror(saved));
    }
    if (auto refused = CheckType(info, limits)) {
        ::close(fd);
        return std::move(*refused);
    }
    // Read to the end rather than to the size the stat gave: a file growing meanwhile is still
    // held to the cap, and one shrinking gives what it holds.
    const std::uintmax_t limit = limits.headBytes > 0
                                     ? std::min<std::uintmax_t>(limits.headBytes, limits.maxBytes)
                                     : limits.maxBytes;
    FileRead read;
    read.status = FileRead::Status::Read;
    // Only a hint to avoid regrowth, capped by the limit so that a header read of a large file
    // does not reserve its full size.
    read.bytes.reserve(static_cast<size_t>(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(info.st_size), limit)));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            return Refused(std::string("cannot be read: ") + std::strerror(saved));
        }
        if (n == 0) break;
        // Cannot wrap below zero, since each append adds at most the room left.
        const auto room = static_cast<size_t>(limit - read.bytes.size());
        // Catches growth after the size check: with a cap of 100 and 150 bytes now present, a
        // whole read is refused, while a header read is just cut. A file of exactly 100 fills the
        // room and then ends on a read of 0.
        if (static_cast<size_t>(n) > room && limits.headBytes == 0) {
            ::close(fd);
            return Refused("is too large (more than " + std::to_string(limits.maxBytes) +
                           " bytes)");
        }
        read.bytes.append(buffer, std::min(static_cast<size_t>(n), room));
        // A header read stops here without waiting for the end of the file.
        if (limits.headBytes > 0 && read.bytes.size() >= limit) break;
    }
    ::close(fd);
    return read;
}

// Drops the reason and the difference between missing and refused; callers that report either use
// ReadRegularFile.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes) {
    FileRead read = ReadRegularFile(path, {.maxBytes = maxBytes});
    if (!read.Ok()) return std::nullopt;
    return std::move(read.bytes);
}

void EnsureDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    // The error_code form answers false on failure instead of throwing, so the result of mkdir
    // below decides.
    if (std::filesystem::is_directory(directory, error)) return;
    // The parent of "/" is "/" itself, so without the second test the recursion would not end.
    if (directory.has_parent_path() && directory.parent_path() != directory) {
        EnsureDirectory(directory.parent_path());
    }
    // EEXIST is accepted because another process may have made the directory first. It also covers
    // "a/b/", whose parent path "a/b" was just created by the recursion.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        Fail("cannot create directory", directory);
    }
}

}  // namespace vantorra::engine
