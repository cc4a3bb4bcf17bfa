// The summary line and the export lines of a loaded database.
#include "data/loader/ContentReport.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "data/AnimationData.h"
#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/IapPackage.h"
#include "data/ItemTier.h"
#include "data/JsonForm.h"
#include "data/LootBox.h"
#include "data/Skill.h"
#include "data/Stage.h"

namespace vantorra::data::loader {

namespace {

// Turns a loaded database into text: three one-line summaries with counts, and one tab-separated
// line per definition with its JSON form. The summaries read the tables and the totals kept beside
// them, while ExportLines walks the tables in a fixed order and passes each entry through Line.
// Game definitions supply their own ToJson; looks and sound clips have their JSON put together by
// the helpers here, as plain text. The database is only read, and no state is kept between calls.
std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// No line end is added, so the caller decides how the lines are joined.
std::string Line(const char* kind, const std::string& id, const std::string& json) {
    return std::string(kind) + "\t" + id + "\t" + json;
}

// The enum's number is the index into the list, so the names must stand in the order of
// FigureBody, and a new body needs its name at the same position.
const char* BodyName(FigureBody body) {
    static const char* const kNames[] = {"Humanoid", "Small", "Large", "Slime", "Flyer", "Wyrm"};
    return kNames[static_cast<int>(body)];
}
const char* WeaponName(FigureWeapon weapon) {
    // Indexed in the same way as BodyName: value 0 gives "Sword" and value 7 gives "Lute".
    static const char* const kNames[] = {"Sword",   "SwordAndShield", "Bow",   "Staff",
                                         "Daggers", "Club",           "Fists", "Lute"};
    return kNames[static_cast<int>(weapon)];
}

// The image as authored, and whether it resolved.
std::string ImageJson(const ImageRef& image) {
    // The flag is written as the number 1 or 0, not as a JSON true or false; SoundClipJson does
    // the same.
    return "{\"name\":\"" + image.name + "\",\"found\":" + (image.Resolved() ? "1" : "0") + "}";
}
std::string PortraitJson(const Portrait& portrait) {
    std::string crop;
    // The comma depends on whether text has been gathered yet, so the first number gets none and
    // the list has no trailing comma.
    for (const float v : portrait.crop) crop += (crop.empty() ? "" : ",") + JsonFloat(v);
    return "{\"image\":" + ImageJson(portrait.image) + ",\"crop\":[" + crop + "]}";
}
std::string ModelLookJson(const ModelLook& look) {
    std::string json = "{\"id\":\"" + look.id + "\",\"figure\":{\"body\":\"" +
                       BodyName(look.figure.body) + "\",\"weapon\":\"" +
                       WeaponName(look.figure.weapon) + "\"}";
    // Sprite and portrait are optional keys: a look without them leaves the key out instead of
    // writing null, so a reader has to test for its presence.
    if (look.hasSprite) {
        json += ",\"sprite\":{";
        // Each state is listed, even one with no frames, and only the number of its frames is
        // written: a state with six frames ends in :6.
        for (int i = 0; i < kSpriteStateCount; ++i) {
            const SpriteAnimation& state = look.sprite.states[static_cast<size_t>(i)];
            json += std::string(i == 0 ? "" : ",") + "\"" +
                    SpriteStateName(static_cast<SpriteState>(i)) +
                    "\":" + std::to_string(state.frames.size());
        }
        json += "}";
    }
    // An empty image name is how a look without a portrait is recognised.
    if (!look.portrait.image.name.empty()) json += ",\"portrait\":" + PortraitJson(look.portrait);
    return json + "}";
}

// The battle field's looks: their kind, colours, and how many picture frames resolved.
std::string Hex(const LookColor& c) {
    // The text is always seven characters, a hash and three pairs of digits, so with its ending
    // zero it fits into the buffer.
    char text[10];
    // Clamping comes first so that a channel outside 0 to 1 cannot take more than two hex digits.
    // Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 127.5, then 128, printed
    // as 80.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c[0]), byte(c[1]), byte(c[2]));
    // The quotes are part of the result, so callers place it directly as a JSON value.
    return std::string("\"") + text + "\"";
}
std::string FieldImageJson(const FieldImage& image) {
    // A bare key and value without braces, which the projectile and effect helpers put inside
    // their own object.
    return "\"frames\":" + std::to_string(image.frames.size());
}
std::string ProjectileLookJson(const ProjectileSpec& spec) {
    // Anything but Arrow is written as "Orb", so a further shape would need its own case here.
    return std::string("{\"shape\":\"") +
           (spec.shape == ProjectileShape::Arrow ? "Arrow" : "Orb") +
           "\",\"color\":" + Hex(spec.color) + "," + FieldImageJson(spec.image) + "}";
}
std::string EffectLookJson(const EffectSpec& spec) {
    // Two-way like the projectile's shape: a motion other than Fall is written as "Rise".
    return std::string("{\"motion\":\"") + (spec.motion == EffectMotion::Fall ? "Fall" : "Rise") +
           "\",\"color\":" + Hex(spec.color) + "," + FieldImageJson(spec.image) + "}";
}
std::string SceneryLookJson(const ScenerySpec& spec) {
    // Indexed by the number of the scenery kind, so the order has to follow that enum.
    static const char* const kKinds[] = {"Rock", "Tree", "Fence", "Hill",
                                         "Pool", "Mist", "Ash",   "Vent"};
    return std::string("{\"kind\":\"") + kKinds[static_cast<int>(spec.kind)] +
           "\",\"color\":" + Hex(spec.color) + ",\"accent\":" + Hex(spec.accent) + "}";
}
std::string BackdropLookJson(const BackdropSpec& spec) {
    return "{\"skyTop\":" + Hex(spec.skyTop) + ",\"skyBottom\":" + Hex(spec.skyBottom) +
           ",\"groundFar\":" + Hex(spec.groundFar) + ",\"groundNear\":" + Hex(spec.groundNear) +
           ",\"stripe\":" + Hex(spec.stripe) + "}";
}

std::string SoundClipJson(const SoundClip& clip) {
    std::vector<std::string> files;
    // Files that did not resolve are listed as well, with found set to 0, so the export shows
    // which names failed.
    for (const SoundFile& file : clip.files) {
        files.push_back("{\"name\":" + JsonQuote(file.name) +
                        ",\"found\":" + (file.Resolved() ? "1" : "0") + "}");
    }
    return "{\"id\":" + JsonQuote(clip.id) + ",\"files\":" + JsonList(files) + "}";
}

}  // namespace

std::string LooksSummary(const GameDatabase& db) {
    const LookTable& looks = db.looks;
    // Missing is not stored but derived: 310 images named and 305 resolved gives 5 missing.
    return "looks: " + Count(looks.models.Size(), "model", "models") + ", " +
           std::to_string(looks.imagesResolved) + " images resolved, " +
           std::to_string(looks.imagesNamed - looks.imagesResolved) + " missing";
}

std::string SoundsSummary(const GameDatabase& db) {
    const SoundTable& sounds = db.sounds;
    return "sounds: " + std::to_string(sounds.filesResolved) + " clips resolved, " +
           std::to_string(sounds.filesNamed - sounds.filesResolved) + " missing";
}

std::string ContentSummary(const GameDatabase& db) {
    size_t heroes = 0;
    size_t equipment = 0;
    // Tiers and skills have no map of their own; count the distinct ones the items use.
    std::set<const void*> tiers;
    // The sets compare addresses, not ids, so a skill object shared by two heroes counts once.
    std::set<const void*> skills;
    for (const auto& [id, item] : db.Items()) {
        // An item may have no tier; without this test the null pointer would count as one more
        // tier.
        if (item->itemTier != nullptr) tiers.insert(item->itemTier);
        if (const auto* hero = dynamic_cast<const CharacterItem*>(item)) {
            ++heroes;
            // Only heroes contribute skills. A skill in the database that no hero has is left out
            // of this number, although ExportLines still lists it.
            skills.insert(hero->skills.begin(), hero->skills.end());
        } else if (dynamic_cast<const EquipmentItem*>(item) != nullptr) {
            // An item that is neither hero nor equipment raises neither number, but its tier has
            // already been counted.
            ++equipment;
        }
    }
    size_t waves = 0;
    for (const auto& [id, stage] : db.Stages()) {
        // Waves are known only for stages of type Stage. Another kind of stage adds none, yet it
        // is still part of the stage total below.
        if (const auto* turnBased = dynamic_cast<const Stage*>(stage)) {
            waves += turnBased->waves.size();
        }
    }
    // Count takes the singular only for exactly 1, so an empty database reads "0 tiers, 0 heroes"
    // and so on.
    return Count(tiers.size(), "tier", "tiers") + ", " + Count(heroes, "hero", "heroes") + ", " +
           Count(equipment, "equipment", "equipment") + ", " +
           Count(skills.size(), "skill", "skills") + ", " +
           Count(db.Stages().Size(), "stage", "stages") + " (" + Count(waves, "wave", "waves") +
           "), " + Count(db.LootBoxes().Size(), "loot box", "loot boxes") + ", " +
           Count(db.IapPackages().Size(), "package", "packages") + ", " +
           Count(db.Formations().Size(), "formation", "formations") + ", " +
           Count(db.Currencies().Size(), "currency", "currencies") + ", " +
           Count(db.fakePlayers.size(), "helper", "helpers") + ", " +
           Count(db.startCharacters.size(), "start character", "start characters") + ", " +
           Count(db.startItems.size(), "start item", "start items");
}

std::vector<std::string> ExportLines(const GameDatabase& db) {
    std::vector<std::string> lines;
    for (const auto& [id, item] : db.Items()) {
        // Whatever is not a CharacterItem gets the equipment label, so a third kind of item would
        // need its own name here.
        const char* kind =
            dynamic_cast<const CharacterItem*>(item) != nullptr ? "CharacterItem" : "EquipmentItem";
        lines.push_back(Line(kind, id, item->ToJson()));
    }
    for (const auto& [id, currency] : db.Currencies()) {
        lines.push_back(Line("Currency", id, currency->ToJson()));
    }
    for (const auto& [id, stamina] : db.Staminas()) {
        lines.push_back(Line("Stamina", id, stamina->ToJson()));
    }
    for (const auto& [id, formation] : db.Formations()) {
        lines.push_back(Line("Formation", id, formation->ToJson()));
    }
    for (const auto& [id, stage] : db.Stages()) lines.push_back(Line("Stage", id, stage->ToJson()));
    for (const auto& [id, box] : db.LootBoxes())
        lines.push_back(Line("LootBox", id, box->ToJson()));
    for (const auto& [id, package] : db.IapPackages()) {
        lines.push_back(Line("IapPackage", id, package->ToJson()));
    }
    // From here the definitions come from plain lists without a key, so the id is taken from the
    // object itself. All tiers and skills are written, used by an item or not, which is why there
    // can be more lines than ContentSummary counts.
    for (const ItemTier* tier : db.tiers)
        lines.push_back(Line("ItemTier", tier->Id(), tier->ToJson()));
    for (const Skill* skill : db.skills)
        lines.push_back(Line("Skill", skill->Id(), skill->ToJson()));
    for (const AttackAnimationData* animation : db.attackAnimations) {
        lines.push_back(Line("AttackAnimation", animation->Id(), animation->ToJson()));
    }
    for (const SkillCastAnimationData* animation : db.castAnimations) {
        lines.push_back(Line("CastAnimation", animation->Id(), animation->ToJson()));
    }
    for (const EnvironmentData* environment : db.environments) {
        lines.push_back(Line("Environment", environment->id, environment->ToJson()));
    }
    // Helpers have no id; their shown name stands in its place.
    for (const FakePlayer& helper : db.fakePlayers) {
        lines.push_back(Line("Helper", helper.profileName, helper.ToJson()));
    }
    // Looks and portraits go through the helpers above, which show what resolved and not just what
    // was authored.
    for (const auto& [id, look] : db.looks.models) lines.push_back(Line("ModelLook", id, ModelLookJson(look)));
    for (const auto& [id, portrait] : db.looks.portraits) {
        lines.push_back(Line("Portrait", id, PortraitJson(portrait)));
    }
    const FieldLooks& field = db.fieldLooks;
    for (const auto& [id, spec] : field.projectiles) {
        lines.push_back(Line("ProjectileLook", id, ProjectileLookJson(spec)));
    }
    for (const auto& [id, spec] : field.effects) {
        lines.push_back(Line("EffectLook", id, EffectLookJson(spec)));
    }
    for (const auto& [id, spec] : field.scenery) {
        lines.push_back(Line("SceneryLook", id, SceneryLookJson(spec)));
    }
    for (const auto& [id, spec] : field.backdrops) {
        lines.push_back(Line("BackdropLook", id, BackdropLookJson(spec)));
    }
    // Sounds close the export; a clip's id appears both in the line's second column and inside its
    // JSON.
    for (const auto& [id, clip] : db.sounds.clips)
        lines.push_back(Line("SoundClip", id, SoundClipJson(clip)));
    return lines;
}

}  // namespace vantorra::data::loader
