// Watching the content pack and swapping it in.
#include "cli/ContentWatcher.h"

#include <system_error>

#include "app/GameInstance.h"
#include "data/GameDatabase.h"
#include "data/loader/ContentLoader.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::cli {

// Polls a content directory by file names and modification times, and swaps a newly loaded
// database into the running game. Update counts frame time and calls CheckNow, which compares a
// new Scan with the stored stamps and calls Reload when they differ. Reload either shows the
// errors and leaves the game's database alone, or hands the new one over and notes the open tab,
// which Update clicks again two frames later. Add builds the message panel and fills in the
// watcher's fields; PackLoader makes a function fit for `load`.
ContentWatcher::Stamps ContentWatcher::Scan() const {
    Stamps stamps;
    std::error_code error;
    // A file half written or removed while we look is seen on the next look.
    for (std::filesystem::recursive_directory_iterator it(directory, error), end;
         !error && it != end; it.increment(error)) {
        // Kept apart from `error`, which the loop condition tests: one unreadable file is skipped
        // and the walk goes on.
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const auto time = it->last_write_time(fileError);
        if (!fileError) stamps[it->path().generic_string()] = time;
    }
    return stamps;
}

// The files as they stand now are the baseline. Without it the first check would compare against
// an empty map and reload an untouched pack.
void ContentWatcher::Start() { stamps_ = Scan(); }

void ContentWatcher::Update() {
    // Runs ahead of the interval test so that it counts every frame: a reload in Update sets 2,
    // the next Update makes it 1, and the one after makes it 0 and clicks.
    if (!pendingTab_.empty() && --framesUntilTab_ <= 0) ReopenTab();
    sinceCheck_ += GetWorld().Time().unscaledDeltaTime;
    if (sinceCheck_ < intervalSeconds) return;
    CheckNow();
}

void ContentWatcher::CheckNow() {
    // Set to zero, not reduced by the interval, so one long frame leads to one check and not to
    // several in a row.
    sinceCheck_ = 0;
    Stamps now = Scan();
    if (now == stamps_) return;
    // Stored before the load, so a refused pack is not loaded again every interval but only after
    // its files change again.
    stamps_ = std::move(now);
    Reload();
}

void ContentWatcher::Reload() {
    std::string errors;
    std::string warnings;
    std::unique_ptr<data::GameDatabase> database = load ? load(errors, warnings) : nullptr;
    if (database == nullptr) {
        ++refused_;
        engine::Log::Warning("The saved content pack has errors; the old content stays:\n" + errors);
        if (auto* text = errorText.Get()) {
            text->SetText("The saved content pack has errors; the game keeps the content it had.\n" +
                          errors);
        }
        if (auto* panel = errorPanel.Get()) panel->SetActive(true);
        return;
    }
    ++reloads_;
    // A warning is a mistake the game plays around (a missing image, a misspelt field): shown
    // as the errors are, so a maker sees it on the save that made it.
    if (!warnings.empty()) {
        engine::Log::Warning("The saved content pack has warnings:\n" + warnings);
        if (auto* text = errorText.Get()) {
            text->SetText("The saved content pack loaded with warnings:\n" + warnings);
        }
    }
    // A load without warnings leaves the old text in the label; hiding the panel is what clears it
    // from view.
    if (auto* panel = errorPanel.Get()) panel->SetActive(!warnings.empty());
    app::GameInstance* instance = app::GameInstance::Singleton();
    if (instance == nullptr) {
        engine::Log::Warning("The content pack changed, but no game is running to take it");
        return;
    }
    // Read before the swap, because the rebuilt scene no longer shows which panel was open.
    // Outside the manage scene this is empty and no click follows.
    pendingTab_ = OpenTab();
    framesUntilTab_ = 2;
    instance->ReplaceGameDatabase(std::move(database));
    engine::Log::Info("The content pack was reloaded");
}

// The tabs are Canvas/Nav/<name> and their panels Canvas/Body/<name> (ManageParts.h).
std::string ContentWatcher::OpenTab() const {
    const engine::GameObject* nav = GetWorld().FindByPath("Canvas/Nav");
    if (nav == nullptr) return {};
    for (const engine::GameObject* tab : nav->Children()) {
        const engine::GameObject* panel = GetWorld().FindByPath("Canvas/Body/" + tab->Name());
        if (panel != nullptr && panel->ActiveInHierarchy()) return tab->Name();
    }
    return {};
}

void ContentWatcher::ReopenTab() {
    // Emptied before the click, so Update tries once even when the new content has no such tab or
    // its button is disabled.
    const std::string tab = std::move(pendingTab_);
    pendingTab_.clear();
    engine::GameObject* button = GetWorld().FindByPath("Canvas/Nav/" + tab);
    auto* click = button != nullptr ? button->GetComponent<engine::Button>() : nullptr;
    if (click != nullptr && click->IsActiveAndEnabled()) click->OnClick().Invoke();
}

ContentWatcher* ContentWatcher::Add(engine::World& world, std::filesystem::path directory,
                                    Loader load) {
    const ui::Theme& t = ui::Theme::Current();
    engine::GameObject* canvas = ui::WidgetFactory::Canvas(world, "Watcher");
    // Below the maker banner's 200, so the banner stays on top.
    canvas->GetComponent<engine::Canvas>()->SetSortingOrder(190);
    world.DontDestroyOnLoad(canvas);
    engine::Image* panel = ui::WidgetFactory::Panel(canvas, "Errors", t.panel, t.smallRadius);
    panel->SetOutline(t.danger, 2);
    panel->SetRaycastTarget(false);
    engine::RectTransform* rect = engine::RectOf(panel->Owner());
    // Anchored along the bottom edge with a margin of 20: on a canvas 1280 wide the panel is 1240
    // wide and 200 high.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetOffsetMin({20, 20});
    rect->SetOffsetMax({-20, 220});
    engine::Text* text = ui::WidgetFactory::Label(panel->Owner(), "Text", "", t.smallSize, t.text,
                                                  engine::TextAnchor::UpperLeft);
    text->SetWrap(true);
    text->SetRaycastTarget(false);
    engine::RectOf(text->Owner())->Stretch(12, 10, 12, 10);
    panel->Owner()->SetActive(false);

    auto* watcher = canvas->AddComponent<ContentWatcher>();
    watcher->directory = std::move(directory);
    watcher->load = std::move(load);
    watcher->errorPanel = panel->Owner();
    watcher->errorText = text;
    return watcher;
}

ContentWatcher::Loader PackLoader(std::filesystem::path directory,
                                  std::function<void(data::GameDatabase&)> prepare) {
    return [directory = std::move(directory), prepare = std::move(prepare)](
               std::string& errors, std::string& warnings) -> std::unique_ptr<data::GameDatabase> {
        // The panel has room for a few; the rest are the same kind of fault, as a rule.
        auto list = [](const std::vector<data::loader::ContentMessage>& messages) {
            // With 11 messages the text holds eight lines and then "... and 3 more".
            constexpr size_t kShown = 8;
            std::string lines;
            for (size_t i = 0; i < messages.size() && i < kShown; ++i)
                lines += messages[i].ToString() + "\n";
            if (messages.size() > kShown)
                lines += "... and " + std::to_string(messages.size() - kShown) + " more\n";
            return lines;
        };
        data::loader::ContentLoadResult content = data::loader::LoadContentPack(directory);
        if (!content.Ok()) {
            errors = list(content.errors);
            if (content.errors.empty()) errors = "the pack did not load\n";
            return nullptr;
        }
        warnings = list(content.warnings);
        if (prepare) prepare(*content.database);
        // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
        return std::move(content.database);
    };
}

}  // namespace vantorra::cli
