// Stored key-value settings: integers, floats and texts with defaults, in one JSON file in the data
// directory. Changes stay in memory until Save(), which writes the file atomically and owner-only
// (the settings hold the login token). A damaged file is moved aside and the game starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace vantorra::engine {

class SettingsStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Reads the file if it exists; see the class comment for a damaged file.
    explicit SettingsStore(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    // A key holding another type answers the default, as a missing key does.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when something changed. Answers false (and logs an error) when it cannot.
    bool Save();

private:
    void Load();
    void MoveDamagedFileAside(const std::string& reason);

    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

// Process-wide access to the game's settings store. Opened on first use at
// Device::DataDirectory()/settings.json unless Open() chose another file.
class Settings {
public:
    static SettingsStore& Store();
    static void Open(std::filesystem::path path);
    // Forgets the store without saving (tests).
    static void Close();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

}  // namespace vantorra::engine
