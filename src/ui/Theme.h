// Theme: the default look of the game's screens: one palette, corner radii, text sizes, the
// spacing scale and the sizes of the common widgets, so every panel built through WidgetFactory
// matches.
#pragma once

#include "engine/Math.h"

namespace vantorra::ui {

// The steps every gap, padding and inset is taken from. The screens are laid out on this grid,
// so it is fixed at build time (the panels' layout tables are constexpr); a theme changes colours
// and text sizes.
struct Spacing {
    float xxs = 2;
    float xs = 4;
    float s = 6;   // between the cards of a panel
    float m = 8;   // inside a card, around its list
    float l = 12;  // between buttons
    float xl = 16;
};

// The sizes of the widgets the screens share.
struct WidgetSizes {
    engine::Vector2 button{160, 48};
    engine::Vector2 card{120, 150};    // an item card in a grid
    engine::Vector2 miniCard{76, 96};  // the small item view of rewards, foes and picks
    float icon = 56;                   // WidgetFactory::Icon's square
    float barHeight = 14;              // WidgetFactory::Bar's track
    float headingHeight = 34;          // a card's heading strip
    float dialogTitleHeight = 36;      // a modal card's title row
    float buttonRowHeight = 50;        // a modal card's buttons
    float modalShadow = 12;
};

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
    float displaySize = 38;  // the welcome on the home panel
    float titleSize = 30;
    float calloutSize = 28;   // the start screen's call to tap
    float subtitleSize = 26;  // a screen's or a dialog's title, an item's name in its detail
    float headingSize = 22;
    float strongSize = 19;  // a name that leads a compact card
    float bodySize = 18;
    float smallSize = 15;
    float captionSize = 14;  // an item card's name and stat
    float tinySize = 13;     // dense stats: attribute lines, odds, mini cards

    static constexpr Spacing space{};
    static constexpr WidgetSizes size{};

    // The process-wide theme; starts as Default().
    static const Theme& Current();
    static void SetCurrent(const Theme& theme);
    static Theme Default();
};

// "#rrggbb" or "#rrggbbaa" as a colour; magenta for a typo, so it shows at once.
engine::Color Hex(const char* text);

}  // namespace vantorra::ui
