// Reading files by name: only regular files, within a size cap and, where a root is given, inside
// it once links are followed; and judging an image from its header before it is unpacked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileUtil.h"
#include "engine/ImageHeader.h"

namespace vantorra::engine {
namespace {

namespace fs = std::filesystem;
using Status = FileRead::Status;

// Runs the file reader on a directory tree of its own, and the image header check on headers built
// in memory. Each fixture test gets a root folder, a folder inside it and one beside it, so that
// links can be made which stay within the root or leave it. One table takes ReadRegularFile
// through the statuses Read, Missing, Refused and LeavesRoot, and ReadWholeFile is then asked for
// two of the same files. The image cases touch no files: PngHead builds the opening bytes of a
// PNG, and InspectImage must judge dimensions and memory from those.
class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = fs::temp_directory_path() /
                     ("vantorra-files-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run never reaches TearDown, and a later process can get the same id; leftovers
        // would then make mkfifo and the symlink calls fail on names already taken.
        fs::remove_all(directory_);
        fs::create_directories(directory_ / "root" / "inner");
        fs::create_directories(directory_ / "outside");
    }
    void TearDown() override { fs::remove_all(directory_); }
    // The folder must exist already. The stream is a temporary, so the text is flushed and the
    // file closed before the path is returned.
    fs::path Write(const fs::path& relative, const std::string& text) {
        std::ofstream(directory_ / relative, std::ios::binary) << text;
        return directory_ / relative;
    }
    fs::path directory_;
};

TEST_F(FileUtilTest, OnlyRegularFilesWithinTheCapAndTheRootAreRead) {
    const fs::path root = directory_ / "root";
    Write("root/inner/ok.json", "{\"a\": 1}");
    // One byte above the cap of 100 used by most cases: the same file is at the cap with 101 and
    // over it with 100.
    Write("root/big.json", std::string(101, 'x'));
    Write("outside/secret.txt", "not for the pack");
    // A blocking open of a FIFO waits for a writer, and none comes here: a reader that opened it
    // before looking at its type would hang.
    ASSERT_EQ(::mkfifo((root / "pipe.json").c_str(), 0600), 0);
    fs::create_directory_symlink(root / "inner", root / "linked");
    fs::create_symlink(directory_ / "outside" / "secret.txt", root / "escape.json");
    // A relative target counts from the link's own folder: two steps up from root/inner is the
    // test directory, so the link ends outside the root.
    fs::create_symlink("../../outside/secret.txt", root / "inner" / "up.json");
    // This device never reaches an end of file, so it has to be refused by its type and not by
    // reading until the cap.
    fs::create_symlink("/dev/zero", root / "zero.json");

    // Each case reads `file` under the root with a cap of `cap` bytes (only its first `head`
    // bytes when above 0), held inside the root when `held`.
    const struct {
        const char* name;
        const char* file;
        std::uintmax_t cap;
        bool held;
        std::size_t head;
        Status status;
        std::string text;  // the bytes read, or the start of the reason
    } cases[] = {
        {"a regular file", "inner/ok.json", 100, false, 0, Status::Read, "{\"a\": 1}"},
        {"a link that stays inside", "linked/ok.json", 100, true, 0, Status::Read, "{\"a\": 1}"},
        {"only the head", "inner/ok.json", 100, false, 3, Status::Read, "{\"a"},
        {"missing", "nope.json", 100, false, 0, Status::Missing, "cannot be read"},
        {"missing inside a root", "nope.json", 100, true, 0, Status::Missing, "cannot be read"},
        {"a FIFO is never waited on", "pipe.json", 100, false, 0, Status::Refused,
         "is a FIFO, not a regular file"},
        {"a directory", "inner", 100, false, 0, Status::Refused,
         "is a directory, not a regular file"},
        {"a device", "zero.json", 100, false, 0, Status::Refused,
         "is a device, not a regular file"},
        {"exactly at the cap", "big.json", 101, false, 0, Status::Read, std::string(101, 'x')},
        {"over the cap", "big.json", 100, false, 0, Status::Refused,
         "is too large (101 bytes; at most 100)"},
        {"over the cap, even for its head", "big.json", 100, false, 4, Status::Refused,
         "is too large"},
        {"a link out of the root", "escape.json", 100, true, 0, Status::LeavesRoot,
         "leads out of " + root.string()},
        {"a relative link out of the root", "inner/up.json", 100, true, 0, Status::LeavesRoot,
         "leads out of"},
        {"the same link without a root", "escape.json", 100, false, 0, Status::Read,
         "not for the pack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = root / c.file;
        // An empty root means no root is enforced. The cap applies to the whole file even when a
        // head is asked for: 4 bytes of big.json are refused for its 101.
        const FileRead read = ReadRegularFile(
            path, {.maxBytes = c.cap, .root = c.held ? root : fs::path(), .headBytes = c.head});
        EXPECT_EQ(read.status, c.status) << read.reason;
        if (c.status == Status::Read) {
            EXPECT_EQ(read.bytes, c.text);
        } else {
            EXPECT_TRUE(read.bytes.empty());
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(read.reason.rfind(c.text, 0), 0u) << read.reason;
            EXPECT_EQ(read.Message(path), path.string() + ": " + read.reason);
        }
    }
    EXPECT_FALSE(ReadWholeFile(root / "pipe.json"));
    EXPECT_EQ(ReadWholeFile(root / "inner/ok.json"), "{\"a\": 1}");
}

// The first bytes of a PNG: signature, IHDR length and name, width, height, bit depth, colour type.
std::string PngHead(uint32_t width, uint32_t height, int depth) {
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const uint32_t value : {width, height}) {
        // Highest byte first, as PNG stores numbers: 4096 is 0x1000 and becomes 00 00 10 00.
        for (int shift = 24; shift >= 0; shift -= 8) head += static_cast<char>(value >> shift);
    }
    head += static_cast<char>(depth);
    head += '\x06';  // RGBA
    head += std::string("\0\0\0\0\0\0\0", 7);
    return head;
}

// Four channels of one byte make 4096 x 4096 x 4 = 64 MiB, just allowed. At 16 bits a channel half
// the height reaches the same 64 MiB, and the full square 128.
TEST(ImageHeader, AnImageIsJudgedByTheSizeItsHeaderClaims) {
    const struct {
        const char* name;
        std::string head;
        std::string problem;  // "" when it may be drawn
    } cases[] = {
        {"a square at the limit", PngHead(4096, 4096, 8), ""},
        {"a 16-bit image within the memory allowed", PngHead(4096, 2048, 16), ""},
        {"a side over the limit", PngHead(4097, 1, 8),
         "is 4097x1, over the 4096 px allowed on a side"},
        {"far too large for the decoder to say why", PngHead(100000, 100000, 8),
         "is 100000x100000, over the 4096 px allowed on a side"},
        {"a 16-bit square that unpacks to twice the memory", PngHead(4096, 4096, 16),
         "is 4096x4096 at 16 bits a channel, 128 MiB unpacked, over the 64 MiB allowed"},
        {"no pixels", PngHead(0, 10, 8), "is 0x10, an image without pixels"},
        {"not an image", "just words", "cannot be decoded ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageHeader header = InspectImage(c.head);
        if (c.problem.empty()) {
            EXPECT_TRUE(header.Ok()) << header.problem;
            EXPECT_GT(header.width, 0);
        } else {
            EXPECT_EQ(header.problem.rfind(c.problem, 0), 0u) << header.problem;
        }
    }
}

}  // namespace
}  // namespace vantorra::engine
