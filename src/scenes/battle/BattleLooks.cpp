// Drawing the battle: figures, projectiles, effects, scenery and the backdrop.
#include "scenes/battle/BattleLooks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "battle/BaseCharacterEntity.h"
#include "battle/CharacterBuff.h"
#include "battle/CharacterEntity.h"
#include "battle/EnvironmentManager.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"
#include "player/PlayerItem.h"

namespace vantorra::scenes {

using engine::Color;
using engine::ShapeList;
using engine::Vector2;
using engine::Vector3;
using engine::WorldProjection;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Blends all four channels, alpha included, and leaves t unclamped: 0 gives a and 1 gives b.
// Callers must keep t within 0..1, or channels leave the range between the two colours.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
// Multiplies the alpha the colour already has instead of replacing it, so fades stack: 0.8 faded
// by 0.5 gives 0.4.
Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}
// Scales brightness only. A k above 1 lightens, which is why the channels are clamped: 0.9 shaded
// by 1.4 would be 1.26 and stops at 1. Alpha passes through unchanged.
Color Shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
            std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}
Color ToColor(const data::LookColor& c) {
    return {c[0], c[1], c[2], c[3]};
}
// The battle field's looks in the running game's database (plain defaults without one).
const data::FieldLooks& Field() {
    // Static because the function returns a reference: the defaults have to outlive the call when
    // there is no database.
    static const data::FieldLooks none;
    const data::GameDatabase* db = data::GameDatabase::Current();
    return db != nullptr ? db->fieldLooks : none;
}
// A projectile's or effect's picture, `seconds` into its loop, centred on `centre` and turned so
// that the way it points runs along `direction` (on screen, of length 1); `pixels` is screen
// pixels per world unit.
void AddFieldImage(ShapeList& shapes, const data::FieldImage& picture, float seconds,
                   Vector2 centre, Vector2 direction, float pixels, float alpha) {
    // Negative times count as zero, and the frame number wraps at the frame count: 1.3 s at 8 fps
    // is frame 10, which in a set of four is frame 2. The modulo needs at least one frame, so
    // callers ask Drawable() before coming here.
    const auto index = static_cast<std::size_t>(std::floor(std::max(0.0f, seconds) * picture.fps));
    const data::ImageRef& frame = picture.frames[index % picture.frames.size()];
    // picture.angle is the direction, in degrees, that the artwork itself points, so only the
    // difference is turned. Artwork pointing up (90) that flies straight up needs no turn at all.
    const float turn = std::atan2(direction.y, direction.x) - picture.angle * kPi / 180;
    const float c = std::cos(turn), s = std::sin(turn);
    // Half the drawn size in pixels. A frame 64 pixels wide at scale 0.02 and 50 pixels per unit
    // is 64 pixels wide on screen, so hw is 32.
    const float hw = static_cast<float>(frame.width) * picture.scale * pixels / 2;
    const float hh = static_cast<float>(frame.height) * picture.scale * pixels / 2;
    auto corner = [&](float x, float y) {
        return Vector2{centre.x + x * c - y * s, centre.y + x * s + y * c};
    };
    engine::WorldImage image;
    image.path = frame.path;
    image.origin = frame.origin;
    // Halos and missiles are painted smooth, not as pixel art.
    image.pixelArt = false;
    // The corners go top left, top right, bottom right, bottom left before turning, the same order
    // DrawSprite uses. Another order would mirror or twist the picture.
    shapes.Image(image, {corner(-hw, hh), corner(hw, hh), corner(hw, -hh), corner(-hw, -hh)},
                 {1, 1, 1, alpha});
}
// A fixed pseudo-random number in 0..1 for particle `i` of a named thing.
float Noise(std::size_t seed, int i) {
    // Depends on nothing but seed and index, so a particle keeps its place from frame to frame
    // without any stored state. Callers that need several unrelated values for one particle offset
    // the index (i, i + 100, i + 200). The result stays below 1, since the remainder is at most
    // 10006 of 10007.
    std::size_t h = seed ^ (static_cast<std::size_t>(i) * 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<float>(h % 10007) / 10007.0f;
}
float Bell(float t) {  // 0 at the ends, 1 in the middle
    // Without the clamp a t past 1 would make the sine negative and turn a swing or fade the wrong
    // way round.
    t = std::clamp(t, 0.0f, 1.0f);
    return std::sin(t * kPi);
}

// A 2D pen for one figure: figure units (x towards its facing, y up) around its feet.
struct Pen {
    Vector2 base;
    float scale;   // pixels per figure unit
    float facing;  // +1 or -1 on screen
    // Radians. A quarter turn lays the figure flat on its back.
    float tilt = 0;
    Vector2 shift;  // figure units, before the tilt
    // How far colours are pulled to white, 0 for none and 1 for fully white.
    float flash = 0;
    float alpha = 1;
    ShapeList* shapes;

    // Maps a figure point to the screen in a fixed order: shift, tilt around the feet, mirror by
    // facing, scale. With a tilt of a quarter turn, the head at (0, 1.7) lands at (-1.7, 0), which
    // at 50 pixels per unit is 85 pixels behind the feet.
    Vector2 At(float x, float y) const {
        x += shift.x;
        y += shift.y;
        const float c = std::cos(tilt), s = std::sin(tilt);
        // Tilting leans the top back, away from the facing.
        const float rx = x * c - y * s, ry = x * s + y * c;
        // The facing is applied after the tilt, so a figure looking left leans away from its own
        // front just as one looking right does.
        return {base.x + rx * facing * scale, base.y + ry * scale};
    }
    // Every colour drawn through the pen passes here, so a hit's flash and the fading of the dead
    // reach each part of the vector figure without the body code handling them.
    Color Paint(Color c) const { return WithAlpha(Mix(c, Color::White(), flash), alpha); }
    void Poly(std::initializer_list<Vector2> local, Color c) const {
        std::vector<Vector2> points;
        for (const Vector2 p : local) points.push_back(At(p.x, p.y));
        // Mirrored figures wind the other way; the painter wants one winding.
        if (facing < 0) std::reverse(points.begin(), points.end());
        shapes->Polygon(std::move(points), Paint(c));
    }
    // Only the b end gets a round cap, so pass the free end (hand, foot, blade tip) second. The
    // smallest width of 1 pixel and smallest radius of 0.5 match, so the cap never stands out from
    // a thin line.
    void Limb(Vector2 a, Vector2 b, float width, Color c) const {
        shapes->Line(At(a.x, a.y), At(b.x, b.y), std::max(1.0f, width * scale), Paint(c));
        shapes->Circle(At(b.x, b.y), std::max(0.5f, width * scale * 0.5f), Paint(c));
    }
    // The least radius keeps eyes visible on small figures: 0.035 at 20 pixels per unit would be
    // 0.7 pixels and is drawn at 0.8.
    void Dot(Vector2 at, float radius, Color c) const {
        shapes->Circle(At(at.x, at.y), std::max(0.8f, radius * scale), Paint(c));
    }
    // Only the centre follows the pen's tilt; the radii stay level with the screen. A body made of
    // ovals moves when it falls but does not turn.
    void Oval(Vector2 at, float rx, float ry, Color c) const {
        const Vector2 centre = At(at.x, at.y);
        shapes->Ellipse(centre, rx * scale, ry * scale, Paint(c), 16);
    }
};

// Works in figure units from the hand that Draw has placed. Swords, daggers and clubs follow the
// arm's angle, while the bow, staff and lute keep a fixed slant and only move with the hand. The
// shield is not drawn here: Draw puts it on the body before the sword arm.
void DrawWeapon(const Pen& pen, FigureWeapon weapon, Vector2 hand, float angle, Color trim,
                Color glow, float glowAmount) {
    const Vector2 along{std::cos(angle), std::sin(angle)};
    const Color steel{0.85f, 0.88f, 0.92f, 1};
    const Color wood{0.45f, 0.3f, 0.16f, 1};
    switch (weapon) {
        case FigureWeapon::Sword:
        case FigureWeapon::SwordAndShield:
            pen.Limb(hand, hand + along * 0.75f, 0.07f, steel);
            // The crossguard: {-along.y, along.x} is the blade's direction turned a quarter, so
            // the guard stays square to the blade at any arm angle, 0.12 to each side of the hand.
            pen.Limb(hand - Vector2{-along.y, along.x} * 0.12f,
                     hand + Vector2{-along.y, along.x} * 0.12f, 0.05f, trim);
            break;
        case FigureWeapon::Bow: {
            // Two limbs run from the tips at x = -0.1 to a grip 0.15 in front of the hand, and the
            // thin string joins the tips.
            const Vector2 up{0, 0.5f};
            pen.Limb(hand + up + Vector2{-0.1f, 0}, hand + Vector2{0.15f, 0}, 0.05f, wood);
            pen.Limb(hand + Vector2{0.15f, 0}, hand - up + Vector2{-0.1f, 0}, 0.05f, wood);
            pen.Limb(hand + up + Vector2{-0.1f, 0}, hand - up + Vector2{-0.1f, 0}, 0.015f,
                     Color(0.9f, 0.9f, 0.8f, 1));
            break;
        }
        case FigureWeapon::Staff:
            pen.Limb(hand - Vector2{0.05f, 0.7f}, hand + Vector2{0.05f, 0.75f}, 0.06f, wood);
            // The halo goes under the orb and appears only while casting, since ComputeFigureLook
            // sets glow for no other pose. The orb itself shows in every pose.
            if (glowAmount > 0)
                pen.Dot(hand + Vector2{0.05f, 0.85f}, 0.22f, WithAlpha(glow, 0.35f * glowAmount));
            pen.Dot(hand + Vector2{0.05f, 0.85f}, 0.11f, Mix(glow, Color::White(), 0.3f));
            break;
        case FigureWeapon::Lute:
            pen.Oval(hand + Vector2{-0.05f, -0.05f}, 0.18f, 0.13f, wood);
            pen.Limb(hand, hand + Vector2{0.35f, 0.25f}, 0.04f, Shade(wood, 0.7f));
            break;
        case FigureWeapon::Daggers:
            pen.Limb(hand, hand + along * 0.35f, 0.05f, steel);
            break;
        case FigureWeapon::Club:
            pen.Limb(hand, hand + along * 0.6f, 0.12f, wood);
            break;
        case FigureWeapon::Fists:
            pen.Dot(hand, 0.1f, trim);
            break;
    }
}

}  // namespace

// --- the look table -------------------------------------------------------------------------

FigureLook ComputeFigureLook(const FigureParams& p) {
    // Turns animator values into a pose without reading anything else, so equal parameters give
    // equal looks. The order of the tests is the priority: death beats hurt, then casting,
    // attacking, walking, and standing as the rest. One-shot poses run on normalizedTime; walking
    // and standing run on the clock.
    FigureLook look;
    const float t = p.normalizedTime;
    if (p.isDead || p.state == "Dead") {
        look.pose = FigurePose::Dead;
        // The fall takes the first third of the clip: at t = 0.1 the figure leans 27 degrees, from
        // t = 1/3 on it lies at 90. The fade runs over the whole clip and stops at an alpha of
        // 0.55, so the body stays visible.
        look.tilt = std::min(1.0f, t * 3) * (kPi / 2);
        look.alpha = 1 - 0.45f * std::min(1.0f, t);
        look.lunge = -0.3f * std::min(1.0f, t * 3);
        return look;
    }
    if (p.state == "Hurt") {
        look.pose = FigurePose::Hurt;
        look.flash = std::clamp(1 - t, 0.0f, 1.0f);
        // Bell is entered at its middle, so the knockback is strongest at once: -0.4 at t = 0,
        // easing to -0.1 at the end of the clip.
        look.lunge = -0.3f * Bell(t * 0.5f + 0.5f) - 0.1f;
        look.tilt = 0.2f * look.flash;
        look.armAngle = 0.6f;
        return look;
    }
    // A skill can play in the Attack state too, told apart by its action number. This has to be
    // tested before the plain Attack case below, which would otherwise show casts as weapon
    // swings.
    const bool casting =
        p.state == "Action" || (p.state == "Attack" && p.actionState >= kFirstCastActionState);
    if (casting) {
        look.pose = FigurePose::Cast;
        look.armAngle = 0.4f + 0.9f * Bell(t);
        look.glow = 0.4f + 0.6f * Bell(t);
        look.bob = 0.12f * Bell(t);
        return look;
    }
    // The arm rises from 0.2 to 2.4 radians by t = 0.4, comes down to -0.8 by t = 0.7 and stays
    // there. At t = 0.55 it is halfway through the strike, at 0.8.
    if (p.state == "Attack") {
        look.pose = FigurePose::Attack;
        // Wind up, strike down through the middle of the clip, recover.
        look.armAngle =
            t < 0.4f ? 0.2f + 2.2f * (t / 0.4f) : 2.4f - 3.2f * std::min(1.0f, (t - 0.4f) / 0.3f);
        // The step forward peaks at t = 0.5, during the strike. The wyrm's branch in Draw divides
        // lunge by this same 0.45, so change both together.
        look.lunge = 0.45f * Bell(t);
        return look;
    }
    // The speed test lets a figure walk while the animator is in some other state but the
    // character is already moving.
    if (p.state == "Move" || p.speed > 0.1f) {
        look.pose = FigurePose::Walk;
        // 9 radians a second makes a full pair of steps about 0.7 s long. The body is highest when
        // stride is 0 and the legs pass each other, and lowest at full stretch, so it bobs twice
        // per pair.
        const float phase = p.time * 9;
        look.stride = std::sin(phase);
        look.bob = 0.06f * std::abs(std::cos(phase));
        look.armAngle = -1.2f + 0.35f * std::sin(phase);
        return look;
    }
    look.pose = FigurePose::Idle;
    // The added 1 keeps the breathing between 0 and 0.07, so a standing figure never sinks below
    // the ground. One breath lasts about 2.4 s.
    look.bob = 0.035f * (1 + std::sin(p.time * 2.6f));
    look.armAngle = -1.0f + 0.05f * std::sin(p.time * 2.6f);
    return look;
}

// Lays a short recoil over whatever pose is playing, so a character struck in the middle of its
// own attack still shows the hit. The dead, a negative time and a reaction that has run out return
// the look unchanged.
FigureLook WithHitReaction(FigureLook look, float seconds) {
    if (look.pose == FigurePose::Dead || seconds < 0 || seconds >= kHitReactionSeconds)
        return look;
    const float t = seconds / kHitReactionSeconds;
    // Takes the stronger flash, so a Hurt clip already flashing is not dimmed. The step back below
    // uses min for the same reason: a blow turns a forward lunge into a recoil that is deepest, at
    // -0.4, a quarter of the way through.
    look.flash = std::max(look.flash, 1 - t);
    // Out fast and back by the end, in figure units (a figure is about 2 tall).
    look.lunge = std::min(look.lunge, -0.4f * std::sin(kPi * std::sqrt(t)));
    return look;
}

// The one place that ties the animator's parameter names to FigureParams; ComputeFigureLook needs
// no animator at all. `time` is the caller's clock in seconds, used for the looping motions.
FigureParams ReadFigureParams(const engine::Animator& animator, float time) {
    FigureParams p;
    p.state = animator.CurrentStateName();
    p.normalizedTime = animator.CurrentNormalizedTime();
    p.isDead = animator.GetBool(battle::CharacterEntity::ANIM_KEY_IS_DEAD);
    p.speed = animator.GetFloat(battle::CharacterEntity::ANIM_KEY_SPEED);
    p.actionState = animator.GetInteger(battle::CharacterEntity::ANIM_KEY_ACTION_STATE);
    p.doAction = animator.GetBool(battle::CharacterEntity::ANIM_KEY_DO_ACTION);
    p.time = time;
    return p;
}

// --- characters -----------------------------------------------------------------------------

engine::Animator* CharacterFigure::FindAnimator() const {
    // The animator may sit on a child object such as the model, so children are searched too. It
    // can be null, and both callers handle that by falling back to the clock.
    return Owner()->GetComponentInChildren<engine::Animator>();
}

// The look for this moment: the animator's pose, or standing when there is no animator, with the
// last hit laid over it. It is worked out again at each call, so nothing has to be kept in step
// between drawing and logic.
FigureLook CharacterFigure::CurrentLook() const {
    const engine::Animator* animator = FindAnimator();
    // Kept as a double until the hit's time is subtracted. In a long session a float clock would
    // lose the precision that the short reaction depends on.
    const double now = GetWorld().Time().time;
    const auto time = static_cast<float>(now);
    const FigureLook look = animator == nullptr
                                ? ComputeFigureLook({"Idle", 0, false, 0, 0, false, time})
                                : ComputeFigureLook(ReadFigureParams(*animator, time));
    // A negative hitAt_ means the figure has not been struck yet.
    return hitAt_ < 0 ? look : WithHitReaction(look, static_cast<float>(now - hitAt_));
}

// Caches the component lookup, because Struck asks for it at every hit in the battle. The owner's
// components version tells when components have changed and the cached entity may be the wrong
// one; a null result is looked up again each time.
const battle::BaseCharacterEntity* CharacterFigure::Entity() {
    const uint64_t version = Owner()->ComponentsVersion();
    const battle::BaseCharacterEntity* entity = entity_.Get();
    if (entity == nullptr || version != entityComponentsVersion_) {
        entity_ = Owner()->GetComponent<battle::BaseCharacterEntity>();
        entityComponentsVersion_ = version;
        entity = entity_.Get();
    }
    return entity;
}

// Listens for battle events only while enabled. OnDisable has to undo this, since the event list
// is given a pointer to this component.
void CharacterFigure::OnEnable() {
    battle::BattleEvents::Add(this);
}

void CharacterFigure::OnDisable() {
    battle::BattleEvents::Remove(this);
}

// Told before the hp falls, so a killing blow reads as a hit on a figure that then lies down
// (a dead figure's look takes no flash).
void CharacterFigure::Struck(const battle::BaseCharacterEntity& character) {
    // Events arrive for every character in the battle, so the address picks out this figure's own.
    // With no entity on the owner nothing matches. A second hit simply restarts the reaction.
    if (&character == Entity()) hitAt_ = GetWorld().Time().time;
}

// The number and both flags are ignored: any reported hit on the target makes it flinch.
void CharacterFigure::OnHit(const battle::CharacterEntity*, const battle::BaseCharacterEntity& target,
                            int, bool, bool) {
    Struck(target);
}

void CharacterFigure::OnBuffTick(const battle::CharacterBuff& buff, int amount) {
    // Only a tick with a negative amount counts as a blow; healing and zero ticks leave the figure
    // still.
    if (const battle::BaseCharacterEntity* receiver = buff.Receiver(); receiver && amount < 0)
        Struck(*receiver);
}

namespace {
const data::FigureSpec kPlainFigure;
}  // namespace

// Null without a database, or when the lookup for modelId finds nothing. Callers then use
// kPlainFigure.
const data::ModelLook* CharacterFigure::Look() const {
    const data::GameDatabase* db = data::GameDatabase::Current();
    return db != nullptr ? db->looks.Model(modelId) : nullptr;
}

// Null means the figure is drawn as vectors only. The pointer leads into the database's own look
// and is not owned here.
const data::SpriteSet* CharacterFigure::Sprite() const {
    const data::ModelLook* look = Look();
    return look != nullptr && look->hasSprite ? &look->sprite : nullptr;
}

// Tries the hero's icon colour first, then the model's figure colour, then the plain default. An
// icon colour that does not parse as hex falls through to the model's instead of giving black.
Color CharacterFigure::MainColor() const {
    if (const auto* entity = Owner()->GetComponent<battle::BaseCharacterEntity>()) {
        if (entity->Item() != nullptr) {
            if (const data::CharacterItem* hero = entity->Item()->CharacterData()) {
                Color c;
                if (Color::FromHex(hero->icon.color.c_str(), c)) return c;
            }
        }
    }
    const data::ModelLook* look = Look();
    return ToColor(look != nullptr ? look->figure.color : kPlainFigure.color);
}

// There is no default label, so a compiler can warn when a pose is added without a sprite state.
// The return after the switch covers a value outside the enum.
data::SpriteState SpriteStateOf(FigurePose pose) {
    switch (pose) {
        case FigurePose::Idle:
            return data::SpriteState::Idle;
        case FigurePose::Walk:
            return data::SpriteState::Move;
        case FigurePose::Attack:
            return data::SpriteState::Attack;
        case FigurePose::Cast:
            return data::SpriteState::Cast;
        case FigurePose::Hurt:
            return data::SpriteState::Hurt;
        case FigurePose::Dead:
            return data::SpriteState::Dead;
    }
    return data::SpriteState::Idle;
}

// At 8 fps, 0.7 s is frame 5; with four frames a loop shows frame 1, while a one-shot holds its
// last, frame 3. An animation without frames gives null. The pointer is good only as long as the
// animation it came from.
const data::ImageRef* FrameAt(const data::SpriteAnimation& animation, float seconds) {
    if (animation.frames.empty()) return nullptr;
    const auto count = static_cast<long long>(animation.frames.size());
    long long index = static_cast<long long>(std::floor(std::max(0.0f, seconds) * animation.fps));
    index = animation.loop ? index % count : std::min(index, count - 1);
    return &animation.frames[static_cast<std::size_t>(index)];
}

namespace {
// The state's own frames, else the nearest kind that has some (a cast without cast frames
// attacks; everything else stands), with whether it fell back.
const data::SpriteAnimation& AnimationFor(const data::SpriteSet& sprite, data::SpriteState state,
                                          bool& fellBack) {
    // fellBack is set on every path, so callers may read it whatever came in. The last resort,
    // Idle, can itself be empty; FrameAt then returns null and no sprite is drawn.
    fellBack = false;
    if (!sprite.State(state).frames.empty()) return sprite.State(state);
    fellBack = true;
    if (state == data::SpriteState::Cast &&
        !sprite.State(data::SpriteState::Attack).frames.empty())
        return sprite.State(data::SpriteState::Attack);
    return sprite.State(data::SpriteState::Idle);
}
}  // namespace

// Goes from the pose to a sprite state, from there to an animation that has frames, and then to
// the frame for the time. Null means no sprite set or no usable frame.
const data::ImageRef* CharacterFigure::CurrentFrame() const {
    const data::SpriteSet* sprite = Sprite();
    if (sprite == nullptr) return nullptr;
    const FigureLook look = CurrentLook();
    const engine::Animator* animator = FindAnimator();
    bool fellBack = false;
    const data::SpriteAnimation& animation =
        AnimationFor(*sprite, SpriteStateOf(look.pose), fellBack);
    // Looping states run on the clock so neighbours do not move in step; the others from the
    // start of their state.
    const float seconds = animation.loop || animator == nullptr
                              ? static_cast<float>(GetWorld().Time().time)
                              : animator->CurrentStateInfo().time;
    return FrameAt(animation, seconds);
}

// The box is in the figure's own units around its feet. A sprite set is measured by its first Idle
// frame, so a set must have at least one; other figures get a fixed box for their kind of body.
void CharacterFigure::LocalBounds(Vector3& min, Vector3& max) const {
    if (const data::SpriteSet* sprite = Sprite()) {
        const data::ImageRef& frame = sprite->State(data::SpriteState::Idle).frames.front();
        const float s = sprite->scale;
        const float left = -sprite->anchorX * s, right = (frame.width - sprite->anchorX) * s;
        // The wider side counts for both, so the box fits whichever way the figure faces. A frame
        // 100 pixels wide, anchored at 30 with scale 0.02, reaches 0.6 back and 1.4 forward, so
        // the box is 1.4 to each side.
        const float reach = std::max(std::abs(left), std::abs(right));
        // The bottom drops below 0 when the frame has pixels under the anchor; the top is at least
        // 0.1, so the box always has some height.
        min = {-reach, std::min(0.0f, (sprite->anchorY - frame.height) * s), -0.5f};
        max = {reach, std::max(0.1f, sprite->anchorY * s), 0.5f};
        return;
    }
    // Standing, with room for the weapon; a pose that reaches further is cut at a widget's edge.
    const data::ModelLook* look = Look();
    switch (look != nullptr ? look->figure.body : kPlainFigure.body) {
        case FigureBody::Slime:
            min = {-0.8f, 0, -0.5f}, max = {0.8f, 1.1f, 0.5f};
            return;
        case FigureBody::Flyer:
            min = {-1.0f, 0, -0.5f}, max = {1.0f, 1.9f, 0.5f};
            return;
        case FigureBody::Wyrm:
            min = {-1.75f, 0, -0.7f}, max = {1.75f, 2.7f, 0.7f};
            return;
        case FigureBody::Large:
            min = {-1.3f, 0, -0.7f}, max = {1.3f, 3.1f, 0.7f};
            return;
        case FigureBody::Small:
            min = {-0.75f, 0, -0.4f}, max = {0.75f, 1.85f, 0.4f};
            return;
        case FigureBody::Humanoid:
            break;
    }
    min = {-0.9f, 0, -0.5f};
    max = {0.9f, 2.3f, 0.5f};
}

namespace {
// Marks on the ground: the shadow, and the rings of a character that may be tapped or whose turn
// it is; `scale` is pixels per figure unit at the feet.
void DrawGroundMarks(ShapeList& shapes, Vector2 base, float scale, float alpha,
                     const battle::CharacterEntity* entity, float time) {
    shapes.Ellipse(base, 0.6f * scale, 0.16f * scale, {0, 0, 0, 0.28f * alpha}, 16);
    // Everyone gets a shadow, but the rings need a living battle character; a figure shown without
    // a CharacterEntity stops here.
    if (entity == nullptr || !entity->IsAlive()) return;
    if (entity->selectable) {
        const float pulse = 0.5f + 0.5f * std::sin(time * 6);
        shapes.Ellipse(base, 0.85f * scale, 0.26f * scale,
                       {1, 0.85f, 0.25f, 0.25f + 0.25f * pulse}, 20);
    }
    if (entity->IsActiveCharacter()) {
        // A bright ring round the feet of whoever acts, breathing so the eye finds it.
        const float pulse = 0.5f + 0.5f * std::sin(time * 5);
        // ry is 0.3 of rx, so the ring keeps the same flat shape while it grows and shrinks
        // between 0.8 and 0.86 units.
        const float rx = (0.8f + 0.06f * pulse) * scale, ry = rx * 0.3f;
        shapes.Ellipse(base, rx, ry, {0.55f, 0.95f, 1, 0.22f}, 24);
        constexpr int kSegments = 28;
        // The bright rim over the pale filling is a closed chain of short lines: each segment ends
        // at the angle where the next begins, and the last ends a full turn on, at the first one's
        // start.
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
            shapes.Line({base.x + std::cos(a0) * rx, base.y + std::sin(a0) * ry},
                        {base.x + std::cos(a1) * rx, base.y + std::sin(a1) * ry},
                        std::max(2.0f, 0.07f * scale), {0.7f, 0.97f, 1, 0.75f + 0.25f * pulse});
        }
    }
}

// A burst where the blow lands, while the flash of a hit lasts.
void DrawHitBurst(ShapeList& shapes, Vector2 at, float scale, float flash) {
    // Shows only the first part of the flash. The burst grows as the flash fades, from 0.35 units
    // at full flash to about 0.63 when it is cut off at 0.3.
    if (flash <= 0.3f) return;
    const float r = (0.35f + 0.4f * (1 - flash)) * scale;
    // Eight spokes 45 degrees apart, turned by 0.3 radians so none lies level or upright. They
    // start at the edge of the bright disc drawn last, which has the same 0.3 of the radius.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4 + 0.3f;
        shapes.Line({at.x + std::cos(a) * r * 0.3f, at.y + std::sin(a) * r * 0.3f},
                    {at.x + std::cos(a) * r, at.y + std::sin(a) * r},
                    std::max(1.5f, 0.06f * scale), {1, 0.95f, 0.6f, flash});
    }
    shapes.Circle(at, r * 0.3f, {1, 1, 0.85f, flash * 0.8f});
}
}  // namespace

// Adds one image shape for the current frame, or nothing when no frame can be found. It must stay
// the first thing drawn after Draw notes its shape index, because that index is later taken as the
// image's.
void CharacterFigure::DrawSprite(const data::SpriteSet& sprite, const WorldProjection& view,
                                 ShapeList& shapes) const {
    const engine::GameObject* root = Owner();
    const Vector3 feet = root->Position();
    const float scale = view.Scale(feet) * std::max(0.2f, root->LossyScale().y);
    const Vector2 base = view.ToScreen(feet);
    // A point one unit ahead is projected, and the side of the feet it falls on decides the
    // facing. The same character therefore turns correctly for any camera.
    const float dx = view.ToScreen(feet + root->Forward()).x - base.x;
    const FigureLook look = CurrentLook();
    const auto* entity = root->GetComponent<battle::CharacterEntity>();
    const data::ImageRef* frame = CurrentFrame();
    if (frame == nullptr) return;

    bool fellBack = false;
    // Called for fellBack alone; the frame was already chosen by CurrentFrame through the same
    // rule.
    AnimationFor(sprite, SpriteStateOf(look.pose), fellBack);
    // The frames carry the pose; only a death without frames of its own lies the figure down,
    // and the step towards the target still shows.
    const bool lieDown = look.pose == FigurePose::Dead && fellBack;
    // This pen only places the four corners, so its flash and alpha stay neutral; the image gets
    // its alpha below and its flash in Draw.
    Pen pen{base,    scale, dx < 0 ? -1.0f : 1.0f, lieDown ? look.tilt : 0.0f, {look.lunge, 0},
            0,       1,     &shapes};
    // Image pixels to figure units: x towards the way the image faces, y up from the anchor.
    const float s = sprite.scale;
    // The anchor pixel lands on the feet. With the anchor at x 32, scale 0.05 and facing 1, pixel
    // column 48 is 0.8 units in front; a facing of -1 puts it 0.8 behind, so artwork drawn looking
    // left still faces its target.
    auto corner = [&](float ix, float iy) {
        return pen.At((ix - sprite.anchorX) * s * sprite.facing, (sprite.anchorY - iy) * s);
    };
    const auto w = static_cast<float>(frame->width), h = static_cast<float>(frame->height);
    engine::WorldImage image;
    image.path = frame->path;
    image.origin = frame->origin;
    if (sprite.HasTeamColour()) {
        const data::GameDatabase* db = data::GameDatabase::Current();
        // A figure with no battle character counts as one of the party and takes the party's
        // colour.
        const bool party = entity == nullptr || entity->IsPlayerCharacter();
        image.recolour = {sprite.teamHueMin, sprite.teamHueMax, sprite.teamMinSaturation,
                          db == nullptr ? Color::White()
                                        : ToColor(party ? db->looks.partyColor : db->looks.foeColor)};
    }
    shapes.Image(image, {corner(0, 0), corner(w, 0), corner(w, h), corner(0, h)},
                 {1, 1, 1, look.alpha});
}

// Draws in layers: ground marks, the sprite frame if there is one, the vector body, a casting
// glow, then the flash and burst of a hit. The vector body is always added; with a sprite it
// becomes the image's fallback. Body code works in figure units through the pen, which handles
// facing, tilt and fading.
void CharacterFigure::Draw(const WorldProjection& view, ShapeList& shapes) const {
    const engine::GameObject* root = Owner();
    const Vector3 feet = root->Position();
    if (!view.InFront(feet)) return;
    const FigureLook look = CurrentLook();
    const float scale = view.Scale(feet) * std::max(0.2f, root->LossyScale().y);
    // Below one pixel per unit the figure would be a speck, so nothing is added, not even the
    // shadow.
    if (scale < 1) return;
    const Vector2 base = view.ToScreen(feet);
    const float dx = view.ToScreen(feet + root->Forward()).x - base.x;
    const data::ModelLook* modelLook = Look();
    const data::FigureSpec& spec = modelLook != nullptr ? modelLook->figure : kPlainFigure;
    const FigureBody body = spec.body;
    const FigureWeapon weapon = spec.weapon;
    const Color glow = ToColor(spec.glow);
    // Very dark heroes are lifted a little, so they read against the ground.
    Color main = MainColor();
    // Weighs the channels by how bright they look. A grey of 0.2 is under the limit and is lifted
    // to 0.4; the dark and trim shades below are then taken from the lifted colour.
    if (0.3f * main.r + 0.59f * main.g + 0.11f * main.b < 0.3f)
        main = Mix(main, Color::White(), 0.25f);
    const Color dark = Shade(main, 0.5f);
    const Color trim = Mix(main, Color::White(), 0.45f);
    const Color ink{0.12f, 0.1f, 0.14f, 1};
    const auto* entity = root->GetComponent<battle::CharacterEntity>();

    // Drives the ring pulse and the bodies' flapping, swaying and squashing. The pose comes from
    // CurrentLook, which reads the other clock, `time`.
    const float time = static_cast<float>(GetWorld().Time().unscaledTime);
    // Applies to the vector body and the ground marks. DrawSprite does not use it, as a sprite set
    // carries its own scale.
    const float size = body == FigureBody::Large || body == FigureBody::Wyrm ? 1.4f
                       : body == FigureBody::Small                           ? 0.8f
                                                                             : 1.0f;
    DrawGroundMarks(shapes, base, scale * size, look.alpha, entity, time);
    // A sprite set draws its frame; the figure below stands in should the frame fail to load.
    const std::size_t spriteShape = shapes.Size();
    const data::SpriteSet* sprite = Sprite();
    if (sprite != nullptr) DrawSprite(*sprite, view, shapes);

    Pen pen{base,
            scale * size,
            dx < 0 ? -1.0f : 1.0f,
            look.tilt,
            {look.lunge, look.bob},
            look.flash,
            look.alpha,
            &shapes};
    const float legSwing = 0.28f * look.stride;

    switch (body) {
        case FigureBody::Slime: {
            // Width is multiplied and height divided by the same factor, so the slime seems to
            // keep its volume: at the peak it is 0.672 by 0.375 before the bob. The position in
            // the phase keeps slimes that stand apart from pulsing together.
            const float squash = 1 + 0.12f * std::sin(time * 4 + feet.x);
            pen.Oval({0, 0.42f}, 0.6f * squash, 0.42f / squash + look.bob, main);
            pen.Oval({0.1f, 0.62f}, 0.22f, 0.12f, WithAlpha(Color::White(), 0.35f));
            pen.Dot({0.22f, 0.5f}, 0.07f, ink);
            pen.Dot({0.42f, 0.5f}, 0.06f, ink);
            break;
        }
        case FigureBody::Flyer: {
            // Only the wing tips take the flap, so the roots stay fixed to the body. The depth
            // position shifts the beat between flyers.
            const float flap = std::sin(time * 14 + feet.z) * 0.5f;
            // Hovering while alive; a dead one lies on the ground.
            if (look.pose != FigurePose::Dead) pen.shift.y += 1.1f + 0.1f * std::sin(time * 3);
            pen.Poly({{0, 0.1f}, {-0.9f, 0.35f + flap}, {-0.55f, -0.05f}}, dark);
            pen.Poly({{0, 0.1f}, {0.8f, 0.4f + flap}, {0.5f, -0.05f}}, dark);
            pen.Oval({0, 0}, 0.28f, 0.24f, main);
            pen.Dot({0.18f, 0.05f}, 0.05f, {1, 0.9f, 0.3f, 1});
            break;
        }
        case FigureBody::Wyrm: {
            const float sway = std::sin(time * 2) * 0.08f;
            pen.Limb({-0.2f, 0.5f}, {-1.1f, 0.25f + sway}, 0.18f, dark);
            pen.Poly({{-0.3f, 1.1f}, {-0.9f, 1.8f + sway}, {0.1f, 1.2f}}, dark);
            pen.Oval({-0.1f, 0.65f}, 0.65f, 0.42f, main);
            pen.Limb({0.3f, 0.9f}, {0.7f + look.lunge * 0.5f, 1.5f}, 0.22f, main);
            pen.Oval({0.85f, 1.55f}, 0.3f, 0.2f, main);
            pen.Dot({0.95f, 1.62f}, 0.05f, {1, 0.85f, 0.2f, 1});
            pen.Limb({0.25f, 0.3f}, {0.3f + legSwing, 0}, 0.14f, dark);
            pen.Limb({-0.4f, 0.3f}, {-0.4f - legSwing, 0}, 0.14f, dark);
            if (look.pose == FigurePose::Attack)
                pen.Oval({1.35f, 1.5f}, 0.35f * Bell(look.lunge / 0.45f), 0.15f,
                         {1, 0.6f, 0.2f, 0.8f});
            break;
        }
        case FigureBody::Humanoid:
        case FigureBody::Small:
        case FigureBody::Large: {
            // Widens the torso and thickens the limbs without changing heights, so a large figure
            // is stocky on top of its overall 1.4 scale.
            const float wide = body == FigureBody::Large ? 1.35f : 1.0f;
            const Color skin = body == FigureBody::Small   ? Color(0.55f, 0.75f, 0.35f, 1)
                               : body == FigureBody::Large ? Shade(main, 0.8f)
                                                           : Color(0.96f, 0.8f, 0.66f, 1);
            // Back arm and leg first, darker.
            pen.Limb({-0.08f, 0.85f},
                     {-0.12f - legSwing, 0.02f + std::max(0.0f, -look.stride) * 0.1f}, 0.15f * wide,
                     dark);
            pen.Limb({-0.05f, 1.38f}, {-0.25f, 0.95f + 0.1f * look.glow}, 0.11f * wide,
                     Shade(main, 0.7f));
            pen.Limb({0.08f, 0.85f}, {0.12f + legSwing, 0.02f + std::max(0.0f, look.stride) * 0.1f},
                     0.16f * wide, Shade(dark, 1.2f));
            pen.Poly({{-0.27f * wide, 0.78f},
                      {0.27f * wide, 0.78f},
                      {0.33f * wide, 1.45f},
                      {-0.33f * wide, 1.45f}},
                     main);
            pen.Poly({{-0.28f * wide, 0.78f},
                      {0.28f * wide, 0.78f},
                      {0.28f * wide, 0.88f},
                      {-0.28f * wide, 0.88f}},
                     dark);
            pen.Dot({0.02f, 1.7f}, 0.22f * (body == FigureBody::Small ? 1.15f : 1.0f), skin);
            // Hair or helmet in the trim colour, and an eye to show the facing.
            pen.Poly(
                {{-0.22f, 1.72f}, {0.22f, 1.72f}, {0.16f, 1.9f}, {0.02f, 1.95f}, {-0.15f, 1.9f}},
                weapon == FigureWeapon::SwordAndShield ? trim : dark);
            pen.Dot({0.13f, 1.7f}, 0.035f, ink);
            // The shield goes on before the sword arm, so the arm and blade pass in front of it.
            if (weapon == FigureWeapon::SwordAndShield) {
                pen.Dot({0.22f, 1.08f}, 0.27f, dark);
                pen.Dot({0.22f, 1.08f}, 0.2f, trim);
            }
            const Vector2 shoulder{0.05f, 1.38f};
            // The arm angle is 0 straight ahead, positive upwards. The standing angle of -1.0 puts
            // the hand near (0.31, 0.98), low and in front of the body.
            const Vector2 hand =
                shoulder + Vector2{std::cos(look.armAngle), std::sin(look.armAngle)} * 0.48f;
            pen.Limb(shoulder, hand, 0.11f * wide, Shade(main, 0.9f));
            DrawWeapon(pen, weapon, hand, look.armAngle, trim, glow, look.glow);
            break;
        }
    }

    if (look.glow > 0) {
        const Vector2 at = pen.At(0, 1.1f);
        shapes.Circle(at, 0.9f * scale * size, WithAlpha(glow, 0.12f * look.glow));
    }
    // Closes the range of shapes that stand in for the sprite. Everything after this call, the
    // white flash and the burst, is drawn in its own right, so the order matters.
    if (sprite != nullptr && shapes.Size() > spriteShape) {
        shapes.EndImageFallback(spriteShape);
        // A hit's flash on a sprite: the same frame again with every pixel turned white at its
        // own brightness, fading over the first (the vector figure flashes through its pen).
        const engine::WorldShape& frame = shapes.Shapes()[spriteShape];
        // When DrawSprite found no frame, the shape at this index is the first vector shape and
        // not an image, so the kind is checked. The dead do not flash.
        if (frame.kind == engine::WorldShape::Kind::Image && look.flash > 0.05f &&
            look.pose != FigurePose::Dead) {
            engine::WorldImage flash = frame.image;
            flash.recolour = {0, 360, 0, Color::White()};
            flash.fallbackShapes = 0;
            shapes.Image(std::move(flash), frame.points,
                         {1, 1, 1, 0.85f * look.flash * look.alpha});
        }
    }
    // Only the Hurt pose bursts; the flash that WithHitReaction lays over another pose does not.
    // Going through the pen keeps the burst on the body through recoil, tilt and a flyer's hover.
    if (look.pose == FigurePose::Hurt) DrawHitBurst(shapes, pen.At(0.1f, 1.2f), scale, look.flash);
}

// --- projectiles ----------------------------------------------------------------------------

void ProjectileLook::Start() {
    // Filling the trail with the starting point keeps unused entries from pointing back to the
    // world's origin.
    trail_.fill(Owner()->Position());
    trailCount_ = 1;
}

void ProjectileLook::LateUpdate() {
    // Moves entries from the back, as going forwards would copy the newest over all the others.
    // Index 0 is the newest, and one entry is added per frame, so the trail covers a number of
    // frames and not a fixed time.
    for (std::size_t i = trail_.size() - 1; i > 0; --i) trail_[i] = trail_[i - 1];
    trail_[0] = Owner()->Position();
    trailCount_ = std::min<int>(trailCount_ + 1, static_cast<int>(trail_.size()));
}

void ProjectileLook::Draw(const WorldProjection& view, ShapeList& shapes) const {
    const Vector3 at = Owner()->Position();
    if (!view.InFront(at)) return;
    const float scale = view.Scale(at);
    const Vector2 head = view.ToScreen(at);
    Vector2 tail =
        trailCount_ > 1 ? view.ToScreen(trail_[static_cast<std::size_t>(trailCount_ - 1)]) : head;
    Vector2 dir = head - tail;
    float length = dir.Length();
    // A projectile that has not moved on screen, or flies straight at the camera, has no direction
    // to normalise. It points right, and the length of 1 also keeps the arrow's streak below from
    // being drawn.
    if (length < 1e-3f) {
        dir = {1, 0};
        length = 1;
    }
    dir = dir / length;
    const data::ProjectileSpec& spec = Field().Projectile(damageId);
    const Color color = ToColor(spec.color);
    const Vector2 side{-dir.y, dir.x};
    // A picture, when the look has one, turned along the flight; the vector look stands in for it.
    const std::size_t picture = shapes.Size();
    if (spec.image.Drawable()) {
        AddFieldImage(shapes, spec.image, static_cast<float>(GetWorld().Time().time), head, dir,
                      scale, 1);
    }
    if (spec.shape == data::ProjectileShape::Arrow) {
        const Vector2 back = head - dir * (spec.length * scale);
        shapes.Line(back, head, std::max(1.5f, 0.05f * scale), color);
        shapes.Polygon(
            {head + dir * 0.15f * scale, head - dir * 0.05f * scale + side * 0.08f * scale,
             head - dir * 0.05f * scale - side * 0.08f * scale},
            ToColor(spec.tipColor));
        if (length > 2)
            shapes.Line(tail, back, std::max(1.0f, 0.03f * scale),
                        WithAlpha(Color::White(), 0.35f));
    } else {
        // An orb: a glowing head and a fading trail of blobs.
        const float size = spec.size * scale;
        // Runs from the oldest point to the newest, so the larger and brighter blobs lie on top.
        // Index 0 is left out because the head is drawn there. With a trail of eight entries, the
        // one at index 6 has a quarter of the full size and strength.
        for (int i = trailCount_ - 1; i >= 1; --i) {
            const float k = 1 - static_cast<float>(i) / static_cast<float>(trail_.size());
            shapes.Circle(view.ToScreen(trail_[static_cast<std::size_t>(i)]), 0.25f * k * size,
                          WithAlpha(color, 0.35f * k));
        }
        shapes.Circle(head, 0.45f * size, WithAlpha(color, 0.3f));
        shapes.Circle(head, 0.26f * size, color);
        shapes.Circle(head, 0.12f * size, Mix(color, Color::White(), 0.7f));
    }
    // The same test as above: without an image there is nothing at that index for the shapes to
    // stand in for.
    if (spec.image.Drawable()) shapes.EndImageFallback(picture);
}

// --- effects --------------------------------------------------------------------------------

bool EffectLook::OnFloor() const {
    const auto* character = Owner()->GetComponentInParent<battle::BaseCharacterEntity>();
    // Must hang directly under the character's floor container. When that container is the
    // character's own object, body effects would have the same parent, so such a case counts as
    // not on the floor.
    return character != nullptr && Owner()->Parent() == character->FloorEffectContainer() &&
           character->FloorEffectContainer() != character->Owner();
}

// Draws one of two forms. A floor effect is flat rings with circling sparks and ends there,
// without its picture; any other effect is a picture or, in its place, a glow with moving
// particles.
void EffectLook::Draw(const WorldProjection& view, ShapeList& shapes) const {
    const Vector3 at = Owner()->Position();
    if (!view.InFront(at)) return;
    const auto* particles = Owner()->GetComponent<engine::ParticleEffect>();
    const float t =
        particles != nullptr ? particles->Time() : static_cast<float>(GetWorld().Time().time);
    // An effect that has stopped emitting is dimmed to 0.45, so it is seen to die away instead of
    // staying at full strength.
    const float strength = particles == nullptr || particles->IsEmitting() ? 1.0f : 0.45f;
    const data::EffectSpec& spec = Field().Effect(effectId);
    const float scale = view.Scale(at) * spec.size;
    const Vector2 centre = view.ToScreen(at);
    const Color color = ToColor(spec.color);
    // Comes from the id, so every effect with the same id scatters its particles in the same
    // pattern.
    const std::size_t seed = std::hash<std::string>{}(effectId);
    if (OnFloor()) {
        const float pulse = 0.5f + 0.5f * std::sin(t * 5);
        shapes.Ellipse(centre, 1.0f * scale, 0.3f * scale,
                       WithAlpha(color, (0.18f + 0.12f * pulse) * strength), 24);
        shapes.Ellipse(centre, 0.65f * scale, 0.19f * scale, WithAlpha(color, 0.25f * strength),
                       20);
        for (int i = 0; i < 6; ++i) {
            // Six sparks 60 degrees apart, going round in about 4.2 s on an ellipse that lies as
            // flat as the rings.
            const float a = t * 1.5f + static_cast<float>(i) * kPi / 3;
            shapes.Circle(
                {centre.x + std::cos(a) * 0.85f * scale, centre.y + std::sin(a) * 0.25f * scale},
                0.06f * scale, WithAlpha(Mix(color, Color::White(), 0.5f), 0.8f * strength));
        }
        return;
    }
    // On the body: its picture, or else a soft glow and particles rising from around it.
    const std::size_t picture = shapes.Size();
    // (On the clock: the particle time starts over with every short loop of the effect.)
    if (spec.image.Drawable()) {
        AddFieldImage(shapes, spec.image, static_cast<float>(GetWorld().Time().time), centre,
                      {1, 0}, scale, strength);
    }
    const bool falling = spec.motion == data::EffectMotion::Fall;
    shapes.Circle(centre, 0.75f * scale, WithAlpha(color, 0.14f * strength));
    constexpr int kParticles = 10;
    for (int i = 0; i < kParticles; ++i) {
        // Each particle runs through 0..1 in about 1.1 s from its own starting offset. Bell makes
        // it fully faded at both ends, which hides the jump when it starts over.
        const float phase = std::fmod(t * 0.9f + Noise(seed, i), 1.0f);
        const float x = (Noise(seed, i + 100) - 0.5f) * 1.2f;
        // Falling particles drop from 1.3 to -0.9 units around the centre; rising ones climb from
        // -0.8 to 1.0.
        const float y = falling ? 1.3f - phase * 2.2f : -0.8f + phase * 1.8f;
        const float fade = Bell(phase) * strength;
        const Vector2 p{centre.x + x * scale, centre.y + y * scale};
        if (falling)
            shapes.Line(p, {p.x - 0.05f * scale, p.y - 0.25f * scale},
                        std::max(1.0f, 0.04f * scale), WithAlpha(color, fade));
        else
            shapes.Circle(p, (0.05f + 0.05f * Noise(seed, i + 200)) * scale,
                          WithAlpha(Mix(color, Color::White(), 0.3f), fade));
    }
    if (spec.image.Drawable()) shapes.EndImageFallback(picture);
}

// --- scenery --------------------------------------------------------------------------------

void SceneryLook::LocalBounds(Vector3& min, Vector3& max) const {
    // Covers the span that Draw fills along local x: the third copy stands at 9.3 at the furthest.
    // Widen this if the spacing there grows.
    min = {0, 0, -1};
    max = {10, 4, 1};
}

void SceneryLook::Draw(const WorldProjection& view, ShapeList& shapes) const {
    const engine::GameObject* root = Owner();
    if (!view.InFront(root->Position())) return;
    const std::size_t seed = std::hash<std::string>{}(pieceId);
    auto at = [&](float x, float y, float z = 0) {
        return view.ToScreen(root->TransformPoint({x, y, z}));
    };
    // One scale, taken at the middle of the piece, serves all three copies, so those at the ends
    // are not sized by their own distance.
    const float scale = view.Scale(root->TransformPoint({5, 0, 0}));
    const float time = static_cast<float>(GetWorld().Time().time);
    const data::ScenerySpec& spec = Field().Scenery(pieceId);
    const Color color = ToColor(spec.color), accent = ToColor(spec.accent);
    for (int i = 0; i < 3; ++i) {
        // Copy i stands at 1.5 + 3.3 * i plus up to 1.2, so the last is between 8.1 and 9.3, and
        // sizes vary from 0.8 to 1.2. Both come from the id, so a piece looks the same in every
        // frame.
        const float x = 1.5f + 3.3f * static_cast<float>(i) + Noise(seed, i) * 1.2f;
        const float k = 0.8f + 0.4f * Noise(seed, i + 10);
        // The foot of the copy on screen. Upright shapes are built from it in screen pixels, so
        // they face the viewer from any camera direction.
        const Vector2 b = at(x, 0);
        const float s = scale * k;
        switch (spec.kind) {
            case data::SceneryKind::Tree: {
                shapes.Polygon({{b.x - 0.15f * s, b.y},
                                {b.x + 0.15f * s, b.y},
                                {b.x + 0.1f * s, b.y + 1.6f * s},
                                {b.x - 0.1f * s, b.y + 1.6f * s}},
                               accent);
                shapes.Ellipse({b.x, b.y + 2.1f * s}, 1.0f * s, spec.crown * s, Shade(color, 0.8f));
                shapes.Ellipse({b.x - 0.3f * s, b.y + 2.35f * s}, 0.6f * s, 0.5f * s, color);
                shapes.Ellipse({b.x + 0.35f * s, b.y + 2.5f * s}, 0.45f * s, 0.4f * s,
                               Shade(color, 1.2f));
                break;
            }
            case data::SceneryKind::Fence:
                // Posts stand at -1.2, -0.4, 0.4 and 1.2 around x, and the rails reach 0.1 past
                // the outer ones. Heights use the shared scale and not the copy's own, so
                // neighbouring stretches are equally high.
                for (int post = 0; post < 4; ++post) {
                    const Vector2 p = at(x - 1.2f + 0.8f * static_cast<float>(post), 0);
                    shapes.Line(p, {p.x, p.y + 0.9f * scale}, std::max(2.0f, 0.12f * scale),
                                accent);
                }
                for (const float h : {0.35f, 0.7f}) {
                    const Vector2 a0 = at(x - 1.3f, 0), a1 = at(x + 1.3f, 0);
                    shapes.Line({a0.x, a0.y + h * scale}, {a1.x, a1.y + h * scale},
                                std::max(1.5f, 0.08f * scale), color);
                }
                break;
            case data::SceneryKind::Hill:
                shapes.Ellipse({b.x, b.y}, 2.2f * s, 1.0f * s, color, 24);
                break;
            case data::SceneryKind::Pool:
                // Still water lets a little of the ground through; its shine more.
                shapes.Ellipse(at(x, 0.02f, -0.5f), 1.4f * s, 0.3f * s, WithAlpha(color, 0.9f));
                shapes.Ellipse(at(x + 0.3f, 0.03f, -0.5f), 0.6f * s, 0.1f * s,
                               WithAlpha(accent, 0.5f));
                break;
            case data::SceneryKind::Mist:
            case data::SceneryKind::Ash: {
                const bool ash = spec.kind == data::SceneryKind::Ash;
                for (int j = 0; j < 5; ++j) {
                    // A loop of about 3.3 s. Ash falls from 3.5 to the ground; mist only lifts
                    // from 0.4 to 0.7. Mixing i and j in the index keeps the three copies out of
                    // step.
                    const float drift = std::fmod(time * 0.3f + Noise(seed, i * 7 + j), 1.0f);
                    const Vector2 p = at(x + (Noise(seed, j + 50) - 0.5f) * 3,
                                         ash ? 3.5f - drift * 3.5f : 0.4f + 0.3f * drift);
                    if (ash)
                        shapes.Circle(p, 0.06f * s, WithAlpha(color, 0.8f));
                    else
                        shapes.Ellipse(p, 1.2f * s, 0.25f * s, WithAlpha(color, 0.12f));
                }
                break;
            }
            case data::SceneryKind::Vent:
                shapes.Polygon({{b.x - 0.9f * s, b.y},
                                {b.x + 0.9f * s, b.y},
                                {b.x + 0.35f * s, b.y + 0.8f * s},
                                {b.x - 0.35f * s, b.y + 0.8f * s}},
                               color);
                shapes.Ellipse({b.x, b.y + 0.8f * s}, 0.3f * s, 0.08f * s, accent);
                for (int j = 0; j < 4; ++j) {
                    // Each puff climbs from 0.9 to 2.3 while it swells from 0.15 to 0.35 and fades
                    // to nothing, so its return to the vent is not seen.
                    const float rise = std::fmod(time * 0.7f + Noise(seed, j + 30), 1.0f);
                    shapes.Circle(
                        {b.x + (Noise(seed, j) - 0.5f) * 0.4f * s, b.y + (0.9f + rise * 1.4f) * s},
                        (0.15f + 0.2f * rise) * s, {0.3f, 0.28f, 0.28f, 0.4f * (1 - rise)});
                }
                break;
            case data::SceneryKind::Rock:
                shapes.Polygon({{b.x - 0.8f * s, b.y},
                                {b.x + 0.9f * s, b.y},
                                {b.x + 0.6f * s, b.y + 0.7f * s},
                                {b.x + 0.1f * s, b.y + 1.0f * s},
                                {b.x - 0.6f * s, b.y + 0.6f * s}},
                               color);
                // A lighter facet that shares two corners with the outline above; move those
                // corners in both places.
                shapes.Polygon({{b.x + 0.1f * s, b.y + 1.0f * s},
                                {b.x + 0.6f * s, b.y + 0.7f * s},
                                {b.x + 0.3f * s, b.y + 0.5f * s}},
                               Shade(color, 1.4f));
                break;
        }
    }
}

// --- sky and ground -------------------------------------------------------------------------

void BattleBackdrop::Draw(const WorldProjection& view, ShapeList& shapes) const {
    const auto* environment = Owner()->GetComponent<battle::EnvironmentManager>();
    const data::BackdropSpec& spec =
        Field().Backdrop(environment != nullptr ? environment->environmentId : std::string());
    const struct {
        Color skyTop, skyBottom, groundFar, groundNear, stripe;
    } palette{ToColor(spec.skyTop), ToColor(spec.skyBottom), ToColor(spec.groundFar),
              ToColor(spec.groundNear), ToColor(spec.stripe)};
    const engine::Rect area = view.Area();
    const Vector2 lo{area.x, area.y}, hi{area.x + area.width, area.y + area.height};
    // The horizon: where the far ground goes, seen along whichever way the view looks.
    float horizon = hi.y;
    // Of the four far points, the deepest one in front of the view gives the horizon. When none is
    // in front, the horizon stays at the top edge and the whole area is ground.
    float deepest = 0;
    for (const Vector3 far :
         {Vector3{0, 0, 2000}, Vector3{2000, 0, 0}, Vector3{-2000, 0, 0}, Vector3{0, 0, -2000}}) {
        if (!view.InFront(far) || view.Depth(far) <= deepest) continue;
        deepest = view.Depth(far);
        horizon = view.ToScreen(far).y;
    }
    // A camera tilted steeply down has its horizon above the screen. The clamp keeps the sky and
    // ground rectangles from turning inside out.
    horizon = std::clamp(horizon, lo.y, hi.y);
    // Only flat rectangles here: the backdrop covers the whole screen, and a software renderer
    // fills rectangles at memory speed but blends or rasterises anything else pixel by pixel.
    shapes.VerticalGradient({lo.x, horizon}, hi, palette.skyBottom, palette.skyTop);
    // At least one pixel, so the division in groundAt holds even when the horizon is on the bottom
    // edge.
    const float span = std::max(1.0f, horizon - lo.y);
    auto groundAt = [&](float screenY) {
        return Mix(palette.groundNear, palette.groundFar,
                   std::clamp((screenY - lo.y) / span, 0.0f, 1.0f));
    };
    // The ground in mown bands of a world unit, along whichever ground axis runs level on screen
    // (the one across the view), so each band is a rectangle and each pixel is filled once.
    auto level = [&](Vector3 a, Vector3 b) {
        // Both ends of a 60 unit line must be in front and within half a pixel of the same height;
        // only then is a band truly a rectangle on screen.
        return view.InFront(a) && view.InFront(b) &&
               std::abs(view.ToScreen(a).y - view.ToScreen(b).y) < 0.5f;
    };
    const bool acrossX = level({-30, 0, 3}, {30, 0, 3});
    const bool acrossZ = !acrossX && level({3, 0, -30}, {3, 0, 30});
    // A view turned at an angle to both axes has slanting bands, so the ground becomes one plain
    // gradient.
    if (!acrossX && !acrossZ) {
        shapes.VerticalGradient(lo, {hi.x, horizon}, palette.groundNear, palette.groundFar);
        return;
    }
    // From the horizon down, band by band; the last band runs to the bottom of the screen.
    float top = horizon;
    bool stripe = false;
    // Counts down because the bands are laid from the horizon towards the viewer, which suits a
    // view looking along +z or +x, the two ways the battle camera faces. It stops as soon as the
    // bottom edge is reached.
    for (int band = 400; band >= -400 && top > lo.y; --band) {
        const float d = static_cast<float>(band);
        const Vector3 at = acrossX ? Vector3{0, 0, d} : Vector3{d, 0, 0};
        // Far bands shrink to nothing near the horizon: lump them into one.
        float bottom = view.InFront(at) ? std::max(lo.y, view.ToScreen(at).y) : lo.y;
        // A point that projects above the current edge would give a box of negative height; it
        // becomes an empty band, which the next line skips.
        if (bottom > top) bottom = top;
        // top is left where it was, so the skipped height is carried into the next band. From 500,
        // edges at 499.7 and 499.2 are passed over and 498.8 draws one box 1.2 high. The stripe
        // does not change for skipped bands, and one that reaches the bottom is always drawn.
        if (top - bottom < 1 && bottom > lo.y) continue;
        const Color ground = groundAt((top + bottom) / 2);
        shapes.Box({lo.x, bottom}, {hi.x, top},
                   stripe ? Mix(ground, palette.stripe, 0.3f) : ground);
        stripe = !stripe;
        // The next band starts exactly where this one ended, which leaves neither gaps nor
        // overlaps.
        top = bottom;
    }
}

}  // namespace vantorra::scenes
