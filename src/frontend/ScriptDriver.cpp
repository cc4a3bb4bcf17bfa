// Script parsing and running.
#include "frontend/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/FileUtil.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Input.h"
#include "frontend/WorldPainter.h"

namespace vantorra::frontend {

namespace {
// Splits off one word, or one "quoted" word; false on an unclosed quote.
bool NextWord(std::string_view& rest, std::string& word) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    word.clear();
    // Running out of words is success with an empty word, so callers test for emptiness to notice
    // a missing argument. False is kept for an unclosed quote.
    if (rest.empty()) return true;
    if (rest.front() == '"') {
        // There is no escape for a quote inside quotes; the next one closes the word. From "Main
        // Menu/Play" 2 the word is Main Menu/Play, and rest keeps the space and the 2.
        const size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) return false;
        word = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        return true;
    }
    size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    word = std::string(rest.substr(0, end));
    rest.remove_prefix(end);
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return is trimmed only at the end: getline leaves it there when a script has
    // Windows line endings.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ParseNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    const char* begin = word.data();
    const char* end = begin + word.size();
    const auto result = std::from_chars(begin, end, value);
    // The whole word must be used up, so 10x is refused, and isfinite turns away inf and nan,
    // which from_chars accepts.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// The rest of the line as a text: surrounding quotes dropped.
std::string RestText(std::string_view rest) {
    rest = Trim(rest);
    // The length check keeps a lone quote from counting as both ends. Only one outer pair is
    // dropped, and "" becomes the empty text.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        rest = rest.substr(1, rest.size() - 2);
    return std::string(rest);
}
}  // namespace

std::string ScriptDriver::Parse(const std::string& source, Command& c) {
    // This view points into source, which Run passes as the command's own source field, so
    // c.source must not be changed while parsing.
    std::string_view rest = source;
    if (!NextWord(rest, c.verb)) return "unclosed quote";
    auto needPath = [&]() -> std::string {
        if (!NextWord(rest, c.path)) return "unclosed quote in the path";
        if (c.path.empty()) return c.verb + " needs an object path";
        return {};
    };
    if (c.verb == "wait") {
        std::string amount;
        NextWord(rest, amount);
        if (!Trim(rest).empty()) return "wait takes one amount";
        // A trailing s selects seconds: 1.5s becomes 1.5 with the flag set, while a lone s leaves
        // an empty amount that ParseNumber refuses.
        c.seconds = !amount.empty() && amount.back() == 's';
        if (c.seconds) amount.pop_back();
        if (!ParseNumber(amount, c.number) || c.number < 0) {
            return "wait needs a number of frames (wait 10) or seconds (wait 1.5s)";
        }
        // Execute casts a frame count to int, so it has to be whole and within the limit here; 2.5
        // is fine for seconds but not for frames.
        if (!c.seconds && (c.number != std::floor(c.number) || c.number > kMaxWaitFrames)) {
            return "a frame count is a whole number up to " + std::to_string(kMaxWaitFrames);
        }
        if (c.seconds && c.number > 86400) return "waits are limited to a day of game time";
        return {};
    }
    if (c.verb == "click" || c.verb == "hover") {
        if (auto e = needPath(); !e.empty()) return e;
        if (!Trim(rest).empty())
            return c.verb + " takes only a path (quote a path with spaces)";
        return {};
    }
    if (c.verb == "type" || c.verb == "expect-text") {
        if (auto e = needPath(); !e.empty()) return e;
        c.text = RestText(rest);
        // An empty text is allowed for expect-text, where it checks that nothing is shown, but
        // typing nothing is refused.
        if (c.verb == "type" && c.text.empty()) return "type needs a text after the path";
        return {};
    }
    if (c.verb == "drag") {
        if (auto e = needPath(); !e.empty()) return e;
        std::string x, y;
        NextWord(rest, x);
        NextWord(rest, y);
        double dx = 0, dy = 0;
        if (!ParseNumber(x, dx) || !ParseNumber(y, dy) || !Trim(rest).empty()) {
            return "drag needs a path and two pixel distances (drag PATH 120 -40)";
        }
        c.dx = static_cast<float>(dx);
        c.dy = static_cast<float>(dy);
        return {};
    }
    if (c.verb == "expect-active") {
        if (auto e = needPath(); !e.empty()) return e;
        std::string value;
        NextWord(rest, value);
        if ((value != "true" && value != "false") || !Trim(rest).empty()) {
            return "expect-active needs a path and true or false";
        }
        c.flag = value == "true";
        return {};
    }
    if (c.verb == "screenshot") {
        // The file name is the whole rest of the line, so spaces in it need no quotes.
        c.path = RestText(rest);
        if (c.path.empty()) return "screenshot needs a file name";
        // The length is tested first because size() - 4 would wrap around for a shorter name. The
        // ending is compared exactly, so .PNG is refused.
        if (c.path.size() < 4 || c.path.substr(c.path.size() - 4) != ".png") {
            return "screenshots are PNG files: the name must end in .png";
        }
        return {};
    }
    if (c.verb == "tap-world") {
        if (auto e = needPath(); !e.empty()) return e;
        std::string height;
        NextWord(rest, height);
        // Without a height, c.number keeps its default of 0 and the tap aims at the object's own
        // position.
        if (!Trim(rest).empty() || (!height.empty() && !ParseNumber(height, c.number)))
            return "tap-world needs a path and, if wanted, a height in world units (tap-world PATH 1)";
        return {};
    }
    if (c.verb == "quit") return Trim(rest).empty() ? std::string() : "quit takes nothing";
    if (c.verb == "click-nth" || c.verb == "expect-count") {
        if (auto e = needPath(); !e.empty()) return e;
        std::string amount;
        NextWord(rest, amount);
        // The upper bound of a million keeps the later cast to int exact.
        if (!ParseNumber(amount, c.number) || c.number < 0 || c.number != std::floor(c.number) ||
            c.number > 1e6 || !Trim(rest).empty()) {
            return c.verb + " needs a path and a whole number (" + c.verb + " PATH 2)";
        }
        return {};
    }
    if (c.verb == "click-item") {
        // The data id travels in c.path, the same field other commands use for an object path.
        if (!NextWord(rest, c.path)) return "unclosed quote in the data id";
        std::string amount;
        NextWord(rest, amount);
        c.number = 0;
        // A missing number is accepted and means 0, the first shown entry; one that is given must
        // be whole and from 0 to a million.
        if (c.path.empty() || (!amount.empty() && (!ParseNumber(amount, c.number) || c.number < 0 ||
                                                   c.number != std::floor(c.number) ||
                                                   c.number > 1e6)) ||
            !Trim(rest).empty()) {
            return "click-item needs a data id and, if wanted, a whole number (click-item "
                   "hero_aria 1)";
        }
        return {};
    }
    return "unknown command \"" + c.verb +
           "\" (known: wait, click, hover, type, drag, expect-text, expect-active, tap-world, "
           "screenshot, quit, click-nth, click-item, expect-count)";
}

void ScriptDriver::AddCommand(const std::string& verb, Extension extension) {
    // A second registration of a verb replaces the first. Run looks verbs up while parsing, so
    // extensions must be added before it is called.
    extensions_[verb] = std::move(extension);
}

std::string ScriptDriver::Execute(const Command& c, bool& quit) {
    // Extensions are looked up before the built-in verbs, as in Run, so one registered under a
    // built-in name takes its place here too. Run has put its arguments in c.text.
    if (const auto found = extensions_.find(c.verb); found != extensions_.end()) {
        return found->second.run ? found->second.run(c.text) : std::string();
    }
    if (c.verb == "wait") {
        if (c.seconds) return driver_.WaitSeconds(c.number);
        driver_.Frames(static_cast<int>(c.number));
        return {};
    }
    if (c.verb == "click") return driver_.Click(c.path);
    if (c.verb == "hover") return driver_.Hover(c.path);
    if (c.verb == "type") return driver_.Type(c.path, c.text);
    if (c.verb == "drag") return driver_.Drag(c.path, c.dx, c.dy);
    if (c.verb == "expect-text") return driver_.ExpectText(c.path, c.text);
    if (c.verb == "expect-active") return driver_.ExpectActive(c.path, c.flag);
    if (c.verb == "screenshot")
        return screenshot_ ? screenshot_(c.path) : "screenshots are not available here";
    if (c.verb == "tap-world") return TapWorld(c.path, static_cast<float>(c.number));
    if (c.verb == "click-nth") return driver_.ClickNth(c.path, static_cast<int>(c.number));
    if (c.verb == "click-item") return driver_.ClickItem(c.path, static_cast<int>(c.number));
    if (c.verb == "expect-count") return driver_.ExpectCount(c.path, static_cast<int>(c.number));
    // Quitting is not an error: the flag tells Run to stop, and the empty string counts as
    // success.
    if (c.verb == "quit") quit = true;
    return {};
}

std::string ScriptDriver::TapWorld(const std::string& path, float height) {
    if (!engine::World::HasCurrent()) return "no world to tap in";
    engine::World& world = engine::World::Current();
    engine::GameObject* object = world.FindByPath(path);
    if (object == nullptr || object->IsDestroyed()) return "no object \"" + path + "\"";
    if (!object->ActiveInHierarchy()) return "\"" + path + "\" is not active";
    const engine::Camera* camera = WorldPainter::MainCamera(world);
    if (camera == nullptr) return "no camera sees the world";
    // The height is added in world space before projecting, so the tap point follows the camera's
    // perspective.
    const engine::Vector3 at = camera->WorldToScreenPoint(object->Position() + engine::Vector3{0, height, 0});
    const engine::Rect view = camera->PixelRect();
    // The depth test comes along with the rectangle test because a point behind the camera can
    // still project to x and y inside the view.
    if (at.z <= camera->NearClipPlane() || !view.Contains({at.x, at.y}))
        return "\"" + path + "\" is not in the camera's view";
    // The pointer moves to the spot before it presses and releases there; the single frame
    // afterwards gives the world a chance to handle all three events.
    for (const auto type : {engine::InputEvent::Type::PointerMove, engine::InputEvent::Type::PointerDown,
                            engine::InputEvent::Type::PointerUp}) {
        engine::Input::Queue({type, {at.x, at.y}});
    }
    driver_.Frames(1);
    return {};
}

int ScriptDriver::Run(std::istream& script, const std::string& name, std::ostream& errors) {
    // Parse everything first: a typo on the last line should not cost a long run.
    std::vector<Command> commands;
    std::string line;
    int number = 0;
    bool malformed = false;
    while (std::getline(script, line)) {
        // Blank lines and comments are counted too, so reported numbers match the script file.
        ++number;
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        Command c;
        c.line = number;
        // A copy is needed: trimmed points into line, which the next getline overwrites.
        c.source = std::string(trimmed);
        std::string error;
        std::string_view rest = c.source;
        std::string verb;
        // A first word with an unclosed quote fails here and goes on to Parse, which supplies the
        // error text.
        if (NextWord(rest, verb) && extensions_.contains(verb)) {
            c.verb = verb;
            // An extension gets its arguments as written, with only the outer blanks trimmed;
            // quotes stay in for it to interpret.
            c.text = std::string(Trim(rest));
            const Extension& extension = extensions_.at(verb);
            if (extension.check) error = extension.check(c.text);
        } else {
            error = Parse(c.source, c);
        }
        if (!error.empty()) {
            errors << name << ":" << number << ": " << c.source << "\n  " << error << "\n";
            malformed = true;
            // Parsing goes on after a bad line, so one run reports every malformed line in the
            // script.
            continue;
        }
        commands.push_back(std::move(c));
    }
    if (malformed) return 2;
    int code = 0;
    for (const Command& c : commands) {
        // The driver is asked before each command, so a halt is reported against the first line
        // that did not run, and keep-going does not override it.
        if (const std::string halted = driver_.Halted(); !halted.empty()) {
            errors << name << ":" << c.line << ": " << c.source << "\n  not run: " << halted
                   << "\n";
            return 1;
        }
        bool quit = false;
        if (const std::string error = Execute(c, quit); !error.empty()) {
            errors << name << ":" << c.line << ": " << c.source << "\n  " << error << "\n";
            // Keep-going covers only ordinary failures; if the driver has halted, the run ends at
            // once. Otherwise the failure is remembered in code, and later successes do not clear
            // it.
            if (!keepGoing_ || !driver_.Halted().empty()) return 1;
            code = 1;
            continue;
        }
        // Leaving the loop still returns code, so a quit after a failed line under keep-going ends
        // with 1, not 0.
        if (quit) break;
    }
    return code;
}

int ScriptDriver::RunFile(const std::string& path, std::ostream& errors) {
    // A script is a few hundred lines; a device or a FIFO named by mistake must not run for ever.
    constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;
    // The limit, 4 << 20, is 4,194,304 bytes. A script that cannot be read returns 2, the same
    // code as a malformed one, since nothing has run in either case.
    const engine::FileRead read = engine::ReadRegularFile(path, {.maxBytes = kMaxScriptBytes});
    if (!read.Ok()) {
        errors << "cannot read the script " << read.Message(path) << "\n";
        return 2;
    }
    std::istringstream file(read.bytes);
    // The path doubles as the script's name, so errors start with path:line.
    return Run(file, path, errors);
}

}  // namespace vantorra::frontend
