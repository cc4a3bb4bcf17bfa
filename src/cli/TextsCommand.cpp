// `vantorra content texts export|import`: one language's texts as a CSV or PO file for a
// translator (key, the English or authored text, the translation so far), and such a file back
// into the language's JSON. Which keys there are comes from the language report
// (data/loader/LanguageReport.h); `content check` then judges the result.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ContentPaths.h"
#include "data/loader/ContentLoader.h"
#include "data/loader/JsonReader.h"
#include "data/loader/LanguageReport.h"
#include "engine/FileUtil.h"

namespace vantorra::cli {

namespace {

// Unknown is the answer of FormatOf to a name it does not recognise; CheckOptions turns it into a
// usage error.
enum class Format { Unknown, Csv, Po };

// Filled by the option parser and shared by both subcommands. The file and output options are
// registered for import alone, and the executable is set in code, not by an option. An empty
// string means the option was not given.
struct TextsOptions {
    std::string directory;
    std::string executable;
    std::string language;
    std::string format;
    std::string file;
    std::string output;
};

// One row of a translation file.
struct Row {
    std::string key;
    std::string source;
    std::string translation;
    // The line on which the row begins, counted from 1, for error messages.
    int line = 0;
};

// A translation file is a few hundred kilobytes; anything near this is not one.
constexpr std::uintmax_t kMaxTranslationFileBytes = 16u << 20;

// An explicit format wins over the file's extension. Both spellings are accepted because
// extension() keeps the dot: "de.po" gives ".po". The comparison is case-sensitive, so ".CSV" is
// Unknown.
Format FormatOf(const std::string& given, const std::string& file) {
    const std::string name =
        given.empty() ? std::filesystem::path(file).extension().string() : given;
    if (name == "csv" || name == ".csv") return Format::Csv;
    if (name == "po" || name == ".po") return Format::Po;
    return Format::Unknown;
}

// Accepts "DEU", but refuses "deu" for its case and "DE" for its length.
bool ValidLanguageKey(const std::string& key) {
    if (key.size() != 3) return false;
    for (const char c : key) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

// --- CSV (RFC 4180: fields with a comma, a quote or a line break are quoted, quotes doubled) ---

std::string CsvField(const std::string& text) {
    // Text without special characters goes out bare. Otherwise it is wrapped and inner quotes are
    // doubled: a "b" becomes "a ""b""".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Walks the text one character at a time, with the quoted flag deciding whether commas and line
// breaks separate or belong to the text. On false, error holds the reason, and rows may already
// hold the rows before the bad one.
bool ParseCsv(const std::string& text, std::vector<Row>& rows, std::string& error) {
    std::vector<std::string> fields;
    std::string field;
    int line = 1;
    int rowLine = 1;
    bool quoted = false;
    bool header = true;
    auto endRow = [&]() -> bool {
        fields.push_back(std::move(field));
        // A moved-from string has an unspecified value, so it is cleared before the next field is
        // collected.
        field.clear();
        // An empty line yields exactly one empty field and is skipped, even before the header.
        const bool blank = fields.size() == 1 && fields[0].empty();
        if (!blank) {
            if (fields.size() != 3) {
                error = "line " + std::to_string(rowLine) + ": a row holds key, source and " +
                        "translation, got " + std::to_string(fields.size()) + " field(s)";
                return false;
            }
            // A file without the column names would lose its first text to the header.
            if (header &&
                (fields[0] != "key" || fields[1] != "source" || fields[2] != "translation")) {
                error = "line " + std::to_string(rowLine) +
                        ": the first row names the columns: key,source,translation";
                return false;
            }
            if (!header) rows.push_back({fields[0], fields[1], fields[2], rowLine});
            header = false;
        }
        fields.clear();
        rowLine = line;
        return true;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote must be tested before a single one, or it would close the field. It
            // adds one quote and skips the second: "a""b" reads as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // A line break inside quotes stays in the text and does not end the row, but it
                // must be counted to keep later line numbers right.
                if (c == '\n') ++line;
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            // A quote opens a quoted field only while the field is still empty; in a"b it is an
            // ordinary character.
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\n' || c == '\r') {
            // The two characters of a Windows line break are taken as one, so the line is counted
            // once.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
            if (!endRow()) return false;
        } else {
            field += c;
        }
    }
    if (quoted) {
        error = "line " + std::to_string(rowLine) + ": a quoted field is never closed";
        return false;
    }
    // Ends a last row that has no line break. If the text did end with a break, this row is blank
    // and is skipped.
    return endRow();
}

// --- PO (gettext: the key is the message context, the source its id) ---

std::string PoString(const std::string& text) {
    // The escapes written here are the ones PoUnquote reads back, so a text survives the round
    // trip. A line break becomes a backslash and an n, which keeps the string on one physical
    // line.
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// The text of one quoted PO string (`"..."`, nothing after it), or false.
bool PoUnquote(const std::string& quoted, std::string& out) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return false;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        // An unescaped quote inside means the string ended early, as in "a" "b".
        if (c == '"') return false;
        if (c == '\\') {
            // Refuses a backslash that would escape the closing quote. In "ab\" the size is 5 and
            // the backslash is at 3, so 3 + 2 reaches the size and the text is rejected.
            if (i + 2 >= quoted.size()) return false;
            switch (quoted[++i]) {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case '"':
                    c = '"';
                    break;
                case '\\':
                    c = '\\';
                    break;
                default:
                    return false;
            }
        }
        // Appends to what is there, which is how continued strings join: "ab" and then "cd" on the
        // next line give abcd.
        out += c;
    }
    return true;
}

// Reads line by line into one row. msgctxt, or an msgid that cannot belong to the open entry,
// begins a new one; an entry is stored when the next begins or the text ends. The current pointer
// names the field that quoted strings are added to.
bool ParsePo(const std::string& text, std::vector<Row>& rows, std::string& error) {
    Row row;
    std::string* current = nullptr;
    bool open = false;
    bool sawId = false;
    auto finish = [&]() -> bool {
        if (open && row.key.empty() && !row.source.empty()) {
            error = "line " + std::to_string(row.line) + ": an entry without msgctxt (the key)";
            return false;
        }
        // The header entry (no context, an empty id) describes the file, not a text.
        if (open && !row.key.empty()) rows.push_back(row);
        row = Row{};
        current = nullptr;
        open = false;
        sawId = false;
        return true;
    };
    // The previous entry is finished first, since finish() resets the row and the flags that are
    // set here.
    auto start = [&](int line) -> bool {
        if (!finish()) return false;
        open = true;
        row.line = line;
        return true;
    };
    size_t at = 0;
    int line = 0;
    // With <= a last line without a break is still read, and so is an empty text; at then becomes
    // size + 1 and the loop ends.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string content = text.substr(at, end - at);
        at = end + 1;
        ++line;
        // A carriage return counts as blank, so files with Windows line breaks read the same.
        const size_t first = content.find_first_not_of(" \t\r");
        if (first == std::string::npos || content[first] == '#') continue;
        content = content.substr(first, content.find_last_not_of(" \t\r") - first + 1);
        // A line that begins with a quote continues the field of the last keyword, and is unquoted
        // whole.
        std::string quoted = content;
        if (content.front() != '"') {
            const size_t space = content.find(' ');
            const std::string keyword = content.substr(0, space);
            // A keyword with nothing after it leaves this empty, which PoUnquote refuses below.
            quoted = space == std::string::npos ? std::string() : content.substr(space + 1);
            if (keyword == "msgctxt") {
                if (!start(line)) return false;
                current = &row.key;
            } else if (keyword == "msgid") {
                // After msgctxt the first msgid belongs to the same entry. A second msgid, or one
                // with no entry open, begins a new entry; the header entry comes in this way.
                if ((!open || sawId) && !start(line)) return false;
                sawId = true;
                current = &row.source;
            } else if (keyword == "msgstr") {
                // A msgstr ahead of its msgid leaves no target, so the check below reports it.
                current = sawId ? &row.translation : nullptr;
            } else {
                // Plural entries end here too: msgid_plural and msgstr[0] are not among the
                // keywords read.
                error = "line " + std::to_string(line) + ": unknown keyword \"" + keyword + "\"";
                return false;
            }
        }
        if (current == nullptr) {
            error = "line " + std::to_string(line) + ": a text outside msgctxt, msgid or msgstr";
            return false;
        }
        if (!PoUnquote(quoted, *current)) {
            error = "line " + std::to_string(line) + ": expected a quoted text";
            return false;
        }
    }
    // No later entry follows to close the last one, so it is stored here.
    return finish();
}

// --- the commands ---

std::unique_ptr<data::GameDatabase> LoadPack(const TextsOptions& options) {
    // Load errors go to stderr and keep stdout free for the exported texts or JSON. Both commands
    // take a null database as failure and end with 1.
    const auto directory = ContentDirectoryOrDefault(options.directory, options.executable);
    data::loader::ContentLoadResult result = data::loader::LoadContentPack(directory);
    if (!result.Ok()) {
        for (const auto& error : result.errors) {
            std::fprintf(stderr, "error: %s\n", error.ToString().c_str());
        }
        std::fprintf(stderr, "%s: the pack does not load; `vantorra content check` says more\n",
                     directory.string().c_str());
    }
    return std::move(result.database);
}

std::map<std::string, std::string> LanguageTexts(const data::GameDatabase& db,
                                                 const std::string& key) {
    std::map<std::string, std::string> texts;
    for (const app::Language& language : db.languages) {
        if (language.languageKey != key) continue;
        // emplace keeps the first value when a key turns up again in another entry of the same
        // language. A language that the pack does not have gives an empty map, not an error.
        for (const auto& [textKey, value] : language.dataList) texts.emplace(textKey, value);
    }
    return texts;
}

// Reports the first problem found, and both callers then answer 2; failures after the options are
// accepted answer 1.
bool CheckOptions(const TextsOptions& options, Format format) {
    if (!ValidLanguageKey(options.language)) {
        std::fprintf(stderr, "--language is three capital letters, such as DEU; got \"%s\"\n",
                     options.language.c_str());
        return false;
    }
    if (format == Format::Unknown) {
        std::fprintf(stderr, "--format is csv or po (or a FILE ending in .csv or .po)\n");
        return false;
    }
    return true;
}

int Export(const TextsOptions& options) {
    // Export has no input file to judge by, so a missing --format means csv.
    const Format format = FormatOf(options.format.empty() ? "csv" : options.format, "");
    if (!CheckOptions(options, format)) return 2;
    const auto db = LoadPack(options);
    if (db == nullptr) return 1;
    const auto translated = LanguageTexts(*db, options.language);
    std::string out;
    if (format == Format::Csv) {
        out = "key,source,translation\n";
    } else {
        // The PO header is an entry with an empty id whose text continues over the quoted lines.
        // It has no msgctxt, so ParsePo drops it when the file comes back.
        out = "msgid \"\"\nmsgstr \"\"\n\"Language: " + options.language +
              "\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    }
    for (const auto& [key, source] : data::loader::TranslatableTexts(*db)) {
        const auto found = translated.find(key);
        // A key without a translation is still exported, with an empty text for the translator to
        // fill in.
        const std::string translation = found == translated.end() ? std::string() : found->second;
        if (format == Format::Csv) {
            out += CsvField(key) + "," + CsvField(source) + "," + CsvField(translation) + "\n";
        } else {
            out += "\nmsgctxt " + PoString(key) + "\nmsgid " + PoString(source) + "\nmsgstr " +
                   PoString(translation) + "\n";
        }
    }
    // The output is built whole and written at the end, so a pack that fails to load leaves stdout
    // empty.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// The file is read and parsed before the pack is loaded, so a malformed file is reported first.
// Row errors are then collected, and output is produced only if there were none.
int Import(const TextsOptions& options) {
    const Format format = FormatOf(options.format, options.file);
    if (!CheckOptions(options, format)) return 2;
    const engine::FileRead read =
        engine::ReadRegularFile(options.file, {.maxBytes = kMaxTranslationFileBytes});
    if (!read.Ok()) {
        std::fprintf(stderr, "%s\n", read.Message(options.file).c_str());
        return 1;
    }
    std::vector<Row> rows;
    std::string error;
    if (!(format == Format::Csv ? ParseCsv(read.bytes, rows, error)
                                : ParsePo(read.bytes, rows, error))) {
        std::fprintf(stderr, "%s: %s\n", options.file.c_str(), error.c_str());
        return 1;
    }
    const auto db = LoadPack(options);
    if (db == nullptr) return 1;

    const auto translatable = data::loader::TranslatableTexts(*db);
    // The map serves the lookup by key. The vector keeps the order of the translatable texts,
    // which the map would sort away, and supplies the candidates for the spelling hint.
    std::map<std::string, std::string> sources;
    std::vector<std::string> keys;
    for (const auto& [key, source] : translatable) {
        sources.emplace(key, source);
        keys.push_back(key);
    }
    // Starts from what the language already holds; the rows then replace single texts.
    std::map<std::string, std::string> texts = LanguageTexts(*db, options.language);
    std::set<std::string> seen;
    int errors = 0;
    for (const Row& row : rows) {
        const std::string at = options.file + ": line " + std::to_string(row.line) + ": ";
        const auto source = sources.find(row.key);
        if (source == sources.end()) {
            std::fprintf(stderr, "error: %sunknown key \"%s\"%s\n", at.c_str(), row.key.c_str(),
                         data::loader::DidYouMean(row.key, keys).c_str());
            ++errors;
            continue;
        }
        // The insert fails for a key already seen. It comes before the test for an empty
        // translation, so a repeated key is an error even when one of its rows is not translated.
        if (!seen.insert(row.key).second) {
            std::fprintf(stderr, "error: %s\"%s\" is given twice\n", at.c_str(), row.key.c_str());
            ++errors;
            continue;
        }
        // An empty translation is one not done yet: the language keeps what it had.
        if (row.translation.empty()) continue;
        // Differing placeholders give a warning only: the text is still taken and the exit code
        // does not change.
        if (data::loader::Placeholders(row.translation) !=
            data::loader::Placeholders(source->second)) {
            std::fprintf(stderr, "warning: %sthe placeholders of \"%s\" differ from its source\n",
                         at.c_str(), row.key.c_str());
        }
        texts[row.key] = row.translation;
    }
    // The check waits until every row has been looked at, so one run reports all the bad keys.
    if (errors > 0) {
        std::fprintf(stderr, "%d error(s); nothing was written\n", errors);
        return 1;
    }

    // The translator's order first, then what the language held besides, so nothing is lost.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const std::string& key : keys) {
        const auto found = texts.find(key);
        if (found != texts.end()) out[key] = found->second;
    }
    // Adds the texts whose keys are not among the translatable ones, in key order.
    for (const auto& [key, value] : texts) {
        if (!out.contains(key)) out[key] = value;
    }
    // Pairs that begin with a string become objects, while the explicit array() keeps "languages"
    // a list of one: {"languages": [{"key": "DEU", "texts": {...}}]}.
    nlohmann::ordered_json file = {
        {"languages",
         nlohmann::ordered_json::array({{{"key", options.language}, {"texts", std::move(out)}}})}};
    const std::string json = file.dump(2, ' ', false) + "\n";
    if (options.output.empty()) {
        std::fwrite(json.data(), 1, json.size(), stdout);
        return 0;
    }
    try {
        engine::WriteFileAtomically(options.output, json, 0644);
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}

}  // namespace

Command AddContentTextsCommand(CLI::App& content, const std::string& executable) {
    // The options outlive this function: parsing fills them through references bound below, and
    // the command reads them later still.
    auto options = std::make_shared<TextsOptions>();
    options->executable = executable;
    Command command;
    command.app = content.add_subcommand(
        "texts", "A language's texts as a CSV or PO file for translators, and back");
    // Exactly one of export and import must be given, which is why run can treat "not export" as
    // import.
    command.app->require_subcommand(1);
    CLI::App* exportTexts = command.app->add_subcommand(
        "export", "Print every text key with its source and the language's translation");
    CLI::App* importTexts = command.app->add_subcommand(
        "import", "Read a translated file and print (or --output) the language's JSON");
    importTexts->add_option("FILE", options->file, "The translated CSV or PO file")->required();
    importTexts->add_option("--output", options->output,
                            "Write the language file here (atomically) instead of stdout");
    // Both subcommands bind the same fields. That does not clash, since one run parses just one of
    // them.
    for (CLI::App* sub : {exportTexts, importTexts}) {
        sub->add_option("--language", options->language, "The language key, such as DEU")
            ->required();
        sub->add_option("--format", options->format,
                        "csv or po (export: default csv; import: by FILE's extension)");
        sub->add_option("--content", options->directory,
                        "Pack directory (default: the shipped content/default)");
    }
    // The captured pointer is what keeps the options alive once this function returns, so the
    // returned Command must be kept until parsing and running are done.
    command.run = [options, exportTexts] {
        return exportTexts->parsed() ? Export(*options) : Import(*options);
    };
    return command;
}

}  // namespace vantorra::cli
