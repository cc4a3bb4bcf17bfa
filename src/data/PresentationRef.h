// Named references to presentation assets (icons, models, clips, effects, scenery). The game data
// only carries the names; the scene layer resolves them to something it can draw or play.
#pragma once

#include <string>
#include <vector>

namespace vantorra::data {

// A model, effect, damage template or scenery piece, by name. An empty id means "none set".
struct AssetRef {
    std::string id;

    bool Empty() const { return id.empty(); }
    bool operator==(const AssetRef&) const = default;
};

// An icon by name; the colour ("#RRGGBB") and a short glyph let the game draw a placeholder icon
// when no image with that name exists. `image`, when authored, names a picture to draw instead;
// `imagePath` is the file it resolved to when the pack loaded ("" when none was found).
struct IconRef {
    std::string id;
    std::string color;
    std::string glyph;
    std::string image;
    std::string imagePath;

    bool Empty() const { return id.empty() && glyph.empty(); }
    bool operator==(const IconRef&) const = default;
};

// An animation clip by name; its length is authored with it because animation timing rules need
// it before any clip is loaded.
struct AnimationClipRef {
    std::string id;
    float length = 0;

    bool Empty() const { return id.empty(); }
    bool operator==(const AnimationClipRef&) const = default;
};

// The effects shown on a character while an animation or buff lasts: one on the body, one on the
// floor. Making instances of them belongs to the battle scene.
struct CharacterEffectData {
    AssetRef bodyEffect;
    AssetRef floorEffect;

    bool Empty() const { return bodyEffect.Empty() && floorEffect.Empty(); }
    CharacterEffectData Clone() const { return *this; }
};

// The scenery placed around a stage's battle.
struct EnvironmentData {
    std::string id;
    std::vector<AssetRef> environmentObjects;

    // The export form (Stage.cpp, beside the stages that name it).
    std::string ToJson() const;
};

}  // namespace vantorra::data
