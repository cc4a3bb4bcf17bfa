// Atomic writes and whole-file reads.
#include "engine/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantorra::engine {

namespace {

// Replaces files in one step, reads them whole and creates missing directories. Failing system
// calls end in Fail, which builds its message from errno, so nothing that may change errno should
// come between the failing call and Fail unless the value is saved and restored.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         unsigned mode) {
    const auto directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    EnsureDirectory(directory);
    auto temporary = path;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) Fail("cannot create", temporary);
    // open() honours the umask; the mode must hold whatever the umask says.
    ::fchmod(fd, mode);
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            // close and unlink may overwrite errno, which Fail is about to read.
            errno = saved;
            Fail("cannot write", temporary);
        }
        // write may take only part of the data; the loop goes on from there.
        written += static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename, or a crash could leave the final name on
    // incomplete data.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temporary.c_str());
        Fail("cannot flush", temporary);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        Fail("cannot replace", path);
    }
    // The rename itself is only durable once the directory entry is on disk.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the directory is not an error, as the new file is already in place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit on buffer, not on in, so it comes back as an empty string.
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

void EnsureDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    if (std::filesystem::is_directory(directory, error)) return;
    if (directory.has_parent_path() && directory.parent_path() != directory) {
        EnsureDirectory(directory.parent_path());
    }
    // EEXIST is accepted because another process may have created the directory since the check
    // above.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        Fail("cannot create directory", directory);
    }
}

}  // namespace vantorra::engine
