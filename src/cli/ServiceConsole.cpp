// The service console: parsing a line, calling the operation, routing and printing its answer.
#include "cli/ServiceConsole.h"

#include <algorithm>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "app/routing/ServiceResultRouting.h"
#include "cli/ServiceJson.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerAuth.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerStamina.h"
#include "player/PlayerTables.h"
#include "player/PlayerUnlockItem.h"
#include "service/GameServiceErrorCode.h"
#include "service/ServiceOperations.h"
#include "service/docstore/DocumentStoreGameService.h"
#include "service/sqlstore/SQLiteGameService.h"

namespace vantorra::cli {

namespace {

using service::BaseGameService;
using Routing = app::ServiceResultRouting;

struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const Json& Arg(const Json& args, const char* name) {
    if (!args.contains(name)) throw BadRequest(std::string("missing argument \"") + name + "\"");
    return args.at(name);
}

std::string Text(const Json& args, const char* name) {
    const Json& value = Arg(args, name);
    if (!value.is_string()) throw BadRequest(std::string("argument \"") + name + "\" must be a text");
    return value.get<std::string>();
}

// False when `value` is not a whole number or lies outside [low, high]. Numbers above INT64_MAX
// arrive unsigned and would read as negative through get<int64_t>.
bool WholeNumberIn(const Json& value, int64_t low, int64_t high, int64_t& number) {
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
    number = value.get<int64_t>();
    return number >= low && number <= high;
}

int64_t Integer(const Json& args, const char* name, int64_t low = INT32_MIN, int64_t high = INT32_MAX) {
    const Json& value = Arg(args, name);
    if (!value.is_number_integer()) {
        throw BadRequest(std::string("argument \"") + name + "\" must be a whole number");
    }
    int64_t number = 0;
    if (!WholeNumberIn(value, low, high, number)) {
        throw BadRequest(std::string("argument \"") + name + "\" is out of range");
    }
    return number;
}

bool Boolean(const Json& args, const char* name) {
    const Json& value = Arg(args, name);
    if (!value.is_boolean()) throw BadRequest(std::string("argument \"") + name + "\" must be true or false");
    return value.get<bool>();
}

service::ItemAmounts Amounts(const Json& args, const char* name) {
    const Json& value = Arg(args, name);
    if (!value.is_object()) {
        throw BadRequest(std::string("argument \"") + name + "\" must be an object of item id to amount");
    }
    service::ItemAmounts amounts;
    for (const auto& [id, amount] : value.items()) {
        if (!amount.is_number_integer()) {
            throw BadRequest(std::string("argument \"") + name + "\": the amount of \"" + id +
                             "\" must be a whole number");
        }
        int64_t number = 0;
        if (!WholeNumberIn(amount, INT32_MIN, INT32_MAX, number)) {
            throw BadRequest(std::string("argument \"") + name + "\": the amount of \"" + id + "\" is out of range");
        }
        amounts.Set(id, static_cast<int>(number));
    }
    return amounts;
}

// An argument of a service operation, read as its C++ type (ServiceOperations.h).
template <class T>
T Read(const Json& args, const char* name);
template <>
std::string Read<std::string>(const Json& args, const char* name) {
    return Text(args, name);
}
template <>
bool Read<bool>(const Json& args, const char* name) {
    return Boolean(args, name);
}
template <>
int Read<int>(const Json& args, const char* name) {
    return static_cast<int>(Integer(args, name));
}
template <>
uint16_t Read<uint16_t>(const Json& args, const char* name) {
    return static_cast<uint16_t>(Integer(args, name, 0, UINT16_MAX));
}
template <>
service::ItemAmounts Read<service::ItemAmounts>(const Json& args, const char* name) {
    return Amounts(args, name);
}

// The JSON type a script writes for an argument of that C++ type.
template <class T>
constexpr const char* JsonTypeOf() {
    if constexpr (std::is_same_v<T, std::string>) return "string";
    if constexpr (std::is_same_v<T, bool>) return "boolean";
    if constexpr (std::is_same_v<T, service::ItemAmounts>) return "object";
    if constexpr (std::is_integral_v<T>) return "integer";
}

// True when no array or object of `line` lies deeper than `limit`. A plain scan, not the parser:
// a line nested a hundred thousand levels deep must be refused before anything recurses over it.
// Brackets inside strings do not count; a malformed line may pass and is refused by the parser.
bool NestingWithin(const std::string& line, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : line) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

class Console {
public:
    Console(std::ostream& out, BaseGameService& service) : out_(out), service_(service) { Register(); }

    void Handle(const std::string& line) {
        if (line.size() > ServiceConsole::kMaxLineBytes) {
            Refuse("", "BAD_REQUEST: a line may hold at most " + std::to_string(ServiceConsole::kMaxLineBytes) +
                           " bytes");
            return;
        }
        if (!NestingWithin(line, ServiceConsole::kMaxNesting)) {
            Refuse("", "BAD_REQUEST: nested deeper than " + std::to_string(ServiceConsole::kMaxNesting) + " levels");
            return;
        }
        Json request;
        try {
            request = Json::parse(line);
        } catch (const Json::exception& error) {
            // A parse error, or a number too large for a double (out_of_range). The reason quotes
            // the bytes it stopped at, which need not be UTF-8; Print mends them.
            Refuse("", std::string("BAD_REQUEST: malformed JSON (") + error.what() + ")");
            return;
        }
        if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
            Refuse("", "BAD_REQUEST: a line needs an \"op\" text");
            return;
        }
        const std::string op = request["op"].get<std::string>();
        static const Json kNoArgs = Json::object();
        const Json& args = request.contains("args") ? request["args"] : kNoArgs;
        if (!args.is_object()) {
            Refuse(op, "BAD_REQUEST: \"args\" must be an object");
            return;
        }
        const auto found = handlers_.find(op);
        if (found == handlers_.end()) {
            Refuse(op, "BAD_REQUEST: unknown op \"" + op + "\"");
            return;
        }
        try {
            found->second(op, args);
        } catch (const BadRequest& error) {
            Refuse(op, std::string("BAD_REQUEST: ") + error.what());
        } catch (const std::exception& error) {
            // Store faults are answered by the service itself; this is whatever else a line could
            // set off (routing, memory). The console answers it and reads on.
            engine::Log::Error("Service console: " + op + " failed: " + error.what());
            Refuse(op, service::GameServiceErrorCode::UNKNOW);
        }
    }

private:
    using Handler = std::function<void(const std::string& op, const Json& args)>;

    // Texts from a line, a parse error or a damaged store may hold bytes that are not UTF-8; they
    // are written as U+FFFD, so an answer is always valid JSON.
    void Print(const Json& line) { out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n'; }
    void Refuse(const std::string& op, const std::string& error) {
        Print(Json{{"op", op}, {"ok", false}, {"error", error}});
    }

    // Callbacks that print the answer; `route` runs on a success first.
    template <class T>
    std::pair<service::ResultCallback<T>, service::ErrorCallback> Answer(const std::string& op,
                                                                          std::function<void(const T&)> route = {}) {
        auto onSuccess = [this, op, route](std::shared_ptr<T> result) {
            if (route) route(*result);
            Print(Json{{"op", op}, {"ok", true}, {"result", ResultJson(*result)}});
        };
        auto onError = [this, op](const std::string& error) {
            // A store fault also says what the store gave as its reason (a full disk, ...).
            const std::string& reason = service_.LastFaultReason();
            if (error == service::GameServiceErrorCode::UNKNOW && !reason.empty()) {
                Print(Json{{"op", op}, {"ok", false}, {"error", error}, {"reason", reason}});
                return;
            }
            Refuse(op, error);
        };
        return {onSuccess, onError};
    }

    // A login-type success (a new account's too) makes its player current and keeps the login, as
    // the game does. A login is a call that answers a player without acting for the current one.
    template <class T>
    std::function<void(const T&)> AfterSuccess(service::ServiceIdentity who) {
        if constexpr (std::is_same_v<T, service::PlayerResult>) {
            if (who == service::ServiceIdentity::Current) return {};
            return [this](const service::PlayerResult& result) {
                if (!result.player) return;
                player::Player::SetCurrentPlayer(result.player);
                service_.SetPrefsLogin(result.player->Id(), result.player->LoginToken());
            };
        } else {
            (void)who;
            return {};
        }
    }

    template <class T, class Call>
    void On(const std::string& name, service::ServiceIdentity who, Call call) {
        handlers_[name] = [this, call, route = AfterSuccess<T>(who)](const std::string& op,
                                                                     const Json& args) {
            auto [ok, fail] = Answer<T>(op, route);
            call(service_, args, ok, fail);
        };
    }

    // One handler per service operation; the service itself routes each success into the tables.
    void Register() {
        using namespace service;
#define VANTORRA_CONSOLE_READ(T, n) Read<T>(a, #n),
#define VANTORRA_CONSOLE_HANDLER(Name, Who, Result, Route, LogLine, Summary, Args)          \
    On<Result>(#Name, ServiceIdentity::Who,                                                 \
               [](BaseGameService& s, [[maybe_unused]] const Json& a, auto ok, auto fail) { \
                   s.Name(VANTORRA_FOR_ARGS(VANTORRA_CONSOLE_READ, Args) ok, fail);         \
               });
        VANTORRA_SERVICE_OPERATIONS(VANTORRA_CONSOLE_HANDLER)
#undef VANTORRA_CONSOLE_HANDLER
#undef VANTORRA_CONSOLE_READ
        RegisterTools();
    }

    // Operations of the console itself.
    void RegisterTools() {
        handlers_["Logout"] = [this](const std::string& op, const Json&) {
            service_.Logout();
            Print(Json{{"op", op}, {"ok", true}, {"result", Json::object()}});
        };
        // The clock stays inside 0001-01-01 .. 9999-12-31: beyond it a time stamp has no date and
        // the tick sums would wrap.
        handlers_["AdvanceClock"] = [this](const std::string& op, const Json& args) {
            const int64_t now = engine::Device::NowTicks();
            const int64_t ms = Integer(args, "ms", (0 - now) / engine::kTicksPerMillisecond,
                                       (engine::kMaxTicks - now) / engine::kTicksPerMillisecond);
            engine::Device::AdvanceClock(ms * engine::kTicksPerMillisecond);
            PrintClock(op);
        };
        handlers_["SetClock"] = [this](const std::string& op, const Json& args) {
            engine::Device::SetFixedNow(Integer(args, "ticks", 0, engine::kMaxTicks));
            PrintClock(op);
        };
        handlers_["Seed"] = [this](const std::string& op, const Json& args) {
            engine::Random::Seed(static_cast<uint32_t>(Integer(args, "seed", 0, UINT32_MAX)));
            Print(Json{{"op", op}, {"ok", true}, {"result", Json::object()}});
        };
        handlers_["Tables"] = [this](const std::string& op, const Json&) {
            Print(Json{{"op", op}, {"ok", true}, {"result", Tables()}});
        };
    }

    void PrintClock(const std::string& op) {
        Print(Json{{"op", op},
                   {"ok", true},
                   {"result", Json{{"ticks", engine::Device::NowTicks()},
                                   {"ms", engine::Device::NowTicks() / engine::kTicksPerMillisecond}}}});
    }

    static Json Tables() {
        using namespace player;
        auto records = [](const auto& table) {
            Json list = Json::array();
            for (const auto& record : table.Values()) list.push_back(RecordJson(*record));
            return list;
        };
        Json players = Json::array();
        for (const auto& record : Player::DataMap().Values()) players.push_back(DerivedJson(*record));
        Json items = Json::array();
        for (const auto& record : PlayerItem::DataMap().Values()) items.push_back(DerivedJson(*record));
        return Json{{"currentPlayerId", Player::CurrentPlayerId()},
                    {"players", players},
                    {"auths", records(PlayerAuth::DataMap())},
                    {"currencies", records(PlayerCurrency::DataMap())},
                    {"staminas", records(PlayerStamina::DataMap())},
                    {"formations", records(PlayerFormation::DataMap())},
                    {"items", items},
                    {"unlockItems", records(PlayerUnlockItem::DataMap())},
                    {"clearStages", records(PlayerClearStage::DataMap())},
                    {"availableLootBoxes", Routing::AvailableLootBoxes()},
                    {"availableIapPackages", Routing::AvailableIapPackages()}};
    }

public:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, handler] : handlers_) names.push_back(name);
        return names;
    }

private:
    std::ostream& out_;
    BaseGameService& service_;
    std::map<std::string, Handler> handlers_;
};

}  // namespace

// The operations as a script author sees them: the service's own, from their one description,
// then the console's tools (RegisterTools). The console test checks the names and arguments
// against what the console reads, and docs/console.md's table against this list.
const std::vector<ConsoleOperation>& ConsoleOperations() {
    using namespace service;
#define VANTORRA_CONSOLE_ARGUMENT(T, n) ConsoleArgument{#n, JsonTypeOf<T>()},
#define VANTORRA_CONSOLE_ROW(Name, Who, Result, Route, LogLine, Summary, Args) \
    {#Name, {VANTORRA_FOR_ARGS(VANTORRA_CONSOLE_ARGUMENT, Args)}, Summary},
    // clang-format off
    static const std::vector<ConsoleOperation> kOperations = {
        VANTORRA_SERVICE_OPERATIONS(VANTORRA_CONSOLE_ROW)
        {"Logout", {}, "Forget the current login"},
        {"AdvanceClock", {{"ms", "integer"}}, "Move the game clock on by milliseconds"},
        {"SetClock", {{"ticks", "integer"}}, "Fix the game clock at a time (100 ns ticks since 0001-01-01)"},
        {"Seed", {{"seed", "integer"}}, "Seed the gameplay random draws (loot boxes, drops)"},
        {"Tables", {}, "Every stored record of the session, as the game holds them"},
    };
    // clang-format on
#undef VANTORRA_CONSOLE_ROW
#undef VANTORRA_CONSOLE_ARGUMENT
    return kOperations;
}

std::string ConsoleOperationsText() {
    std::string text;
    for (const ConsoleOperation& op : ConsoleOperations()) {
        std::string line = op.name;
        for (const ConsoleArgument& argument : op.arguments) {
            line += std::string(" ") + argument.name + ":" + argument.type;
        }
        line.resize(std::max<size_t>(line.size() + 2, 72), ' ');
        text += line + op.summary + "\n";
    }
    return text;
}

std::string ConsoleOperationsMarkdown() {
    std::string text = "| Operation | Arguments | What it does |\n|---|---|---|\n";
    for (const ConsoleOperation& op : ConsoleOperations()) {
        std::string arguments;
        for (const ConsoleArgument& argument : op.arguments) {
            if (!arguments.empty()) arguments += ", ";
            arguments += std::string("`") + argument.name + "`: " + argument.type;
        }
        text += std::string("| `") + op.name + "` | " + (arguments.empty() ? "—" : arguments) +
                " | " + op.summary + " |\n";
    }
    return text;
}

struct ServiceConsole::State {
    std::unique_ptr<data::GameDatabase> database;
    engine::World world;
    service::RulesGameService* service = nullptr;
    std::ostringstream answer;
    std::unique_ptr<Console> console;

    ~State() {
        BaseGameService::SetCurrent(nullptr);
        if (engine::GameObject* object = world.FindByPath("GameService")) world.DestroyImmediate(object);
        // The session's records cache definitions of its database; neither outlives it.
        player::ClearAllPlayerData();
        if (data::GameDatabase::Current() == database.get()) data::GameDatabase::SetCurrent(nullptr);
    }
};

ServiceConsole::ServiceConsole(const ServiceConsoleOptions& options) {
    auto content = data::loader::LoadContentPack(options.contentDir);
    if (!content.Ok()) {
        for (const auto& error : content.errors) error_ += "error: " + error.ToString() + "\n";
        error_ += options.contentDir.string() + ": the content pack does not load";
        return;
    }
    auto state = std::make_unique<State>();
    state->database = std::move(content.database);
    data::GameDatabase::SetCurrent(state->database.get());
    try {
        engine::GameObject* object = state->world.CreateObject("GameService");
        if (options.backend == ServiceBackend::DocStore) {
            state->service = object->AddComponent<service::DocumentStoreGameService>(options.dbPath.string());
        } else {
            state->service = object->AddComponent<service::SQLiteGameService>(options.dbPath.string(),
                                                                              service::SqliteOptionsFromSettings());
        }
    } catch (const std::exception& error) {
        error_ = error.what();
        return;  // the state's end clears what it set
    }
    if (options.fastPasswordHash) state->service->SetPasswordCost(service::PasswordCost::Minimum());
    BaseGameService::SetCurrent(state->service);
    // The console plays the game instance's part: every answer is merged into the tables.
    state->service->SetResultRouter(&Routing::Router());
    state->console = std::make_unique<Console>(state->answer, *state->service);
    state_ = std::move(state);
}

ServiceConsole::~ServiceConsole() = default;

std::string ServiceConsole::Handle(const std::string& line) {
    if (!state_ || line.find_first_not_of(" \t\r") == std::string::npos) return {};
    state_->answer.str({});
    state_->console->Handle(line);
    state_->world.Tick(0);  // end-of-frame work, and the service's clock refresh
    std::string answer = state_->answer.str();
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

std::vector<std::string> ServiceConsole::OperationNames() const {
    return state_ ? state_->console->Names() : std::vector<std::string>{};
}

namespace {

// std::getline, but a line keeps at most `keep` bytes and the rest of it is skipped: an endless
// line must not take the memory with it. Handle refuses a line that long.
bool ReadLine(std::istream& in, std::string& line, size_t keep) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            if (line.empty()) {
                in.setstate(std::ios::eofbit);
                return false;
            }
            return true;
        }
        if (c == '\n') return true;
        if (line.size() < keep) line.push_back(static_cast<char>(c));
    }
}

}  // namespace

int RunServiceConsole(std::istream& in, std::ostream& out, std::ostream& err,
                      const ServiceConsoleOptions& options) {
    ServiceConsole console(options);
    if (!console.Ok()) {
        err << console.Error() << '\n';
        return 1;
    }
    std::string line;
    while (ReadLine(in, line, ServiceConsole::kMaxLineBytes + 1)) {
        const std::string answer = console.Handle(line);
        if (!answer.empty()) out << answer << '\n' << std::flush;
    }
    return 0;
}

}  // namespace vantorra::cli
