// How the battle field looks around the characters: projectiles by damage id, effects by effect
// id, scenery pieces by piece id and the sky and ground by environment id, as the pack's looks
// section writes them down (docs/content-format.md). src/scenes/battle/BattleLooks.cpp draws
// them; an id the pack gives no look gets the plain default below (and a warning when it loads).
// Projectiles and effects may name pictures (images as in data/ModelLook.h), drawn in place of
// the vector look when found.
#pragma once

#include <string>
#include <vector>

#include "data/ModelLook.h"
#include "data/OrderedMap.h"

namespace vantorra::data {

// Pictures drawn in place of a vector look: `frames` cycled at `fps`, `scale` world units per
// image pixel, `angle` the way the picture points (degrees: 0 right, 90 up), so that a
// projectile's picture turns along its flight. Frames that were not found are left out; with
// none left the vector look is drawn.
struct FieldImage {
    std::vector<ImageRef> frames;
    float fps = 10;
    float scale = 0.03f;
    float angle = 0;

    bool Drawable() const { return !frames.empty(); }
};

// An orb is a glowing head with a fading trail of blobs (bolts, flames); an arrow is a shaft with
// a steel head (arrows, and thrown knives with a shorter shaft).
enum class ProjectileShape { Orb, Arrow };

struct ProjectileSpec {
    ProjectileShape shape = ProjectileShape::Orb;
    // The orb, or an arrow's shaft.
    LookColor color{0.9f, 0.9f, 0.85f, 1};
    // An arrow's head.
    LookColor tipColor{0.85f, 0.88f, 0.92f, 1};
    // An arrow's shaft, in world units.
    float length = 0.8f;
    // An orb's radius against the usual one.
    float size = 1;
    FieldImage image;
};

// Particles of a body effect rise from around the character, or fall on it as streaks (rain).
// On the floor an effect is a glowing ring either way.
enum class EffectMotion { Rise, Fall };

struct EffectSpec {
    LookColor color{0.9f, 0.9f, 0.85f, 1};
    EffectMotion motion = EffectMotion::Rise;
    // The glow, the spread of the particles and the floor ring against the usual ones.
    float size = 1;
    FieldImage image;
};

// What a scenery piece draws, three times along its strip. `color` and `accent` paint per kind:
// Rock (stone; its lit face is lighter), Tree (leaves, trunk), Fence (rails, posts), Hill (grass),
// Pool (water, shine), Mist (bands), Ash (flakes), Vent (cone, glowing mouth).
enum class SceneryKind { Rock, Tree, Fence, Hill, Pool, Mist, Ash, Vent };

struct ScenerySpec {
    SceneryKind kind = SceneryKind::Rock;
    LookColor color{0.5f, 0.5f, 0.52f, 1};
    LookColor accent{0.5f, 0.5f, 0.52f, 1};
    // A tree's crown height against its width.
    float crown = 0.85f;
};
// The colours a kind has when the look leaves them out.
ScenerySpec DefaultScenery(SceneryKind kind);

// The sky (top of the screen down to the horizon) and the ground (far to near, in bands with a
// darker stripe every other one).
struct BackdropSpec {
    LookColor skyTop{0.36f, 0.6f, 0.9f, 1};
    LookColor skyBottom{0.78f, 0.88f, 0.96f, 1};
    LookColor groundFar{0.45f, 0.66f, 0.35f, 1};
    LookColor groundNear{0.32f, 0.52f, 0.26f, 1};
    LookColor stripe{0.29f, 0.48f, 0.23f, 1};
};

struct FieldLooks {
    OrderedMap<std::string, ProjectileSpec> projectiles;  // by damage id
    OrderedMap<std::string, EffectSpec> effects;          // by effect id
    OrderedMap<std::string, ScenerySpec> scenery;         // by piece id
    OrderedMap<std::string, BackdropSpec> backdrops;      // by environment id

    // The id's look, else the plain default.
    const ProjectileSpec& Projectile(const std::string& damageId) const;
    const EffectSpec& Effect(const std::string& effectId) const;
    const ScenerySpec& Scenery(const std::string& pieceId) const;
    const BackdropSpec& Backdrop(const std::string& environmentId) const;
};

}  // namespace vantorra::data
