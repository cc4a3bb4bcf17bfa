// The battle field's looks: each scenery kind's own colours and the look-ups with their defaults.
#include "data/FieldLook.h"

namespace vantorra::data {

// Starts from the ScenerySpec defaults and replaces only the kind and its two colours, so crown
// stays 0.85 for every kind.
ScenerySpec DefaultScenery(SceneryKind kind) {
    ScenerySpec spec;
    spec.kind = kind;
    // Captures spec by reference, so each call writes straight into the value returned below.
    auto paint = [&spec](LookColor color, LookColor accent) {
        spec.color = color;
        spec.accent = accent;
    };
    switch (kind) {
        case SceneryKind::Rock:
            // Rock keeps the grey that ScenerySpec itself starts with.
            break;
        case SceneryKind::Tree:
            paint({0.22f, 0.5f, 0.22f, 1}, {0.4f, 0.27f, 0.16f, 1});
            break;
        case SceneryKind::Fence:
            paint({0.6f, 0.45f, 0.28f, 1}, {0.55f, 0.4f, 0.25f, 1});
            break;
        case SceneryKind::Hill:
            // The same colour twice: a hill is painted in one tone, as are mist and ash.
            paint({0.36f, 0.58f, 0.3f, 1}, {0.36f, 0.58f, 0.3f, 1});
            break;
        case SceneryKind::Pool:
            paint({0.25f, 0.35f, 0.3f, 1}, {0.5f, 0.6f, 0.55f, 1});
            break;
        case SceneryKind::Mist:
            paint({0.85f, 0.9f, 0.88f, 1}, {0.85f, 0.9f, 0.88f, 1});
            break;
        case SceneryKind::Ash:
            paint({0.55f, 0.52f, 0.5f, 1}, {0.55f, 0.52f, 0.5f, 1});
            break;
        case SceneryKind::Vent:
            paint({0.22f, 0.18f, 0.17f, 1}, {1, 0.5f, 0.1f, 1});
            break;
    }
    return spec;
}

namespace {
template <class Spec>
const Spec& FindOr(const OrderedMap<std::string, Spec>& map, const std::string& id) {
    // One default per Spec type, kept for the whole run, so returning a reference to it is valid
    // after the call ends.
    static const Spec plain{};
    const Spec* found = map.Find(id);
    // A found look is returned by reference into the map, so it must not be held past a change to
    // that entry.
    return found != nullptr ? *found : plain;
}
}  // namespace

const ProjectileSpec& FieldLooks::Projectile(const std::string& damageId) const {
    return FindOr(projectiles, damageId);
}
const EffectSpec& FieldLooks::Effect(const std::string& effectId) const {
    return FindOr(effects, effectId);
}
// An unknown piece has no kind to go by, so it comes back as a plain grey Rock and not through
// DefaultScenery.
const ScenerySpec& FieldLooks::Scenery(const std::string& pieceId) const {
    return FindOr(scenery, pieceId);
}
const BackdropSpec& FieldLooks::Backdrop(const std::string& environmentId) const {
    return FindOr(backdrops, environmentId);
}

}  // namespace vantorra::data
