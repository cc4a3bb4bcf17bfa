// Theme: the default look of the game's screens: one palette, corner radii and text sizes, so
// every panel built through WidgetFactory matches.
#pragma once

#include "engine/Math.h"

namespace vantorra::ui {

struct Theme {
    engine::Color background;   // behind everything
    engine::Color panel;        // cards and windows
    engine::Color panelRaised;  // fields, tracks, list rows
    engine::Color border;
    engine::Color accent;      // primary buttons, fills, check marks
    engine::Color accentText;  // text on the accent
    engine::Color secondary;   // secondary buttons
    engine::Color highlight;   // selection marks, focus rings
    engine::Color text;
    engine::Color mutedText;
    engine::Color danger;
    engine::Color success;
    engine::Color overlay;  // dims the screen behind a dialog
    float radius = 12;
    float smallRadius = 8;
    float titleSize = 30;
    float headingSize = 22;
    float bodySize = 18;
    float smallSize = 15;

    // The process-wide theme; starts as Default().
    static const Theme& Current();
    static void SetCurrent(const Theme& theme);
    static Theme Default();
};

// "#rrggbb" or "#rrggbbaa" as a colour; magenta for a typo, so it shows at once.
engine::Color Hex(const char* text);

}  // namespace vantorra::ui
