// The window loop.
#include "frontend/WindowApp.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>

#include <SDL.h>

#include "engine/StopSignal.h"
#include "engine/World.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/Screen.h"
#include "frontend/FrameRenderer.h"
#include "frontend/OffscreenTarget.h"
#include "frontend/QuietStderr.h"
#include "frontend/ScriptDriver.h"
#include "frontend/UiDriver.h"

namespace vantorra::frontend {

using namespace engine;

namespace {
// Translates the keys the engine has a code for; anything else becomes None, which Pump drops.
// Typed characters do not depend on this table, since they arrive as text events.
KeyCode MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_F1:
            return KeyCode::F1;
        default:
            return KeyCode::None;
    }
}

// Returns -1 for buttons beyond the three known ones, and Pump queues nothing for them.
int MapButton(Uint8 button) {
    return button == SDL_BUTTON_LEFT     ? 0
           : button == SDL_BUTTON_RIGHT  ? 1
           : button == SDL_BUTTON_MIDDLE ? 2
                                         : -1;
}

// Holds the window's size twice: in output pixels, which the engine draws in, and in window
// points, which mouse events use. The two differ on a high-density display.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int outputW = 0, outputH = 0;
    int windowW = 0, windowH = 0;

    // Needs both the window and the renderer. It must run before the first frame and after each
    // size change, or the drawing, the pointer positions and the engine's screen size stop
    // agreeing.
    void Measure() {
        SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
        SDL_GetWindowSize(window, &windowW, &windowH);
        Screen::SetSize(outputW, outputH);
    }
    // Window points (y down) to screen pixels (y up).
    Vector2 ToScreen(int x, int y) const {
        // With a 1280 by 720 window on a 2560 by 1440 output both factors are 2, and the point
        // (100, 50) becomes (200, 1340). A size of zero falls back to a factor of 1 instead of
        // dividing by zero.
        const float sx = windowW > 0 ? static_cast<float>(outputW) / windowW : 1;
        const float sy = windowH > 0 ? static_cast<float>(outputH) / windowH : 1;
        return {static_cast<float>(x) * sx,
                static_cast<float>(outputH) - static_cast<float>(y) * sy};
    }
};

// Answers false when the window was closed.
bool Pump(Window& w) {
    SDL_Event e;
    bool open = true;
    // Empties the whole queue, also after a quit event, so input that arrived in the same frame is
    // still passed on and the answer is given at the end.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // This event comes for changes made by the user and by the program alike, so one
                // case is enough.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) w.Measure();
                break;
            case SDL_MOUSEMOTION:
                Input::Queue({InputEvent::Type::PointerMove, w.ToScreen(e.motion.x, e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = MapButton(e.button.button);
                // The break leaves the switch, not the event loop; the next event is still read.
                if (button < 0) break;
                InputEvent ev{e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                            : InputEvent::Type::PointerUp,
                              w.ToScreen(e.button.x, e.button.y)};
                ev.button = button;
                Input::Queue(ev);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // Scroll events carry the wheel's steps and no position.
                InputEvent ev{InputEvent::Type::Scroll};
                ev.scroll = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
                Input::Queue(ev);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Touch positions are fractions of the window from 0 to 1, so they are scaled by
                // the output size directly and do not go through ToScreen. A touch at y 0.25 on a
                // 1000 pixel high output lands at 750, counted from the bottom.
                InputEvent ev{e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                              : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                       : InputEvent::Type::PointerMove,
                              {e.tfinger.x * static_cast<float>(w.outputW),
                               (1 - e.tfinger.y) * static_cast<float>(w.outputH)}};
                // SDL's finger id has 64 bits. Keeping the low 31 makes it fit an int and never
                // negative.
                ev.pointerId = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
                Input::Queue(ev);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                InputEvent ev{e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown
                                                    : InputEvent::Type::KeyUp};
                ev.key = MapKey(e.key.keysym.sym);
                if (ev.key != KeyCode::None) Input::Queue(ev);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent ev{InputEvent::Type::Text};
                ev.text = e.text.text;
                Input::Queue(ev);
                break;
            }
            default:
                break;
        }
    }
    return open;
}
}  // namespace

namespace {
// Builds the reason from the variables that are set, for example "DISPLAY=:0,
// WAYLAND_DISPLAY=wayland-0". DisplayAvailable calls it only when no driver was forced and at
// least one of the two is set, so the list is not empty there.
std::string NoServerAnswers() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string named;
    if (display != nullptr && *display != '\0') named = std::string("DISPLAY=") + display;
    if (wayland != nullptr && *wayland != '\0')
        named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
    return "no display (nothing answers at " + named + ")";
}
}  // namespace

namespace {
// A script's screenshot in the window: the frame drawn into the window's renderer, read back
// before it is presented (what is behind a presented frame is undefined), then shown as usual.
std::string SaveWindowPicture(SDL_Renderer* renderer, const std::function<void()>& render,
                              int width, int height, const std::string& path) {
    render();
    // This format puts alpha in the fourth byte of each pixel on a little-endian machine, which
    // the loop below relies on.
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (picture == nullptr) return std::string("no surface for the picture: ") + SDL_GetError();
    std::string error;
    // A null rectangle reads the whole output, so width and height must be the renderer's current
    // output size.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, picture->pixels,
                             picture->pitch) != 0) {
        error = std::string("cannot read the window back: ") + SDL_GetError();
    } else {
        // A window's back buffer may leave alpha undefined; the screen shows every pixel whole.
        auto* bytes = static_cast<unsigned char*>(picture->pixels);
        // Rows are stepped by the pitch and not by width times 4, since a surface may pad its
        // rows.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) bytes[y * picture->pitch + x * 4 + 3] = 255;
        WritePng(path, width, height, picture->pixels, picture->pitch, error);
    }
    SDL_FreeSurface(picture);
    // The frame is shown even if reading it back or writing the file failed; the error text goes
    // to the caller, and an empty one means success.
    SDL_RenderPresent(renderer);
    return error;
}
}  // namespace

// Opens the video system once on trial and closes it again, so the caller can learn that there is
// no display before Run is tried. The reason is written only when the answer is false.
bool WindowApp::DisplayAvailable(std::string& why) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool forced = driver != nullptr && *driver != '\0';
    auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    // An empty variable counts as unset. A forced driver skips this test, because it may work
    // without either variable.
    if (!forced && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
        why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    {
        // A DISPLAY naming no running server makes SDL try the next drivers, whose libraries
        // complain on stderr; the reason is said below in one line.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = forced ? std::string("SDL cannot open the display: ") + SDL_GetError()
                         : NoServerAnswers();
            return false;
        }
    }
    // Unless a driver was asked for, only a display server is a display: SDL falls back on
    // drivers without one (the console's), where a window loop spins with nothing to show.
    const char* chosen = SDL_GetCurrentVideoDriver();
    // The name is copied before the video system is closed, since afterwards there is no current
    // driver to ask about.
    const std::string name = chosen != nullptr ? chosen : "";
    // Balances the trial start above; Run starts the video system again for itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!forced && name != "x11" && name != "wayland") {
        why = NoServerAnswers();
        return false;
    }
    return true;
}

// Returns 1 when the video system or the window cannot be opened, otherwise the script's result,
// or 0 when the interactive loop ends.
int WindowApp::Run(World& world, const WindowOptions& options, std::ostream& errors) {
    // Hints are read as SDL starts up, so both are set before the video system is opened.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as touches, not also as a mouse
    // SIGINT and SIGTERM are the game's own stop request (engine/StopSignal.h), not a quit event
    // that a script's frames would never look at.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        errors << "Cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    Window w;
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window == nullptr) {
        errors << "Cannot open a window: " << SDL_GetError() << "\n";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    w.renderer =
        SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    int code = 0;
    {
        // The renderer object lives in its own block so that it is destroyed while the SDL
        // renderer and window it was given still exist.
        FrameRenderer frame(w.renderer, w.window);
        w.Measure();
        // SDL sends the typed characters that Pump passes on only while text input is on.
        SDL_StartTextInput();
        // The sizes are read at each call, so a resize seen by Pump takes effect in the next
        // frame.
        auto render = [&] { frame.Render(world, w.outputW, w.outputH); };
        auto draw = [&] {
            render();
            SDL_RenderPresent(w.renderer);
        };
        if (!options.script.empty()) {
            UiDriver driver(world);
            bool open = true;
            driver.SetAfterFrame([&] {
                // Once the window is closed this stays false and no more events are pumped, so a
                // later frame cannot turn it back to open.
                open = open && Pump(w);
                draw();
            });
            // An empty string lets the script go on; any other text is the reason it stops.
            driver.SetHalt([&] { return open ? std::string() : "the window was closed"; });
            ScriptDriver script(driver, [&](const std::string& path) {
                return SaveWindowPicture(w.renderer, render, w.outputW, w.outputH, path);
            });
            script.SetKeepGoing(options.keepGoing);
            // The caller's hook must run before RunFile, so that what it sets up on the script is
            // there from the first line.
            if (options.prepareScript) options.prepareScript(script);
            code = script.RunFile(options.script, errors);
        } else {
            Uint64 last = SDL_GetPerformanceCounter();
            // The stop request is looked at first, so a signal ends the loop without another
            // frame.
            while (!StopRequested() && Pump(w)) {
                const Uint64 now = SDL_GetPerformanceCounter();
                // The counter's unit depends on the platform; dividing by its frequency gives
                // seconds.
                const double dt = static_cast<double>(now - last) /
                                  static_cast<double>(SDL_GetPerformanceFrequency());
                last = now;
                // A long pause, such as a dragged window or a stopped process, counts as at most a
                // tenth of a second: after 3 seconds the world moves on by 0.1, not by one huge
                // step.
                world.Tick(static_cast<float>(std::min(dt, 0.1)));
                draw();
            }
        }
        SDL_StopTextInput();
    }
    // Torn down in reverse order of creation: the renderer belongs to the window, and both need
    // the video system.
    SDL_DestroyRenderer(w.renderer);
    SDL_DestroyWindow(w.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return code;
}

}  // namespace vantorra::frontend
