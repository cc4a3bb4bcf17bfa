// ScriptDriver: runs a UI script, one command per line, against a UiDriver:
//   wait N              N frames              wait Ns            N seconds of game time
//   click PATH          a click on the widget  type PATH TEXT     focus the field and type
//   hover PATH          the mouse over the widget, not pressed
//   drag PATH DX DY     drag by DX, DY pixels (y up)
//   expect-text PATH TEXT       expect-active PATH true|false
//   tap-world PATH [HEIGHT]     a tap where the main camera sees that world object (HEIGHT world
//                               units above its position, for a body rather than its feet)
//   screenshot FILE.png         quit
//   click-nth PATH N            a click on the N-th (from 0) active child of PATH
//   expect-count PATH N         PATH has exactly N active children
//   click-item DATA_ID [N]      a click on the N-th (from 0) shown list entry of that definition
// (the last three reach list entries, which are named by record ids).
// PATH is the object path in the scene tree; put it in double quotes when a name has spaces.
// TEXT is the rest of the line (quotes around it are dropped, so "" is the empty text); "\n" in
// typed text presses Enter. Blank lines and lines starting with # are skipped.
// A failed expectation or action prints "FILE:LINE: the line" with the reason and ends the run
// with 1 (with SetKeepGoing the next line runs, and the run still ends with 1); a line that is not
// a command ends it with 2 before anything runs. A stop signal or a closed window ends the script
// between two frames, naming the line it stopped at.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "frontend/UiDriver.h"

namespace vantorra::frontend {

// The most frames one wait may ask for (and `play --frames`): a run ends in minutes, never "for
// ever" because of a typed zero too many.
inline constexpr int kMaxWaitFrames = 1'000'000;

class ScriptDriver {
public:
    using Screenshot = std::function<std::string(const std::string& path)>;

    ScriptDriver(UiDriver& driver, Screenshot screenshot)
        : driver_(driver), screenshot_(std::move(screenshot)) {}

    // Exit code: 0 when every line passed (or quit), 1 on a failure, 2 on a malformed script.
    int Run(std::istream& script, const std::string& name, std::ostream& errors);
    int RunFile(const std::string& path, std::ostream& errors);

    // A command a tool adds for its own runs (the maker's mode grants and moves the clock):
    // `check` reads the rest of the line before anything runs, `run` does it; both answer "" or
    // the reason.
    struct Extension {
        std::function<std::string(const std::string& arguments)> check;
        std::function<std::string(const std::string& arguments)> run;
    };
    void AddCommand(const std::string& verb, Extension extension);

    // A maker watching the pack (`play --watch`) edits while the script plays: a failed line is
    // shown and the next one runs, so one stale expectation does not end the session.
    void SetKeepGoing(bool keepGoing) { keepGoing_ = keepGoing; }

private:
    struct Command {
        int line = 0;
        std::string source;
        std::string verb;
        std::string path;
        std::string text;
        double number = 0;
        float dx = 0, dy = 0;
        bool seconds = false;
        bool flag = false;
    };
    static std::string Parse(const std::string& source, Command& command);
    std::string Execute(const Command& command, bool& quit);
    std::string TapWorld(const std::string& path, float height);

    UiDriver& driver_;
    Screenshot screenshot_;
    std::map<std::string, Extension> extensions_;
    bool keepGoing_ = false;
};

}  // namespace vantorra::frontend
