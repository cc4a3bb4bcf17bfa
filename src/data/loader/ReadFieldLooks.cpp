// Reading the looks of the battle field (the looks section's "projectiles", "effects", "scenery"
// and "backdrops"), and warning about the ids the pack uses without one.
#include <set>

#include "data/loader/PackBuilder.h"

namespace vantorra::data::loader {

namespace {

// Fills the database's field looks from the pack's looks section, then compares them with the ids
// that the rest of the pack uses. Projectiles, effects and scenery go through one shared loop that
// keys each spec by its id, while backdrops have their own loop because they are keyed by the
// environment they refer to. The check at the end needs both the filled looks and the pending
// lists of animations, skills and environments, so it has to run after all of those are read. It
// changes nothing in the database and only adds warnings.
const EnumNames<ProjectileShape> kShapes = {
    {"Orb", ProjectileShape::Orb},
    {"Arrow", ProjectileShape::Arrow},
};
const EnumNames<EffectMotion> kMotions = {
    {"Rise", EffectMotion::Rise},
    {"Fall", EffectMotion::Fall},
};
const EnumNames<SceneryKind> kSceneryKinds = {
    {"Rock", SceneryKind::Rock}, {"Tree", SceneryKind::Tree}, {"Fence", SceneryKind::Fence},
    {"Hill", SceneryKind::Hill}, {"Pool", SceneryKind::Pool}, {"Mist", SceneryKind::Mist},
    {"Ash", SceneryKind::Ash},   {"Vent", SceneryKind::Vent},
};

// Shared by projectile and effect sizes. The text repeats the bounds 0.1 and 10 passed beside it,
// so the text and both calls have to change together.
constexpr const char* kSizeRule = "a size is 0.1..10 times the usual one";

// Each entry of `list` with an "id", read by `read` into a fresh spec and kept under its id (the
// first of a repeated id, as everywhere in the pack).
template <class Spec, class Read>
void ReadById(ObjectReader& looks, std::string_view list, const char* what,
              OrderedMap<std::string, Spec>& out, Read read) {
    // An entry that is not valid or has no id is dropped before `read` runs, so its other fields
    // are not looked at.
    for (const Node& entry : looks.Field(list).Entries()) {
        ObjectReader reader(entry);
        if (!reader.Valid()) continue;
        std::string id;
        if (!reader.RequiredText("id", id)) continue;
        // Made anew for each entry, so a field left out keeps the spec's own default and nothing
        // carries over from the entry before.
        Spec spec{};
        read(reader, spec);
        // The fields are read before the id is tested for a repeat, so a repeated entry still has
        // its fields read although its spec is then dropped.
        if (!out.Add(id, spec)) {
            entry.Warning(std::string("duplicate ") + what + " look \"" + id +
                          "\"; the first one is used");
        }
    }
}

// {"frames": [images], "fps": n, "scale": units a pixel, "angle": degrees}. Each frame that is
// not found is warned about and left out.
void ReadFieldImage(ImageResolver& images, ObjectReader& owner, FieldImage& out) {
    const Node node = owner.Field("image");
    ObjectReader reader(node);
    // The image is optional: without one, `out` keeps its defaults and an empty frame list.
    if (!node.Present() || !reader.Valid()) return;
    reader.Float("fps", out.fps, 0.1, 120, "a frame rate is 0.1..120 frames a second");
    reader.Float("scale", out.scale, 1e-4, 10, "a scale is 0.0001..10 world units a pixel");
    reader.Float("angle", out.angle, -360, 360, "an angle is -360..360 degrees");
    // The rate, scale and angle are already in `out` here, so an image without "frames" leaves
    // them set beside an empty frame list.
    if (!reader.Required("frames")) return;
    for (const Node& entry : reader.Field("frames").Entries()) {
        // One bad frame costs only itself; the names after it are still resolved, in their order.
        if (!entry.value->is_string()) {
            entry.Error(std::string("a frame is an image name, got ") + DescribeType(*entry.value));
            continue;
        }
        // One name can resolve to several frames, which are added in the order returned. Each
        // keeps the file and path of the entry that named it, so frames from one name share the
        // same origin text.
        for (const auto& [name, found] :
             ResolveFrames(images, entry, "the frame is left out (none left: the vector look)")) {
            out.frames.push_back(ImageRef{name, found.path, *entry.file + ": " + entry.Path(),
                                          found.width, found.height});
        }
    }
}

}  // namespace

void PackBuilder::ReadFieldLooks(ObjectReader& looks) {
    FieldLooks& field = db->fieldLooks;
    // The projectile and effect readers capture `this` to reach images_; the scenery reader reads
    // no image and captures nothing.
    ReadById(looks, "projectiles", "projectile", field.projectiles,
             [this](ObjectReader& reader, ProjectileSpec& spec) {
                 reader.Enum("shape", spec.shape, kShapes);
                 ReadColour(reader, "color", spec.color);
                 ReadColour(reader, "tipColor", spec.tipColor);
                 reader.Float("length", spec.length, 0.05, 10,
                              "a shaft is 0.05..10 world units long");
                 reader.Float("size", spec.size, 0.1, 10, kSizeRule);
                 ReadFieldImage(images_, reader, spec.image);
             });
    ReadById(looks, "effects", "effect", field.effects,
             [this](ObjectReader& reader, EffectSpec& spec) {
                 ReadColour(reader, "color", spec.color);
                 reader.Enum("motion", spec.motion, kMotions);
                 reader.Float("size", spec.size, 0.1, 10, kSizeRule);
                 ReadFieldImage(images_, reader, spec.image);
             });
    ReadById(looks, "scenery", "scenery", field.scenery,
             [](ObjectReader& reader, ScenerySpec& spec) {
                 // The kind first: the colours left out are the kind's own.
                 reader.Required("kind");
                 // Gives DefaultScenery a set kind to work from, since an entry without "kind" is
                 // not dropped here.
                 SceneryKind kind = SceneryKind::Rock;
                 reader.Enum("kind", kind, kSceneryKinds);
                 // Replaces the whole spec, so below the colour reads it would wipe out what they
                 // stored. {"kind": "Tree", "crown": 2} takes all of the Tree defaults and then
                 // changes only the crown.
                 spec = DefaultScenery(kind);
                 ReadColour(reader, "color", spec.color);
                 ReadColour(reader, "accent", spec.accent);
                 reader.Float("crown", spec.crown, 0.1, 10,
                              "a crown is 0.1..10 times as high as it is wide");
             });
    for (const Node& entry : looks.Field("backdrops").Entries()) {
        ObjectReader reader(entry);
        if (!reader.Valid() || !reader.Required("environment")) continue;
        // Can be null when the reference does not resolve. The colours are read all the same, and
        // the entry is dropped only at the Add below.
        const EnvironmentData* environment = RefEnvironment(reader.Field("environment"));
        BackdropSpec spec;
        ReadColour(reader, "skyTop", spec.skyTop);
        ReadColour(reader, "skyBottom", spec.skyBottom);
        ReadColour(reader, "groundFar", spec.groundFar);
        ReadColour(reader, "groundNear", spec.groundNear);
        ReadColour(reader, "stripe", spec.stripe);
        // The null test comes first because both the key and the warning use environment->id.
        if (environment != nullptr && !field.backdrops.Add(environment->id, spec)) {
            entry.Warning("a second backdrop of \"" + environment->id +
                          "\"; the first one is used");
        }
    }
}

void PackBuilder::CheckFieldLooks() {
    const FieldLooks& field = db->fieldLooks;
    std::set<std::string> reported;
    // Warns once per id at the first place that names it.
    auto check = [&](const Node& node, const auto& map, const char* what, const char* list,
                     const char* fallback) {
        // A missing or non-text value is passed over without a warning, and get<std::string> would
        // throw on another type.
        if (!node.Present() || !node.value->is_string()) return;
        const std::string id = node.value->get<std::string>();
        // The insert comes last, so only ids without a look are remembered. The list name is part
        // of the key: "Fire" missing as damage and as an effect gives "projectilesFire" and
        // "effectsFire", hence one warning for each.
        if (id.empty() || map.Find(id) != nullptr || !reported.insert(list + id).second) return;
        node.Warning(std::string(what) + " \"" + id + "\" has no look in the looks' \"" + list +
                     "\"; it is drawn as " + fallback);
    };
    auto checkEffects = [&](const Node& effects) {
        for (const char* key : {"bodyEffect", "floorEffect"}) {
            check(effects.Child(key), field.effects, "effect", "effects", "a plain glow");
        }
    };
    for (const auto& [node, animation] : pendingAttackAnimations_) {
        check(node.Child("damage"), field.projectiles, "damage", "projectiles", "a plain orb");
    }
    for (const auto& [node, animation] : pendingCastAnimations_) {
        checkEffects(node.Child("castEffects"));
    }
    for (const auto& [node, skill] : pendingSkills_) {
        const Node buffs = node.Child("buffs");
        // Skips only this skill; the ones after it are still checked.
        if (!buffs.Present() || !buffs.value->is_array()) continue;
        for (const Node& buff : buffs.Entries()) checkEffects(buff.Child("buffEffects"));
    }
    for (const auto& [node, environment] : pendingEnvironments_) {
        const Node pieces = node.Child("environmentObjects");
        if (pieces.Present() && pieces.value->is_array()) {
            for (const Node& piece : pieces.Entries()) {
                check(piece, field.scenery, "scenery piece", "scenery", "a plain rock");
            }
        }
        // Uses the same key as ReadFieldLooks, the environment's id, and does not go through
        // `check`, since what is missing belongs to the environment itself and not to a name
        // inside it.
        if (field.backdrops.Find(environment->id) == nullptr) {
            node.Warning("environment \"" + environment->id +
                         "\" has no backdrop in the looks; it is drawn under the plain blue sky "
                         "and green ground");
        }
    }
}

}  // namespace vantorra::data::loader
