// The service console: a JSON-lines door to the game service for scripts and end-to-end tests.
// Each input line is {"op": "<operation>", "args": {...}}; each answer is one line,
// {"op": ..., "ok": true, "result": {...}} or {"op": ..., "ok": false, "error": "..."}.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace vantorra::cli {

// One argument of a console operation and its JSON type: "string", "integer", "boolean", or
// "object" (an object of item id to integer amount).
struct ConsoleArgument {
    const char* name;
    const char* type;
};

struct ConsoleOperation {
    const char* name;
    std::vector<ConsoleArgument> arguments;
    const char* summary;
};

// Every operation the console answers, by name, with the arguments it reads: the game service's
// (src/service/ServiceOperations.h), then the console's own tools.
const std::vector<ConsoleOperation>& ConsoleOperations();
// "Login username:string password:string  -- ..." one line per operation (`vantorra service
// --ops`).
std::string ConsoleOperationsText();
// The same as the Markdown table of docs/console.md (`vantorra service --ops --markdown`); the
// console test holds the doc to it.
std::string ConsoleOperationsMarkdown();

enum class ServiceBackend { Sqlite, DocStore };

struct ServiceConsoleOptions {
    ServiceBackend backend = ServiceBackend::Sqlite;
    std::filesystem::path dbPath;      // the database file of that backend
    std::filesystem::path contentDir;  // the content pack
    // The cheapest password hash (tests and scripted runs only).
    bool fastPasswordHash = false;
};

// One console session: the content and the service are opened on construction and closed with the
// object.
class ServiceConsole {
public:
    explicit ServiceConsole(const ServiceConsoleOptions& options);
    ~ServiceConsole();
    ServiceConsole(const ServiceConsole&) = delete;
    ServiceConsole& operator=(const ServiceConsole&) = delete;

    // False when the content or the database could not be opened; Error() says why.
    bool Ok() const { return state_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Longer lines, and lines nested deeper than this (arrays and objects), answer BAD_REQUEST.
    static constexpr size_t kMaxLineBytes = size_t{1} << 20;
    static constexpr size_t kMaxNesting = 64;

    // The answer to one line (empty for a blank line), without its line break. Whatever the line
    // holds, the answer is one line of valid UTF-8 JSON and the console can take the next line.
    std::string Handle(const std::string& line);
    // The names of the operations this console answers, in name order.
    std::vector<std::string> OperationNames() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    std::string error_;
};

// Reads commands until the end of `in`; answers 0, or 1 when the content or the database cannot
// be opened (the reason goes to `err`). A bad line is answered and the console goes on.
int RunServiceConsole(std::istream& in, std::ostream& out, std::ostream& err,
                      const ServiceConsoleOptions& options);

}  // namespace vantorra::cli
