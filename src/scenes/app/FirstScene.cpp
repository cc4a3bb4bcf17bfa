// The first scene: everything that lives for the whole run. The game instance's object holds the
// language table, the sound channels, the service and the game instance, in that order, because
// the later ones read the earlier ones when they are created.
#include <exception>

#include "app/audio/AudioManager.h"
#include "app/GameInstance.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "battle/BattleHost.h"
#include "battle/ads/MobileAds.h"
#include "battle/ads/ShowAdsManager.h"
#include "battle/screens/BattleScreenLayout.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "scenes/app/GameHost.h"
#include "scenes/app/GameLanguages.h"
#include "scenes/app/GameScenes.h"
#include "scenes/app/GameSounds.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "service/docstore/DocumentStoreGameService.h"
#include "service/sqlstore/SQLiteGameService.h"

namespace vantorra::scenes {

using namespace engine;

namespace {
// The language table has to be full before any label or dialog reads it.
class LanguageSetup : public Component {
public:
    app::LanguageManager manager;

    // The pack's languages, English as the fallback, started in the chosen one.
    void Begin(const GameOptions& options) {
        std::vector<std::string> available;
        if (options.database) {
            for (const app::Language& language : options.database->languages) {
                available.push_back(language.languageKey);
            }
        }
        std::string error;
        std::string chosen = ChooseLanguage(options.language, available, error);
        if (chosen.empty()) {
            Log::Warning(error);
            chosen = ChooseLanguage("", available, error);
        }
        StartLanguages(manager, options.database.get(), chosen);
        SetGameLanguageManager(&manager);
    }

protected:
    void OnDestroy() override {
        if (GameLanguageManager() == &manager) SetGameLanguageManager(nullptr);
    }
};

// A damaged or unreadable database file must not end the game with an exception: the reason is
// logged and shown, and the game instance reports the missing service.
void AddService(GameObject* object, const GameOptions& options, std::string& failure) {
    const std::filesystem::path directory =
        options.dataDirectory.empty() ? Device::DataDirectory() : options.dataDirectory;
    try {
        service::BaseGameService* service = nullptr;
        if (options.backend == kDocstoreBackend) {
            service = object->AddComponent<service::DocumentStoreGameService>(
                (directory / "QelmarDb.db").string());
        } else {
            service = object->AddComponent<service::SQLiteGameService>(
                (directory / "QelmarDb.sqlite3").string(), service::SqliteOptionsFromSettings());
        }
        if (options.configureService) options.configureService(*service);
    } catch (const std::exception& e) {
        failure = std::string("The game's database cannot be opened: ") + e.what();
        Log::Error(failure);
        if (options.onServiceFailure) options.onServiceFailure(failure);
    }
}
}  // namespace

std::string ChooseBackend(const std::string& given, std::string& error) {
    if (!given.empty()) {
        if (given != kSqliteBackend && given != kDocstoreBackend) {
            error = "--backend must be sqlite or docstore (got \"" + given + "\")";
            return {};
        }
        Settings::SetString(kBackendSettingKey, given);
        Settings::Save();
        return given;
    }
    const std::string stored = Settings::GetString(kBackendSettingKey, kSqliteBackend);
    if (stored != kSqliteBackend && stored != kDocstoreBackend) {
        Log::Warning("The stored backend \"" + stored + "\" is unknown; using sqlite");
        return kSqliteBackend;
    }
    return stored;
}

void BuildFirstScene(World& world, const GameOptions& options) {
    EventSystem::Ensure(world);

    // The dialogs and the overlay sit on a canvas above every scene's own.
    GameObject* overlay = ui::WidgetFactory::Canvas(world, "Overlay");
    overlay->GetComponent<engine::Canvas>()->SetSortingOrder(100);
    world.DontDestroyOnLoad(overlay);

    GameObject* root = world.CreateObject("GameInstance");
    root->AddComponent<LanguageSetup>()->Begin(options);  // at once: the dialogs below read it
    root->SetActive(false);
    ui::UIMessageDialog* message = BuildGameMessageDialog(overlay);
    ui::UIInputDialog* input = BuildGameInputDialog(overlay);
    app::UIRewardItemsDialog* rewards = BuildRewardItemsDialog(overlay);
    GameObject* loading = BuildLoadingOverlay(overlay);
    ui::UIToast* toast = BuildToast(overlay);

    root->AddComponent<app::AudioManager>();
    AddGameSounds(root);
    std::string failure;
    AddService(root, options, failure);
    auto* instance = root->AddComponent<app::GameInstance>();
    instance->gameDatabase = options.database;
    instance->messageDialog = message;
    instance->inputDialog = input;
    instance->rewardItemsDialog = rewards;
    instance->loadingObject = loading;
    instance->loginScene = kLoginScene;
    instance->manageScene = kManageScene;
    instance->battleScene = battle::BattleHost::kBattleSceneName;
    auto* host = root->AddComponent<GameHost>();
    host->instance = instance;
    host->rewardItems = RewardItemCards(rewards);
    host->toast = toast;
    root->SetActive(true);

    // The banner for the whole run, on its own object: a second ads manager removes its object.
    world.CreateObject("Ads")->AddComponent<battle::ads::ShowAdsManager>();
    if (!failure.empty()) {
        instance->ShowMessageDialog(
            app::LanguageManager::GetText(app::GameText::TITLE_ERROR_DIALOG), failure);
    }
}

}  // namespace vantorra::scenes
