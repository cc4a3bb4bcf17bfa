// The game's scenes: the first scene (the game instance with its service, language table, sound
// channels, shared dialogs and loading overlay, all kept for the whole run), the login scene and
// the manage scene. Script paths:
//   login:   Canvas/ClickStart, Canvas/LoginDialog/{Username,Password},
//            Canvas/LoginDialog/Buttons/{Login,RegisterOrLogin}, Canvas/LoginDialog/{Guest,
//            CreateAccount}, Canvas/RegisterDialog/{Username,Password,Buttons/{Register,Back}}
//   manage:  see ManageParts.h (header, tab bar, panels, settings)
//   dialogs: Overlay/... as in SceneWidgets.h
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vantorra::data {
class GameDatabase;
}
namespace vantorra::engine {
class World;
}
namespace vantorra::service {
class BaseGameService;
}

namespace vantorra::scenes {

inline constexpr const char* kFirstScene = "InitScene";
inline constexpr const char* kLoginScene = "LoginScene";
inline constexpr const char* kManageScene = "ManageScene";

// The stored setting naming the service backend ("sqlite" or "docstore").
inline constexpr const char* kBackendSettingKey = "SERVICE_BACKEND";
inline constexpr const char* kSqliteBackend = "sqlite";
inline constexpr const char* kDocstoreBackend = "docstore";

struct GameOptions {
    // The loaded content; the game instance keeps it for the run.
    std::shared_ptr<data::GameDatabase> database;
    // "sqlite" or "docstore".
    std::string backend = kSqliteBackend;
    // Where the database files live; the device's data directory when empty.
    std::filesystem::path dataDirectory;
    // Runs on the service once it is made (tests lower the password cost here).
    std::function<void(service::BaseGameService&)> configureService;
    // The language key to start in (--language); empty: the stored choice, else the system's.
    std::string language;
    // Told the reason when the game's database cannot be opened (the error dialog shows it too),
    // so that a run can end with it instead of reporting success.
    std::function<void(const std::string&)> onServiceFailure;
};

// The backend to use: `given` when set (and then remembered in the stored settings), else the
// stored choice, else sqlite. Answers "" and sets `error` for a name that is neither.
std::string ChooseBackend(const std::string& given, std::string& error);

// Registers the first, login and manage scenes and the battle scene; load kFirstScene to start
// the game.
void RegisterGameScenes(engine::World& world, GameOptions options);

void BuildFirstScene(engine::World& world, const GameOptions& options);
void BuildLoginScene(engine::World& world);
void BuildManageScene(engine::World& world);

}  // namespace vantorra::scenes
