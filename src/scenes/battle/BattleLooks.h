// How the battle looks on screen: each piece of the battle scene draws itself as flat shapes
// (engine/widgets/WorldDrawing.h). A character is a stylised figure in its hero's colours whose
// pose follows its animator; projectiles fly with a trail; cast, buff and floor effects glow and
// shed particles in their own colours; scenery pieces and the sky and ground sit behind. What
// each one is drawn as comes from the pack's looks by id (data/ModelLook.h, data/FieldLook.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/BattleEvents.h"
#include "data/ModelLook.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/widgets/WorldDrawing.h"

namespace vantorra::battle {
class BaseCharacterEntity;
}  // namespace vantorra::battle

namespace vantorra::engine {
class Animator;
class ParticleEffect;
}  // namespace vantorra::engine

namespace vantorra::scenes {

enum class FigurePose { Idle, Walk, Attack, Cast, Hurt, Dead };

// What the animator says, read once per drawing.
struct FigureParams {
    std::string_view state;  // the current state's name
    float normalizedTime = 0;
    bool isDead = false;
    float speed = 0;
    int actionState = 0;
    bool doAction = false;
    float time = 0;  // seconds, for the idle bob and the walk cycle
};

// How the figure stands this frame, in figure units (its height is about 2).
struct FigureLook {
    FigurePose pose = FigurePose::Idle;
    float bob = 0;       // up
    float lunge = 0;     // towards its facing (negative: thrown back)
    float stride = 0;    // -1..1, where the legs are in the walk cycle
    float armAngle = 0;  // radians from straight ahead, up positive
    float tilt = 0;      // radians, the whole figure leaning back (lying when dead)
    float flash = 0;     // 0..1 towards white
    float alpha = 1;
    float glow = 0;  // 0..1, a casting glow
};

// Attack poses are the content's action states below this one; cast poses from it on.
inline constexpr int kFirstCastActionState = 10;

FigureLook ComputeFigureLook(const FigureParams& params);

// How long a landed hit lights the figure up and throws it back, in seconds of game time.
inline constexpr float kHitReactionSeconds = 0.25f;
// The hit's flash (white, fading) and knock-back (thrown back and returning to its place) laid
// over `look`, `seconds` after the hit; a look from before the hit or after it is over, or a
// dead figure's, stays as it is.
FigureLook WithHitReaction(FigureLook look, float seconds);
FigureParams ReadFigureParams(const engine::Animator& animator, float time);

// The drawing kinds of the vector figures, as the pack's looks give them.
using data::FigureBody;
using data::FigureWeapon;
// The sprite state a pose draws.
data::SpriteState SpriteStateOf(FigurePose pose);
// The frame of `animation` shown `seconds` into its state (looping or holding the last);
// nullptr when it has none.
const data::ImageRef* FrameAt(const data::SpriteAnimation& animation, float seconds);

// A character as its model's look says: a sprite set when the pack gives one whose images were
// found, else a vector figure (the default humanoid when the model has no look at all).
class CharacterFigure final : public engine::WorldDrawable, public battle::BattleObserver {
public:
    std::string modelId;

    // A hit landing on its character, or a poison tick on it, lights it up and throws it back.
    void OnHit(const battle::CharacterEntity* attacker, const battle::BaseCharacterEntity& target,
               int damage, bool critical, bool blocked) override;
    void OnBuffTick(const battle::CharacterBuff& buff, int amount) override;

    void Draw(const engine::WorldProjection& view, engine::ShapeList& shapes) const override;
    void LocalBounds(engine::Vector3& min, engine::Vector3& max) const override;
    // The look of this frame (also for tests).
    FigureLook CurrentLook() const;
    // The hero's icon colour, else the figure's own.
    engine::Color MainColor() const;
    // The model's look in the running game's database, or nullptr.
    const data::ModelLook* Look() const;
    // The sprite set to draw, or nullptr for the vector figure.
    const data::SpriteSet* Sprite() const;
    // The sprite frame shown now, or nullptr for the vector figure.
    const data::ImageRef* CurrentFrame() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Struck(const battle::BaseCharacterEntity& character);
    double hitAt_ = -1;
    // The character this figure shows, looked up again only when the object's components change
    // (a cast over every component each frame was the largest cost of a headless battle).
    engine::Ref<battle::BaseCharacterEntity> entity_;
    uint64_t entityComponentsVersion_ = 0;
    const battle::BaseCharacterEntity* Entity();
    engine::Animator* FindAnimator() const;
    void DrawSprite(const data::SpriteSet& sprite, const engine::WorldProjection& view,
                    engine::ShapeList& shapes) const;
};

class ProjectileLook final : public engine::WorldDrawable {
public:
    std::string damageId;

    void Draw(const engine::WorldProjection& view, engine::ShapeList& shapes) const override;
    float DepthBias() const override { return -0.3f; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::array<engine::Vector3, 4> trail_{};
    int trailCount_ = 0;
};

class EffectLook final : public engine::WorldDrawable {
public:
    std::string effectId;

    void Draw(const engine::WorldProjection& view, engine::ShapeList& shapes) const override;
    int Layer() const override { return OnFloor() ? 0 : 1; }
    float DepthBias() const override { return -0.4f; }
    bool OnFloor() const;
};

class SceneryLook final : public engine::WorldDrawable {
public:
    std::string pieceId;

    void Draw(const engine::WorldProjection& view, engine::ShapeList& shapes) const override;
    void LocalBounds(engine::Vector3& min, engine::Vector3& max) const override;
};

// Sky and ground under everything, in the colours of the environment's backdrop look.
class BattleBackdrop final : public engine::WorldDrawable {
public:
    void Draw(const engine::WorldProjection& view, engine::ShapeList& shapes) const override;
    int Layer() const override { return -1; }
};

}  // namespace vantorra::scenes
