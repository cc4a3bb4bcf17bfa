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
#include "service/docstore/DocumentStoreGameService.h"
#include "service/sqlstore/SQLiteGameService.h"

namespace vantorra::cli {

namespace {

using service::BaseGameService;
using Routing = app::ServiceResultRouting;

// Runs a game service as a loop of one JSON request per line and one JSON answer per request.
// RunServiceConsole reads length-capped lines and gives them to ServiceConsole::Handle, which lets
// Console check, parse and dispatch each by its op, ticks the world, and returns what was written
// to the answer stream. Handlers fetch arguments through helpers that throw BadRequest, which
// Console answers as a refusal, so the loop reads on. Many successes are routed into the game's
// state before they are printed. State holds the session's database, world, service and console,
// and its destructor withdraws what was made current.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result refers into args and lives no longer than the request. The key is tested first
// because at() would throw the JSON library's own exception, which Console::Handle answers as
// UNKNOW and not as a BAD_REQUEST naming the argument. A null value counts as present and is left
// to the caller's type check.
const Json& Arg(const Json& args, const char* name) {
    if (!args.contains(name)) throw BadRequest(std::string("missing argument \"") + name + "\"");
    return args.at(name);
}

// Checks the type alone: an empty text passes and is left for the service to judge.
std::string Text(const Json& args, const char* name) {
    const Json& value = Arg(args, name);
    if (!value.is_string()) throw BadRequest(std::string("argument \"") + name + "\" must be a text");
    return value.get<std::string>();
}

// False when `value` is not a whole number or lies outside [low, high]. Numbers above INT64_MAX
// arrive unsigned and would read as negative through get<int64_t>.
bool WholeNumberIn(const Json& value, int64_t low, int64_t high, int64_t& number) {
    // For example 18446744073709551615 would come out of get<int64_t> as -1 and pass a range that
    // starts at INT32_MIN.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
    // A fraction would be cut here (2.7 to 2), so callers must test is_number_integer first, as
    // Integer and Amounts do.
    number = value.get<int64_t>();
    return number >= low && number <= high;
}

// The default range is that of a 32-bit int, so callers that keep it can cast to int without loss.
// The result has 64 bits for callers that pass wider bounds, such as the clock operations. 3.0 is
// refused: the parser holds it as a float, though its value is whole.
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

// Only the JSON words true and false pass; 1, 0 and "true" are refused, not converted.
bool Boolean(const Json& args, const char* name) {
    const Json& value = Arg(args, name);
    if (!value.is_boolean()) throw BadRequest(std::string("argument \"") + name + "\" must be true or false");
    return value.get<bool>();
}

// Reads an object such as {"a": 2, "b": 1} into item amounts. One bad entry throws and so refuses
// the whole request before the service is called. Only the 32-bit range is checked: zero and
// negative amounts go on to the service, and an empty object gives empty amounts.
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

// True when no array or object of `line` lies deeper than `limit`. A plain scan, not the parser:
// a line nested a hundred thousand levels deep must be refused before anything recurses over it.
// Brackets inside strings do not count; a malformed line may pass and is refused by the parser.
bool NestingWithin(const std::string& line, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : line) {
        if (inString) {
            // The character after a backslash is passed over whatever it is, so in "a\"[" the
            // inner quote does not end the string and the bracket is not counted. In an escaped
            // pair of backslashes the second one does not start a new escape.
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
            // Stops at the first bracket over the limit without reading the rest. With a limit of
            // 2, "[[1]]" passes and "[[[" fails at its third bracket.
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned
            // count.
            --depth;
        }
    }
    return true;
}

// Holds the table of operations and turns one line into one call and its answer. The stream and
// the service are borrowed and must live as long as lines are handled. The handlers capture this,
// so a copied or moved Console would still call into the first one.
class Console {
public:
    Console(std::ostream& out, BaseGameService& service) : out_(out), service_(service) { Register(); }

    // The checks run in a fixed order: length, nesting, parsing, shape, op, args. Each relies on
    // those before it, and the first that fails answers and returns. Refusals given before the op
    // is known carry an empty op text.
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
        // The order of the three tests matters: on a request that is not an object, operator[]
        // would throw outside the try blocks here, and on a missing key it would insert a null.
        if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
            Refuse("", "BAD_REQUEST: a line needs an \"op\" text");
            return;
        }
        const std::string op = request["op"].get<std::string>();
        // A missing args counts as an empty object, so operations without arguments can leave it
        // out. An explicit null is present, and is refused by the test below.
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
            // Arguments are unpacked before the service or a tool acts, so a BadRequest means the
            // operation was not started. Its catch must stand before the one for std::exception,
            // its base, or every bad argument would be answered as UNKNOW.
            found->second(op, args);
        } catch (const BadRequest& error) {
            Refuse(op, std::string("BAD_REQUEST: ") + error.what());
        } catch (const std::exception& error) {
            // Store faults are answered by the service itself; this is whatever else a line could
            // set off (routing, memory). The console answers it and reads on.
            engine::Log::Error("Service console: " + op + " failed: " + error.what());
            // The detail goes to the log only; the line's author gets the general code.
            Refuse(op, service::GameServiceErrorCode::UNKNOW);
        }
    }

private:
    using Handler = std::function<void(const std::string& op, const Json& args)>;

    // Texts from a line, a parse error or a damaged store may hold bytes that are not UTF-8; they
    // are written as U+FFFD, so an answer is always valid JSON.
    void Print(const Json& line) { out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n'; }
    // The plain form of a failed answer. Only the error callback in Answer writes another one,
    // with a reason added.
    void Refuse(const std::string& op, const std::string& error) {
        Print(Json{{"op", op}, {"ok", false}, {"error", error}});
    }

    // Callbacks that print the answer after routing a success through `route`.
    template <class T>
    std::pair<service::ResultCallback<T>, service::ErrorCallback> Answer(const std::string& op,
                                                                          std::function<void(const T&)> route = {}) {
        // op and route are captured by value, since the callbacks are used after Answer has
        // returned and its parameters are gone.
        auto onSuccess = [this, op, route](std::shared_ptr<T> result) {
            // Routing comes before the print, so a route that throws leaves no ok line behind. An
            // empty route means the answer is only printed.
            if (route) route(*result);
            Print(Json{{"op", op}, {"ok", true}, {"result", ResultJson(*result)}});
        };
        auto onError = [this, op](const std::string& error) {
            // A store fault also says what the store gave as its reason (a full disk, ...).
            const std::string& reason = service_.LastFaultReason();
            // Other codes, and an UNKNOW for which the service holds no reason, take the plain
            // form.
            if (error == service::GameServiceErrorCode::UNKNOW && !reason.empty()) {
                Print(Json{{"op", op}, {"ok", false}, {"error", error}, {"reason", reason}});
                return;
            }
            Refuse(op, error);
        };
        return {onSuccess, onError};
    }

    // A login-type success (a new account's too) makes its player current and keeps the login, as
    // the game does.
    std::function<void(const service::PlayerResult&)> AsLogin() {
        return [this](const service::PlayerResult& result) {
            // A success without a player changes neither the current player nor the kept login.
            if (!result.player) return;
            player::Player::SetCurrentPlayer(result.player);
            // ValidateLoginToken takes no id or token from the line, so it depends on the login
            // kept here.
            service_.SetPrefsLogin(result.player->Id(), result.player->LoginToken());
        };
    }

    // Files a handler under name. T is the result type and is named by the caller; call unpacks
    // the arguments and passes both callbacks to the service, and whichever callback is invoked
    // prints the answer. For {"op":"SetItemLock","args":{"itemId":"a","locked":true}}, Handle
    // finds the handler, the lambda reads "a" and true, s.SetItemLock gets them with ok and fail,
    // and a success goes through the item route and then to Print.
    template <class T, class Call>
    void On(const std::string& name, Call call, std::function<void(const T&)> route = {}) {
        // Assigning through operator[] means that a name filed twice keeps the later handler,
        // without a word.
        handlers_[name] = [this, call, route](const std::string& op, const Json& args) {
            auto [ok, fail] = Answer<T>(op, route);
            call(args, ok, fail);
        };
    }

    // Binds the service's operations to the names a line uses. A new operation needs its entry in
    // ConsoleOperations too, with the same name and arguments, as nothing here derives one from
    // the other.
    void Register() {
        using namespace service;
        // s is itself a reference, so the lambdas that capture it by reference hold on to the
        // service and not to this local name. They stay valid after Register returns.
        BaseGameService& s = service_;
        // C++ leaves the order in which call arguments are evaluated open, so when both texts are
        // missing the refusal may name either one.
        On<PlayerResult>("Register", [&s](const Json& a, auto ok, auto fail) {
            s.Register(Text(a, "username"), Text(a, "password"), ok, fail);
        }, AsLogin());
        On<PlayerResult>("Login", [&s](const Json& a, auto ok, auto fail) {
            s.Login(Text(a, "username"), Text(a, "password"), ok, fail);
        }, AsLogin());
        On<PlayerResult>("RegisterOrLogin", [&s](const Json& a, auto ok, auto fail) {
            s.RegisterOrLogin(Text(a, "username"), Text(a, "password"), ok, fail);
        }, AsLogin());
        On<PlayerResult>("GuestLogin", [&s](const Json& a, auto ok, auto fail) {
            s.GuestLogin(Text(a, "deviceId"), ok, fail);
        }, AsLogin());
        On<PlayerResult>("ValidateLoginToken", [&s](const Json& a, auto ok, auto fail) {
            s.ValidateLoginToken(Boolean(a, "refreshToken"), ok, fail);
        }, AsLogin());
        // Answers with a PlayerResult as the logins do, but takes a route of its own: AsLogin
        // would make the result's player current and rewrite the kept login.
        On<PlayerResult>("SetProfileName", [&s](const Json& a, auto ok, auto fail) {
            s.SetProfileName(Text(a, "profileName"), ok, fail);
        }, std::function<void(const PlayerResult&)>(Routing::OnGameServiceSetProfileNameResult));
        // Every ItemResult operation below takes this one route. A new one has to be given it as
        // well, or its success would be printed without being routed.
        const std::function<void(const ItemResult&)> items = Routing::OnGameServiceItemResult;
        On<ItemResult>("LevelUpItem", [&s](const Json& a, auto ok, auto fail) {
            s.LevelUpItem(Text(a, "itemId"), Amounts(a, "materials"), ok, fail);
        }, items);
        On<ItemResult>("EvolveItem", [&s](const Json& a, auto ok, auto fail) {
            s.EvolveItem(Text(a, "itemId"), Amounts(a, "materials"), ok, fail);
        }, items);
        On<ItemResult>("SellItems", [&s](const Json& a, auto ok, auto fail) {
            s.SellItems(Amounts(a, "items"), ok, fail);
        }, items);
        On<ItemResult>("SetItemLock", [&s](const Json& a, auto ok, auto fail) {
            s.SetItemLock(Text(a, "itemId"), Boolean(a, "locked"), ok, fail);
        }, items);
        On<StartStageResult>("StartStage", [&s](const Json& a, auto ok, auto fail) {
            s.StartStage(Text(a, "stageDataId"), ok, fail);
        }, std::function<void(const StartStageResult&)>(Routing::OnGameServiceStartStageResult));
        // battleResult has bounds of its own because it is narrowed to 16 bits: unchecked, 65538
        // would turn into 2, which is a win. Values from 0 to 65535 with no meaning still reach
        // the service. deadCharacters keeps the 32-bit default range, so a negative count does
        // too.
        On<FinishStageResult>("FinishStage", [&s](const Json& a, auto ok, auto fail) {
            s.FinishStage(Text(a, "session"), static_cast<uint16_t>(Integer(a, "battleResult", 0, UINT16_MAX)),
                          static_cast<int>(Integer(a, "deadCharacters")), ok, fail);
        }, std::function<void(const FinishStageResult&)>(Routing::OnGameServiceFinishStageResult));
        On<FinishRewardVideoResult>("FinishRewardVideo", [&s](const Json& a, auto ok, auto fail) {
            s.FinishRewardVideo(static_cast<int>(Integer(a, "amount")), ok, fail);
        }, std::function<void(const FinishRewardVideoResult&)>(Routing::OnGameServiceFinishRewardVideoResult));
        const std::function<void(const CurrencyResult&)> currencies = Routing::OnGameServiceCurrencyResult;
        // Operations without arguments do not look at args, and the others read only the names
        // they know, so surplus arguments are ignored and not refused.
        On<CurrencyResult>("ReviveCharacters", [&s](const Json&, auto ok, auto fail) { s.ReviveCharacters(ok, fail); },
                           currencies);
        On<CurrencyResult>("RewardVideo2", [&s](const Json&, auto ok, auto fail) { s.RewardVideo2(ok, fail); },
                           currencies);
        On<PlayerResult>("SelectFormation", [&s](const Json& a, auto ok, auto fail) {
            s.SelectFormation(Text(a, "formationName"), ok, fail);
        }, std::function<void(const PlayerResult&)>(Routing::OnGameServicePlayerResult));
        On<ItemResult>("EquipItem", [&s](const Json& a, auto ok, auto fail) {
            s.EquipItem(Text(a, "characterId"), Text(a, "equipmentId"), Text(a, "equipPosition"), ok, fail);
        }, items);
        On<ItemResult>("UnEquipItem", [&s](const Json& a, auto ok, auto fail) {
            s.UnEquipItem(Text(a, "equipmentId"), ok, fail);
        }, items);
        On<ItemResult>("OpenLootBox", [&s](const Json& a, auto ok, auto fail) {
            s.OpenLootBox(Text(a, "lootBoxDataId"), static_cast<int>(Integer(a, "packIndex")), ok, fail);
        }, items);
        On<ItemResult>("OpenIapPackage_iOS", [&s](const Json& a, auto ok, auto fail) {
            s.OpenIapPackage_iOS(Text(a, "iapPackageDataId"), Text(a, "receipt"), ok, fail);
        }, items);
        On<ItemResult>("OpenIapPackage_Android", [&s](const Json& a, auto ok, auto fail) {
            s.OpenIapPackage_Android(Text(a, "iapPackageDataId"), Text(a, "data"), Text(a, "signature"), ok, fail);
        }, items);
        On<AuthListResult>("GetAuthList", [&s](const Json&, auto ok, auto fail) { s.GetAuthList(ok, fail); },
                           std::function<void(const AuthListResult&)>(Routing::OnGameServiceAuthListResult));
        On<ItemListResult>("GetItemList", [&s](const Json&, auto ok, auto fail) { s.GetItemList(ok, fail); },
                           std::function<void(const ItemListResult&)>(Routing::OnGameServiceItemListResult));
        On<CurrencyListResult>(
            "GetCurrencyList", [&s](const Json&, auto ok, auto fail) { s.GetCurrencyList(ok, fail); },
            std::function<void(const CurrencyListResult&)>(Routing::OnGameServiceCurrencyListResult));
        On<StaminaListResult>(
            "GetStaminaList", [&s](const Json&, auto ok, auto fail) { s.GetStaminaList(ok, fail); },
            std::function<void(const StaminaListResult&)>(Routing::OnGameServiceStaminaListResult));
        // SetFormation answers with a formation list just as GetFormationList does, so both share
        // this route.
        const std::function<void(const FormationListResult&)> formations = Routing::OnGameServiceFormationListResult;
        On<FormationListResult>(
            "GetFormationList", [&s](const Json&, auto ok, auto fail) { s.GetFormationList(ok, fail); }, formations);
        On<FormationListResult>("SetFormation", [&s](const Json& a, auto ok, auto fail) {
            s.SetFormation(Text(a, "characterId"), Text(a, "formationName"), static_cast<int>(Integer(a, "position")),
                           ok, fail);
        }, formations);
        On<UnlockItemListResult>(
            "GetUnlockItemList", [&s](const Json&, auto ok, auto fail) { s.GetUnlockItemList(ok, fail); },
            std::function<void(const UnlockItemListResult&)>(Routing::OnGameServiceUnlockItemListResult));
        On<ClearStageListResult>(
            "GetClearStageList", [&s](const Json&, auto ok, auto fail) { s.GetClearStageList(ok, fail); },
            std::function<void(const ClearStageListResult&)>(Routing::OnGameServiceClearStageListResult));
        On<AvailableLootBoxListResult>(
            "GetAvailableLootBoxList", [&s](const Json&, auto ok, auto fail) { s.GetAvailableLootBoxList(ok, fail); },
            std::function<void(const AvailableLootBoxListResult&)>(Routing::OnGameServiceAvailableLootBoxListResult));
        On<AvailableIapPackageListResult>(
            "GetAvailableIapPackageList",
            [&s](const Json&, auto ok, auto fail) { s.GetAvailableIapPackageList(ok, fail); },
            std::function<void(const AvailableIapPackageListResult&)>(
                Routing::OnGameServiceAvailableIapPackageListResult));
        // The friend operations, from here to the end of the loop below, pass no route: their
        // answers are only printed, and Tables shows nothing of them.
        On<FriendListResult>("GetHelperList", [&s](const Json&, auto ok, auto fail) { s.GetHelperList(ok, fail); });
        On<FriendListResult>("GetFriendList", [&s](const Json&, auto ok, auto fail) { s.GetFriendList(ok, fail); });
        On<FriendListResult>("GetFriendRequestList",
                             [&s](const Json&, auto ok, auto fail) { s.GetFriendRequestList(ok, fail); });
        On<FriendListResult>("GetSentFriendRequestList", [&s](const Json&, auto ok, auto fail) {
            s.GetSentFriendRequestList(ok, fail);
        });
        // These four take the same single argument, so one lambda serves them and picks the call
        // by name. It captures op by value, because the loop's variables are gone when it runs. A
        // name added to the list without its own if would call nothing and leave the line without
        // an answer.
        for (const char* name : {"FriendRequest", "FriendAccept", "FriendDecline", "FriendDelete"}) {
            const std::string op = name;
            On<GameServiceResult>(op, [&s, op](const Json& a, auto ok, auto fail) {
                const std::string target = Text(a, "targetPlayerId");
                if (op == "FriendRequest") s.FriendRequest(target, ok, fail);
                if (op == "FriendAccept") s.FriendAccept(target, ok, fail);
                if (op == "FriendDecline") s.FriendDecline(target, ok, fail);
                if (op == "FriendDelete") s.FriendDelete(target, ok, fail);
            });
        }
        RegisterTools();
    }

    // Operations of the console itself.
    void RegisterTools() {
        // The service's Logout takes no callbacks, so the answer is printed here, with an empty
        // object as its result.
        handlers_["Logout"] = [this](const std::string& op, const Json&) {
            service_.Logout();
            Print(Json{{"op", op}, {"ok", true}, {"result", Json::object()}});
        };
        // The clock stays inside 0001-01-01 .. 9999-12-31: beyond it a time stamp has no date and
        // the tick sums would wrap.
        handlers_["AdvanceClock"] = [this](const std::string& op, const Json& args) {
            // The bounds are the milliseconds left down to tick 0 and up to kMaxTicks; a negative
            // ms moves the clock back. Division cuts towards zero and so keeps both bounds inside.
            // With 10000 ticks to a millisecond and now at 25000, the lowest ms is -2, which lands
            // on tick 5000, while -3 would fall below zero.
            const int64_t now = engine::Device::NowTicks();
            const int64_t ms = Integer(args, "ms", (0 - now) / engine::kTicksPerMillisecond,
                                       (engine::kMaxTicks - now) / engine::kTicksPerMillisecond);
            // The range check above also keeps this product within 64 bits.
            engine::Device::AdvanceClock(ms * engine::kTicksPerMillisecond);
            PrintClock(op);
        };
        handlers_["SetClock"] = [this](const std::string& op, const Json& args) {
            engine::Device::SetFixedNow(Integer(args, "ticks", 0, engine::kMaxTicks));
            PrintClock(op);
        };
        handlers_["Seed"] = [this](const std::string& op, const Json& args) {
            // The default range of Integer would refuse seeds from 2147483648 up. With these
            // bounds every 32-bit seed is accepted and the cast loses nothing.
            engine::Random::Seed(static_cast<uint32_t>(Integer(args, "seed", 0, UINT32_MAX)));
            Print(Json{{"op", op}, {"ok", true}, {"result", Json::object()}});
        };
        handlers_["Tables"] = [this](const std::string& op, const Json&) {
            Print(Json{{"op", op}, {"ok", true}, {"result", Tables()}});
        };
    }

    // Both clock operations answer with the clock read back after the change, not with their
    // argument. ms is cut to whole milliseconds: 25000 ticks show as 2.
    void PrintClock(const std::string& op) {
        Print(Json{{"op", op},
                   {"ok", true},
                   {"result", Json{{"ticks", engine::Device::NowTicks()},
                                   {"ms", engine::Device::NowTicks() / engine::kTicksPerMillisecond}}}});
    }

    // Collects the session's records from the player classes and the offers from the routing,
    // without calling the service. An operation whose success is not routed therefore leaves no
    // trace here by itself.
    static Json Tables() {
        using namespace player;
        auto records = [](const auto& table) {
            // Started as an array, so that an empty table prints as [] and not as null.
            Json list = Json::array();
            for (const auto& record : table.Values()) list.push_back(RecordJson(*record));
            return list;
        };
        // Players and items are written with DerivedJson where the other tables use RecordJson, so
        // they cannot go through the records lambda.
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
    // Read from the handlers themselves and not from ConsoleOperations, so that the two lists can
    // be compared. The order is that of the map, sorted by name.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, handler] : handlers_) names.push_back(name);
        return names;
    }

private:
    // The answer stream of State, which ServiceConsole::Handle empties before each line.
    std::ostream& out_;
    BaseGameService& service_;
    // Filled by the constructor and only read afterwards.
    std::map<std::string, Handler> handlers_;
};

}  // namespace

// The operations as a script author sees them; Console::Register reads the same names, and the
// console test checks the two against each other.
const std::vector<ConsoleOperation>& ConsoleOperations() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The types are text for the reader; what a line may really hold is decided by the
    // helpers called in Register. No service is needed, which lets --ops print the list without
    // opening a store.
    static const std::vector<ConsoleOperation> kOperations = {
        {"Register", {{"username", "string"}, {"password", "string"}}, "Make an account and log in to it"},
        {"Login", {{"username", "string"}, {"password", "string"}}, "Log in with a user name and password"},
        {"RegisterOrLogin", {{"username", "string"}, {"password", "string"}},
         "Log in, making the account first when there is none"},
        {"GuestLogin", {{"deviceId", "string"}}, "Log in as the guest of a device"},
        {"ValidateLoginToken", {{"refreshToken", "boolean"}}, "Log in again with the kept login"},
        {"Logout", {}, "Forget the current login"},
        {"SetProfileName", {{"profileName", "string"}}, "Rename the current player"},
        {"LevelUpItem", {{"itemId", "string"}, {"materials", "object"}},
         "Feed materials (item id to amount) to an item"},
        {"EvolveItem", {{"itemId", "string"}, {"materials", "object"}}, "Evolve an item with materials"},
        {"SellItems", {{"items", "object"}}, "Sell items (item id to amount)"},
        {"SetItemLock", {{"itemId", "string"}, {"locked", "boolean"}},
         "Lock an item against feeding and selling, or unlock it"},
        {"StartStage", {{"stageDataId", "string"}}, "Pay a stage's stamina and open a battle session"},
        {"FinishStage", {{"session", "string"}, {"battleResult", "integer"}, {"deadCharacters", "integer"}},
         "End a battle session (battleResult 1 lose, 2 win)"},
        {"FinishRewardVideo", {{"amount", "integer"}}, "Grant a watched reward video's currency"},
        {"ReviveCharacters", {}, "Pay to revive the fallen formation"},
        {"RewardVideo2", {}, "Grant the second reward video's currency"},
        {"SelectFormation", {{"formationName", "string"}}, "Make a formation the one that fights"},
        {"EquipItem", {{"characterId", "string"}, {"equipmentId", "string"}, {"equipPosition", "string"}},
         "Put a piece of equipment on a hero"},
        {"UnEquipItem", {{"equipmentId", "string"}}, "Take a piece of equipment off"},
        {"OpenLootBox", {{"lootBoxDataId", "string"}, {"packIndex", "integer"}}, "Buy a loot box pack"},
        {"OpenIapPackage_iOS", {{"iapPackageDataId", "string"}, {"receipt", "string"}},
         "Grant a package bought in the iOS store"},
        {"OpenIapPackage_Android",
         {{"iapPackageDataId", "string"}, {"data", "string"}, {"signature", "string"}},
         "Grant a package bought in the Android store"},
        {"GetAuthList", {}, "The current player's logins"},
        {"GetItemList", {}, "The current player's items"},
        {"GetCurrencyList", {}, "The current player's currencies"},
        {"GetStaminaList", {}, "The current player's staminas"},
        {"GetFormationList", {}, "The current player's formation slots"},
        {"SetFormation", {{"characterId", "string"}, {"formationName", "string"}, {"position", "integer"}},
         "Put a hero in a formation slot"},
        {"GetUnlockItemList", {}, "The items the current player has unlocked"},
        {"GetClearStageList", {}, "The stages the current player has cleared"},
        {"GetAvailableLootBoxList", {}, "The loot boxes on offer"},
        {"GetAvailableIapPackageList", {}, "The packages on offer"},
        {"GetHelperList", {}, "The helpers a battle may take along"},
        {"GetFriendList", {}, "The current player's friends"},
        {"GetFriendRequestList", {}, "The friend requests waiting for the current player"},
        {"GetSentFriendRequestList", {}, "The players the current player has asked to be friends"},
        {"FriendRequest", {{"targetPlayerId", "string"}}, "Ask a player to be friends"},
        {"FriendAccept", {{"targetPlayerId", "string"}}, "Accept a friend request"},
        {"FriendDecline", {{"targetPlayerId", "string"}}, "Decline a friend request"},
        {"FriendDelete", {{"targetPlayerId", "string"}}, "End a friendship"},
        {"AdvanceClock", {{"ms", "integer"}}, "Move the game clock on by milliseconds"},
        {"SetClock", {{"ticks", "integer"}}, "Fix the game clock at a time (100 ns ticks since 0001-01-01)"},
        {"Seed", {{"seed", "integer"}}, "Seed the gameplay random draws (loot boxes, drops)"},
        {"Tables", {}, "Every stored record of the session, as the game holds them"},
    };
    return kOperations;
}

std::string ConsoleOperationsText() {
    std::string text;
    for (const ConsoleOperation& op : ConsoleOperations()) {
        std::string line = op.name;
        for (const ConsoleArgument& argument : op.arguments) {
            line += std::string(" ") + argument.name + ":" + argument.type;
        }
        // Pads the left part to 72 columns, but with at least two spaces before the summary:
        // "Logout" is filled up from 6 to 72, while a part of 75 characters becomes 77 and pushes
        // its summary out of line.
        line.resize(std::max<size_t>(line.size() + 2, 72), ' ');
        text += line + op.summary + "\n";
    }
    return text;
}

// Everything one session holds. Members are destroyed in reverse order, so the console goes before
// the stream it writes to, and the world before the database. Reordering them changes that.
struct ServiceConsole::State {
    std::unique_ptr<data::GameDatabase> database;
    engine::World world;
    // A component of the GameService object in world; this pointer does not own it and is dead
    // once that object is destroyed.
    service::RulesGameService* service = nullptr;
    std::ostringstream answer;
    std::unique_ptr<Console> console;

    // Runs for a full session and also when the constructor gives up while opening the store, so
    // it relies on neither service nor console being set. The service stops being current before
    // its object is destroyed, and the records are cleared while the database they refer to still
    // exists.
    ~State() {
        BaseGameService::SetCurrent(nullptr);
        if (engine::GameObject* object = world.FindByPath("GameService")) world.DestroyImmediate(object);
        // The session's records cache definitions of its database; neither outlives it.
        player::ClearAllPlayerData();
        // Withdraws only its own database; one that has been made current since then stays.
        if (data::GameDatabase::Current() == database.get()) data::GameDatabase::SetCurrent(nullptr);
    }
};

// On failure error_ says why and state_ stays empty, which Handle and OperationNames take as a
// console with nothing to offer. state_ is assigned last, so a session that is only half built is
// not kept.
ServiceConsole::ServiceConsole(const ServiceConsoleOptions& options) {
    auto content = data::loader::LoadContentPack(options.contentDir);
    if (!content.Ok()) {
        // Lists every error of the pack, one to a line. The closing sentence has no newline,
        // because RunServiceConsole adds it.
        for (const auto& error : content.errors) error_ += "error: " + error.ToString() + "\n";
        error_ += options.contentDir.string() + ": the content pack does not load";
        return;
    }
    auto state = std::make_unique<State>();
    state->database = std::move(content.database);
    // Made current before the service is created, so a lookup made while the store opens finds
    // this database. It is already in state by now, where the destructor can compare against it.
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
    // Set before the console exists, so no line can have a password hashed at the usual cost
    // first.
    if (options.fastPasswordHash) state->service->SetPasswordCost(service::PasswordCost::Minimum());
    BaseGameService::SetCurrent(state->service);
    // Console keeps references into *state. Moving the pointer to state_ below leaves the State
    // object where it is, so they stay valid.
    state->console = std::make_unique<Console>(state->answer, *state->service);
    state_ = std::move(state);
}

// Defined here because State is complete only in this file, and destroying state_ needs its full
// type.
ServiceConsole::~ServiceConsole() = default;

std::string ServiceConsole::Handle(const std::string& line) {
    // An empty return means no answer is due: the console did not open, or the line is blank. "\r"
    // is in the set so that an empty line with Windows line ends counts as blank too.
    if (!state_ || line.find_first_not_of(" \t\r") == std::string::npos) return {};
    // Emptied first, or this answer would begin with the one before.
    state_->answer.str({});
    state_->console->Handle(line);
    state_->world.Tick(0);  // end-of-frame work, and the service's clock refresh
    // Read after the tick, so that an answer printed during it still belongs to this line. Print's
    // closing newline is cut off below, since the caller adds its own.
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
    // Reading from the buffer directly leaves the stream's flags alone, which is why the end of
    // input is marked by hand below.
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a newline still counts: "a" followed by the end of input returns
            // true with "a", and the next call returns false. An empty line in between returns
            // true from the newline test, so it does not look like the end.
            if (line.empty()) {
                in.setstate(std::ios::eofbit);
                return false;
            }
            return true;
        }
        if (c == '\n') return true;
        // Bytes beyond keep are still read and then dropped up to the newline, so the next call
        // starts at a fresh line and not in the middle of this one.
        if (line.size() < keep) line.push_back(static_cast<char>(c));
    }
}

}  // namespace

// Returns 1, with the reason on err, when the console cannot open, and 0 at the end of input.
// Refused lines do not change the result; they are answered on out like the others.
int RunServiceConsole(std::istream& in, std::ostream& out, std::ostream& err,
                      const ServiceConsoleOptions& options) {
    ServiceConsole console(options);
    if (!console.Ok()) {
        err << console.Error() << '\n';
        return 1;
    }
    std::string line;
    // One byte over the limit is kept on purpose. With a limit of 10, a line of 50 arrives as 11
    // bytes and Handle refuses it; kept to 10, it would pass as a whole line though its end is
    // missing.
    while (ReadLine(in, line, ServiceConsole::kMaxLineBytes + 1)) {
        const std::string answer = console.Handle(line);
        // Flushed for each answer: a script on the other end of a pipe may wait for it before it
        // sends its next line, and both sides would then wait for ever.
        if (!answer.empty()) out << answer << '\n' << std::flush;
    }
    return 0;
}

}  // namespace vantorra::cli
