// The JSON settings file: load, damaged-file recovery, atomic save.
#include "engine/Settings.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

#include "engine/Device.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"

namespace vantorra::engine {

// Keeps typed values in a map filled from disk once, at construction, so lookups never touch the
// file again. Setters and deletes change the map and raise dirty_, and Save() turns the whole map
// back into JSON when that flag is up. Loading leaves the flag down, so a run that changes nothing
// writes nothing. The static Settings calls share one store, created on first use or replaced by
// Open().
SettingsStore::SettingsStore(std::filesystem::path path) : path_(std::move(path)) { Load(); }

namespace {

// Far above the few dozen keys the game keeps; a larger file is not ours.
constexpr std::uintmax_t kMaxSettingsBytes = 4u << 20;

}  // namespace

void SettingsStore::Load() {
    const FileRead read = ReadRegularFile(path_, {.maxBytes = kMaxSettingsBytes});
    if (read.status == FileRead::Status::Missing) return;
    if (!read.Ok()) {
        // Moved aside like a damaged file: the next save then writes a plain file in its place
        // and whatever was there is kept for the player to look at.
        MoveDamagedFileAside(read.reason);
        return;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(read.bytes);
    } catch (const nlohmann::json::parse_error& error) {
        MoveDamagedFileAside(error.what());
        return;
    }
    // Valid JSON can still be the wrong shape: items() on the array [5] would yield the key "0"
    // with the value 5.
    if (!document.is_object()) {
        MoveDamagedFileAside("the top level is not an object");
        return;
    }
    // Entries skipped below stay in the file until a changed store is saved, which rewrites it
    // from values_ alone.
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer()) {
            const auto number = value.get<int64_t>();
            // Checked while still 64 bits wide: 3000000000 exceeds INT32_MAX (2147483647), so the
            // key stays unset and its getter answers the default.
            if (number < INT32_MIN || number > INT32_MAX) {
                Log::Warning("Setting \"" + key + "\" is out of range and was ignored");
                continue;
            }
            values_[key] = static_cast<int>(number);
        } else if (value.is_number_float()) {
            values_[key] = value.get<float>();
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else {
            Log::Warning("Setting \"" + key + "\" has an unknown type and was ignored");
        }
    }
}

// The suffix is milliseconds since the epoch, so 12.5 seconds gives ".damaged-12500" and files
// from different moments keep separate names. A failed rename lands in the error code instead of
// throwing, so construction still completes.
void SettingsStore::MoveDamagedFileAside(const std::string& reason) {
    auto aside = path_;
    aside += ".damaged-" + std::to_string(std::chrono::system_clock::now().time_since_epoch() /
                                          std::chrono::milliseconds(1));
    std::error_code error;
    std::filesystem::rename(path_, aside, error);
    Log::Warning("The settings file " + path_.string() + " is damaged (" + reason + "); it was " +
                 (error ? "left in place" : "moved to " + aside.string()) +
                 " and the game starts with empty settings");
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    // No conversion between types: a value stored as the float 1.0 answers the default here.
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    // Replaces a value of another type too, so the latest setter decides which getter finds the
    // key.
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.contains(key); }

void SettingsStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    // A missing key leaves dirty_ alone, so the next Save() has no needless write.
    if (found == values_.end()) return;
    values_.erase(found);
    dirty_ = true;
}

void SettingsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool SettingsStore::Save() {
    if (!dirty_) return true;
    // Starts as an object because a default json is null: an emptied store would be saved as
    // "null", which Load() rejects.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // The stored type survives the round trip: the float 1.0 is written as 1.0, not 1, and
        // loads as a float again.
        std::visit([&](const auto& v) { document[key] = v; }, value);
    }
    try {
        // dump() belongs inside the try as well, since it throws on text that is not valid UTF-8.
        WriteFileAtomically(path_, document.dump(2) + "\n", 0600);
    } catch (const std::exception& error) {
        Log::Error(std::string("Settings could not be saved: ") + error.what());
        return false;
    }
    // Cleared only after the write succeeded, so a failed save is tried again by the next call.
    dirty_ = false;
    return true;
}

namespace {
std::unique_ptr<SettingsStore>& CurrentStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}
}  // namespace

SettingsStore& Settings::Store() {
    auto& store = CurrentStore();
    if (!store) store = std::make_unique<SettingsStore>(Device::DataDirectory() / "settings.json");
    return *store;
}

// Replaces any current store without saving it, and references obtained from Store() earlier
// become dangling.
void Settings::Open(std::filesystem::path path) {
    CurrentStore() = std::make_unique<SettingsStore>(std::move(path));
}

// The next Settings call reopens the default path, even if Open() had chosen another.
void Settings::Close() { CurrentStore().reset(); }

}  // namespace vantorra::engine
