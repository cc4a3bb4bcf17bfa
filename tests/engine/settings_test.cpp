// Stored settings: typed round trip through the file, owner-only mode, damaged files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace vantorra::engine {
namespace {

// Each test works on a real settings.json in a fresh temporary directory of its own. Values are
// set on one SettingsStore and written by Save(), and a second store built on the same path shows
// what really reached the disk. The other tests plant a broken or odd entry at path_ first and
// then build the store on it. There the ScopedLogCapture has to exist before the store, or the
// warnings from loading would be missed.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory.
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-settings-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a killed run with the same process id may have left; a directory that is not
        // there is no error.
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        path_ = directory_ / "settings.json";
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }
    std::filesystem::path directory_;
    std::filesystem::path path_;
};

TEST_F(SettingsTest, RoundTripKeepsTypesAndDefaults) {
    {
        // This store is gone before the next one opens the path, so the values read below can only
        // come from the file.
        SettingsStore store(path_);
        store.SetInt("PLAYER_LEVEL", 7);
        store.SetFloat("SETTING_VOLUME_LEVEL_bgm", 0.25f);
        // The quotes and the newline must be escaped in JSON and come back unchanged.
        store.SetString("LOGIN_TOKEN", "secret \"token\"\n");
        store.SetInt("GONE", 1);
        store.DeleteKey("GONE");
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store(path_);
    EXPECT_EQ(store.GetInt("PLAYER_LEVEL"), 7);
    EXPECT_FLOAT_EQ(store.GetFloat("SETTING_VOLUME_LEVEL_bgm"), 0.25f);
    EXPECT_EQ(store.GetString("LOGIN_TOKEN"), "secret \"token\"\n");
    EXPECT_FALSE(store.HasKey("GONE"));
    EXPECT_EQ(store.GetInt("MISSING", 42), 42);
    // A key of another type answers the default, as a missing one does.
    EXPECT_EQ(store.GetInt("LOGIN_TOKEN", -1), -1);
    EXPECT_EQ(store.GetString("PLAYER_LEVEL", "none"), "none");

    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file holds the login token";
    // A temporary file left beside the real one would be a second copy of the token.
    EXPECT_FALSE(std::filesystem::exists(path_.string() + ".tmp"));
}

TEST_F(SettingsTest, DamagedFileIsMovedAsideAndTheGameStartsEmpty) {
    // An object cut off before its closing brace, valid JSON whose root is no object, and bytes
    // that are no JSON at all.
    for (const char* damaged : {"{\"PLAYER_ID\": \"abc\"", "[1, 2, 3]", "\x01\x02garbage"}) {
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // store opens it.
        std::ofstream(path_) << damaged;
        ScopedLogCapture log;
        SettingsStore store(path_);
        EXPECT_FALSE(store.HasKey("PLAYER_ID")) << damaged;
        ASSERT_EQ(log.Lines().size(), 1u) << damaged;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_FALSE(std::filesystem::exists(path_)) << "moved aside";
        int asideFiles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
            // The bool adds 0 or 1. Only the prefix is compared, so the rest of the name may vary.
            asideFiles += entry.path().filename().string().starts_with("settings.json.damaged-");
        }
        EXPECT_EQ(asideFiles, 1) << "kept for the player to look at";
        store.SetString("PLAYER_ID", "fresh");
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(SettingsStore(path_).GetString("PLAYER_ID"), "fresh");
    }
}

// What stands in the settings file's place but is no file is never read (a FIFO would hang the
// game at start, /dev/zero would fill its memory): it is moved aside like a damaged file.
TEST_F(SettingsTest, SomethingThatIsNoFileIsMovedAsideNotRead) {
    const struct {
        const char* name;
        // Runs inside the loop, once the directory is empty again.
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0); }, "is a FIFO"},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", path_); },
         "is a device"},
        {"a directory", [&] { std::filesystem::create_directory(path_); }, "is a directory"},
        {"far too large",
         [&] { std::ofstream(path_) << "{\"A\": \"" << std::string(5u << 20, 'x') << "\"}"; },
         "is too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        c.make();
        ScopedLogCapture log;
        SettingsStore store(path_);
        // Only the oversized case, 5,242,880 letters in valid JSON, has a key "A"; its absence
        // shows that the size alone turned the file away.
        EXPECT_FALSE(store.HasKey("A"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        store.SetString("PLAYER_ID", "fresh");
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(SettingsStore(path_).GetString("PLAYER_ID"), "fresh");
    }
}

TEST_F(SettingsTest, ValuesOfUnknownTypeAreIgnoredOneByOne) {
    // B is an array and D is above 2,147,483,647, the largest 32-bit int. Both are dropped with a
    // log line each, while A and C beside them survive.
    std::ofstream(path_) << R"({"A": 1, "B": [1], "C": "text", "D": 99999999999})";
    ScopedLogCapture log;
    SettingsStore store(path_);
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_EQ(store.GetString("C"), "text");
    EXPECT_FALSE(store.HasKey("B"));
    EXPECT_FALSE(store.HasKey("D"));
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace vantorra::engine
