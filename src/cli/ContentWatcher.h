// ContentWatcher: `vantorra play --watch`. Once a second of frame time it looks at the pack's
// files (their names and modification times, no threads); when one changed it loads the pack
// again. A pack that loads is swapped into the game (GameInstance::ReplaceGameDatabase), which
// rebuilds the open scene and keeps the player's data (the manage scene comes back on the tab
// that was open); a broken save keeps the old content and
// shows the errors on screen (Watcher/Errors) until a good save clears them. A save that loads
// with warnings is swapped in and shows its warnings there, and in the log, until a save
// without any.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/widgets/Text.h"

namespace vantorra::data {
class GameDatabase;
}

namespace vantorra::cli {

class ContentWatcher : public engine::Component {
public:
    // Loads the pack: the database, or nullptr with the errors (one a line) in `errors`; the
    // warnings of a pack that loads (one a line) in `warnings`.
    using Loader = std::function<std::unique_ptr<data::GameDatabase>(std::string& errors,
                                                                     std::string& warnings)>;

    std::filesystem::path directory;
    Loader load;
    float intervalSeconds = 1;
    engine::Ref<engine::GameObject> errorPanel;
    engine::Ref<engine::Text> errorText;

    // Saves seen and how they went, for tests and the log.
    int Reloads() const { return reloads_; }
    int Refused() const { return refused_; }
    // Looks at the files now, whatever the interval.
    void CheckNow();

    // A watcher on a canvas above every scene, for the whole run.
    static ContentWatcher* Add(engine::World& world, std::filesystem::path directory, Loader load);

protected:
    void Start() override;
    void Update() override;

private:
    using Stamps = std::map<std::string, std::filesystem::file_time_type>;
    Stamps Scan() const;
    void Reload();

    // The manage scene's open tab, opened again once the rebuilt scene is up.
    std::string OpenTab() const;
    void ReopenTab();

    Stamps stamps_;
    float sinceCheck_ = 0;
    std::string pendingTab_;
    int framesUntilTab_ = 0;
    int reloads_ = 0;
    int refused_ = 0;
};

// The loader of a pack directory: `prepare` runs on a database that loaded (the maker's mode opens
// every stage there); a pack that does not load answers its first errors.
ContentWatcher::Loader PackLoader(std::filesystem::path directory,
                                  std::function<void(data::GameDatabase&)> prepare = {});

}  // namespace vantorra::cli
