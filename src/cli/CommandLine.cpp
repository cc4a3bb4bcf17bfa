// CommandLine.h: exit codes, nearest names and the log level of the command line.
#include "cli/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace vantorra::cli {

namespace {
// Edits to turn one word into the other, a swap of two neighbours counting as one.
size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::vector<std::string> SubcommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        names.push_back(sub->get_name());
    return names;
}

const CLI::App* FindSubcommand(const CLI::App& app, const std::string& name) {
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        if (sub->get_name() == name) return sub;
    return nullptr;
}

// Global options may follow a subcommand (the parser falls through to its parents).
const CLI::Option* FindOption(const CLI::App* app, const std::string& name) {
    for (; app != nullptr; app = app->get_parent())
        if (const CLI::Option* option = app->get_option_no_throw(name)) return option;
    return nullptr;
}

std::vector<std::string> OptionNames(const CLI::App* app) {
    std::vector<std::string> names;
    for (; app != nullptr; app = app->get_parent()) {
        for (const CLI::Option* option : app->get_options()) {
            for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
            for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        }
    }
    return names;
}

std::string Hint(const std::string& what, const std::string& typed,
                 const std::vector<std::string>& known) {
    const std::string nearest = NearestName(typed, known);
    return "unknown " + what + " \"" + typed + "\"" +
           (nearest.empty() ? std::string() : "; did you mean \"" + nearest + "\"?");
}

std::optional<engine::LogLevel>& LevelSlot() {
    static std::optional<engine::LogLevel> level;
    return level;
}
}  // namespace

std::string NearestName(const std::string& typed, const std::vector<std::string>& known) {
    // A word longer than this was not typed as a name; comparing it would only cost time.
    constexpr size_t kLongest = 64;
    if (typed.empty() || typed.size() > kLongest) return {};
    std::string lower = typed;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string* best = nullptr;
    size_t bestDistance = 0;
    for (const std::string& name : known) {
        if (name.size() > kLongest) continue;
        const size_t distance = Distance(lower, name);
        if (best == nullptr || distance < bestDistance) {
            best = &name;
            bestDistance = distance;
        }
    }
    // About one edit in three letters, and never the whole word: "plya" (one swap) finds
    // "play", "ab" finds nothing.
    if (best == nullptr || bestDistance * 3 > typed.size() + 2 || bestDistance >= typed.size())
        return {};
    return *best;
}

std::string UnknownWordHint(const CLI::App& app, const std::vector<std::string>& args) {
    const CLI::App* at = &app;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--") break;
        if (word.size() > 1 && word[0] == '-') {
            const std::string name = word.substr(0, word.find('='));
            const CLI::Option* option = FindOption(at, name);
            if (option == nullptr) return Hint("option", name, OptionNames(at));
            if (name.size() == word.size() && option->get_items_expected_max() > 0) ++i;
            continue;
        }
        if (const CLI::App* sub = FindSubcommand(*at, word)) {
            at = sub;
            continue;
        }
        // A word where only subcommands can stand (no positional arguments here) is one
        // mistyped; elsewhere it is a value, which the parser's own message explains.
        const bool takesWords = !at->get_options([](const CLI::Option* option) {
                                       return option->get_positional();
                                   }).empty();
        if (!takesWords && !SubcommandNames(*at).empty())
            return Hint("subcommand", word, SubcommandNames(*at));
    }
    return {};
}

std::optional<engine::LogLevel> GivenLogLevel() {
    return LevelSlot();
}
void SetGivenLogLevel(std::optional<engine::LogLevel> level) {
    LevelSlot() = level;
}

}  // namespace vantorra::cli
