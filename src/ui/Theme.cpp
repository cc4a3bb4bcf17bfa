// The default palette: night blue panels, a warm gold accent and a teal highlight.
#include "ui/Theme.h"

namespace vantorra::ui {

namespace {
// The static is built from Default() on the first call, so initialisers in other source files can
// ask for the theme without depending on their order.
Theme& Stored() {
    static Theme theme = Theme::Default();
    return theme;
}
}  // namespace

engine::Color Hex(const char* text) {
    engine::Color c;
    return engine::Color::FromHex(text, c) ? c : engine::Color{1, 0, 1, 1};
}

Theme Theme::Default() {
    Theme t;
    t.background = Hex("#111629");
    t.panel = Hex("#1c2440");
    t.panelRaised = Hex("#283256");
    t.border = Hex("#3b4775");
    t.accent = Hex("#e8aa3c");
    t.accentText = Hex("#1b1406");
    t.secondary = Hex("#34406c");
    t.highlight = Hex("#4cc3c9");
    t.text = Hex("#eef1f8");
    t.mutedText = Hex("#9aa3c0");
    t.danger = Hex("#e0605a");
    t.success = Hex("#5bc98a");
    // The last two digits are alpha: b8 is 184 of 255, about 72% opaque.
    t.overlay = Hex("#05070fb8");
    return t;
}

const Theme& Theme::Current() {
    return Stored();
}
void Theme::SetCurrent(const Theme& theme) {
    // Assigns into the one stored object, so references handed out by Current() stay valid and
    // read the new values.
    Stored() = theme;
}

}  // namespace vantorra::ui
