// How things look: the authored looks of the pack's looks file (docs/content-format.md). A battle
// model is drawn as a vector figure (body, weapon, colours) or from a sprite set of image frames;
// heroes, equipment and foes may carry a portrait. Images are named by the content ("wesnoth:
// units/..." under a named art root, or a path inside the pack) and resolved to a file when the
// pack loads; a reference that could not be resolved keeps an empty path, and whoever draws it
// falls back to the vector figure or the icon.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/OrderedMap.h"

namespace vantorra::data {

// One image: as authored, the file it resolved to ("" when it was not found), and where it was
// authored ("looks.json: /models/3/sprite/idle/frames/0"), for the warning when it fails to
// decode later.
struct ImageRef {
    std::string name;
    std::string path;
    std::string origin;
    // Pixels, from the file's header.
    int width = 0, height = 0;

    bool Resolved() const { return !path.empty(); }
    bool operator==(const ImageRef&) const = default;
};

// The drawing kinds of a vector figure.
enum class FigureBody { Humanoid, Small, Large, Slime, Flyer, Wyrm };
enum class FigureWeapon { Sword, SwordAndShield, Bow, Staff, Daggers, Club, Fists, Lute };

// A colour in 0..1 (RGBA); data/ stays free of the engine's colour type.
using LookColor = std::array<float, 4>;

struct FigureSpec {
    FigureBody body = FigureBody::Humanoid;
    FigureWeapon weapon = FigureWeapon::Sword;
    // The body's colour when the character has no hero with an icon colour.
    LookColor color{0.55f, 0.6f, 0.7f, 1};
    // The staff's orb and the casting glow.
    LookColor glow{0.6f, 0.7f, 1, 1};
};

// The animator states a sprite set draws.
enum class SpriteState { Idle, Move, Attack, Cast, Hurt, Dead };
inline constexpr int kSpriteStateCount = 6;
const char* SpriteStateName(SpriteState state);

struct SpriteAnimation {
    std::vector<ImageRef> frames;
    float fps = 8;
    // Looping states cycle; the others hold their last frame.
    bool loop = false;
};

struct SpriteSet {
    std::array<SpriteAnimation, kSpriteStateCount> states;
    // Which way the figure in the images faces: +1 right, -1 left. Drawn mirrored when the
    // character faces the other way.
    float facing = 1;
    // Figure units (a figure is about 2 tall) per image pixel.
    float scale = 0.04f;
    // The feet, in image pixels from the top left.
    float anchorX = 36, anchorY = 60;
    // Pixels with a hue in this range (degrees) and at least this saturation are recoloured to
    // the side's colour; hueMax < hueMin means none.
    float teamHueMin = 0, teamHueMax = -1, teamMinSaturation = 0.5f;

    const SpriteAnimation& State(SpriteState state) const {
        return states[static_cast<std::size_t>(state)];
    }
    bool HasTeamColour() const { return teamHueMax >= teamHueMin; }
    // True when at least the idle state has an image that resolved.
    bool Drawable() const;
};

// A picture of an item; `crop` (x, y, w, h in image pixels, w = 0 for the whole) is what small
// cards show.
struct Portrait {
    ImageRef image;
    std::array<float, 4> crop{0, 0, 0, 0};

    bool Drawable() const { return image.Resolved(); }
};

struct ModelLook {
    std::string id;
    FigureSpec figure;
    bool hasSprite = false;
    SpriteSet sprite;
    Portrait portrait;
};

// Every look of a pack, owned by the database.
struct LookTable {
    OrderedMap<std::string, ModelLook> models;
    // Item portraits by item id (a hero without one uses its model's).
    OrderedMap<std::string, Portrait> portraits;
    // The sides' colours for team-colour areas.
    LookColor partyColor{0.2f, 0.45f, 0.95f, 1};
    LookColor foeColor{0.85f, 0.2f, 0.2f, 1};
    // What the load found: images named, resolved and not found.
    int imagesNamed = 0;
    int imagesResolved = 0;

    const ModelLook* Model(const std::string& id) const;
    // The item's own portrait, else (a hero) its model's; nullptr when none can be drawn.
    const Portrait* PortraitOf(const std::string& itemId, const std::string& modelId) const;
};

}  // namespace vantorra::data
