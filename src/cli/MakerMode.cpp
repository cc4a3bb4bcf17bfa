// The maker's mode: its data directory, the open stages, the banner and the script commands.
#include "cli/MakerMode.h"

#include <charconv>
#include <sstream>

#include "data/GameDatabase.h"
#include "engine/Device.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "frontend/ScriptDriver.h"
#include "player/Player.h"
#include "service/rules/RulesGameService.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::cli {

namespace {

// Sets up a content maker's run and gives its scripts extra commands. The run gets a data
// directory beside the player's, a database with its stages opened and a banner over the scenes.
// Each command is a pair of functions: the first checks the arguments and answers a message or an
// empty string, the second acts. The second parses the same text again without testing the result,
// so it needs the first to have passed. The grant commands look up the service and the player when
// they run, then reload the player's tables.
bool ParseWhole(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    if (text.empty()) return false;
    // from_chars takes no leading space or plus sign and reports overflow in `ec`; the pointer
    // test refuses trailing text such as "10x". `value` may be written even when the answer is
    // false, so callers must go by the answer.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= low &&
           value <= high;
}

// Splits on whitespace, so repeated spaces make no empty words and blank text gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The running game's rules and its logged-in player, or why there are none.
std::string Granter(service::RulesGameService*& rules, std::string& playerId) {
    // The cast gives null both when no service is current and when the current one is of another
    // kind.
    rules = dynamic_cast<service::RulesGameService*>(service::BaseGameService::Current());
    if (rules == nullptr) return "there is no game service to grant from";
    const auto player = player::Player::CurrentPlayer();
    if (player == nullptr) return "log a player in first";
    playerId = player->Id();
    return {};
}

// The screens read the player's tables: reload the ones a grant changed, as a login does (the
// game's service routes the answers into them).
void ReloadTables(service::BaseGameService& service) {
    service.GetCurrencyList();
    service.GetItemList();
    service.GetUnlockItemList();
}

// 366 days, so that a leap year fits: 31,622,400 seconds.
constexpr int64_t kYearSeconds = 366LL * 24 * 3600;
constexpr int64_t kMaxGrant = 2'000'000'000;
}  // namespace

std::filesystem::path MakerDataDirectory(const std::filesystem::path& base) {
    std::filesystem::path directory = base;
    // "/data/vantorra/" has an empty file name. Without this step the result would be
    // "/data/vantorra/-maker", inside the player's directory; with it, "/data/vantorra-maker".
    if (!directory.has_filename()) directory = directory.parent_path();
    return directory.parent_path() / (directory.filename().string() + "-maker");
}

void OpenEveryStage(data::GameDatabase& database) {
    // Replaces the loaded list in memory with the full stage list; Setup follows so that it works
    // from the new list.
    database.unlockStages = database.stages;
    database.Setup();
}

void AddMakerBanner(engine::World& world) {
    const ui::Theme& t = ui::Theme::Current();
    engine::GameObject* canvas = ui::WidgetFactory::Canvas(world, "Maker");
    // Above the watcher's 190, so its error panel cannot cover the banner.
    canvas->GetComponent<engine::Canvas>()->SetSortingOrder(200);
    world.DontDestroyOnLoad(canvas);
    engine::Image* band = ui::WidgetFactory::Panel(canvas, "Banner", t.danger, 0);
    // The band and its label take no pointer hits, so the widgets beneath them can still be
    // clicked.
    band->SetRaycastTarget(false);
    engine::RectTransform* rect = engine::RectOf(band->Owner());
    // Anchor and pivot are both the top centre, so position 0,0 lays the band flush with the top
    // edge: on a canvas 1280 wide it covers x from 330 to 950.
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({620, 20});
    rect->SetAnchoredPosition({0, 0});
    engine::Text* text = ui::WidgetFactory::Label(band->Owner(), "Text", kMakerBannerText,
                                                  t.tinySize, t.text,
                                                  engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    engine::RectOf(text->Owner())->Stretch(4, 0, 4, 0);
}

bool ParseDuration(const std::string& text, int64_t& ticks) {
    if (text.empty()) return false;
    int64_t unit = 1;
    // The unit letter is cut from this copy. A lone "m" leaves it empty, which ParseWhole refuses.
    std::string number = text;
    switch (text.back()) {
        case 's': unit = 1; number.pop_back(); break;
        case 'm': unit = 60; number.pop_back(); break;
        case 'h': unit = 3600; number.pop_back(); break;
        case 'd': unit = 24 * 3600; number.pop_back(); break;
        default: break;
    }
    int64_t amount = 0;
    // The limit is divided by the unit, so the range is tested before multiplying: for hours it is
    // 31,622,400 / 3600 = 8784, and "8785h" is refused. On failure `ticks` is left as it was.
    if (!ParseWhole(number, 0, kYearSeconds / unit, amount)) return false;
    ticks = amount * unit * engine::kTicksPerSecond;
    return true;
}

void AddMakerCommands(frontend::ScriptDriver& script) {
    script.AddCommand(
        "advance-clock",
        {[](const std::string& arguments) -> std::string {
             int64_t ticks = 0;
             const auto words = Words(arguments);
             // Exactly one word: "10 m" is two and is refused.
             if (words.size() != 1 || !ParseDuration(words[0], ticks))
                 return "advance-clock needs one duration up to a year (advance-clock 10m; s, m, "
                        "h or d)";
             return {};
         },
         [](const std::string& arguments) -> std::string {
             int64_t ticks = 0;
             ParseDuration(Words(arguments)[0], ticks);
             // Tested when the command runs, since it depends on the clock at that moment.
             // Subtracting from the limit avoids an overflow that adding to the current time could
             // cause.
             if (engine::Device::NowTicks() > engine::kMaxTicks - ticks)
                 return "the clock cannot go past the year 9999";
             engine::Device::AdvanceClock(ticks);
             return {};
         }});
    // Items are records, one for each unstackable piece: their grants stay small.
    auto checkGrant = [](const std::string& verb, bool items) {
        // Captures copies, because the returned function outlives this call and its `verb`
        // parameter.
        return [verb, items](const std::string& arguments) -> std::string {
            const auto words = Words(arguments);
            const int64_t most = items ? service::RulesGameService::kMakerMaxItemGrant : kMaxGrant;
            int64_t amount = 0;
            // Only the form is checked here: "AERIN" alone passes for items, "GEM" alone fails for
            // currency, and an amount of 0 fails for both. The id itself goes on to the service.
            const bool ok = (words.size() == 2 && ParseWhole(words[1], 1, most, amount)) ||
                            (items && words.size() == 1);
            if (!ok) {
                return items ? verb + " needs an item id and, if wanted, an amount from 1 to " +
                                   std::to_string(most) + " (" + verb + " AERIN 2)"
                             : verb + " needs a currency id and an amount from 1 to " +
                                   std::to_string(most) + " (" + verb + " GEM 1000)";
            }
            return {};
        };
    };
    script.AddCommand("grant", {checkGrant("grant", false), [](const std::string& arguments) {
                                    service::RulesGameService* rules = nullptr;
                                    std::string player;
                                    if (auto error = Granter(rules, player); !error.empty())
                                        return error;
                                    const auto words = Words(arguments);
                                    int64_t amount = 0;
                                    ParseWhole(words[1], 1, kMaxGrant, amount);
                                    auto error = rules->MakerGrantCurrency(player, words[0], amount);
                                    // An empty answer means the grant went through; after an error
                                    // the tables are not asked for again.
                                    if (error.empty()) ReloadTables(*rules);
                                    return error;
                                }});
    script.AddCommand("grant-item",
                      {checkGrant("grant-item", true), [](const std::string& arguments) {
                           service::RulesGameService* rules = nullptr;
                           std::string player;
                           if (auto error = Granter(rules, player); !error.empty()) return error;
                           const auto words = Words(arguments);
                           // Stands when the script names no amount, so "grant-item AERIN" grants
                           // one.
                           int64_t amount = 1;
                           if (words.size() == 2)
                               ParseWhole(words[1], 1, service::RulesGameService::kMakerMaxItemGrant,
                                          amount);
                           auto error = rules->MakerGrantItem(player, words[0],
                                                              static_cast<int>(amount));
                           if (error.empty()) ReloadTables(*rules);
                           return error;
                       }});
}

}  // namespace vantorra::cli
