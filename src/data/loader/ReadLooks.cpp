// Reading the looks of models and items (the "looks" section).
#include <cmath>
#include <cstdlib>
#include <set>

#include "data/loader/ImageResolver.h"
#include "data/loader/PackBuilder.h"

namespace vantorra::data::loader {

namespace {

// Turns the JSON of the section into the database's LookTable: side colours, one look per model
// (figure, sprite, portrait) and portraits of items. PackBuilder::ReadLooks walks the entries and
// hands their nodes down to ReadSprite, ReadAnimation and ResolveFrames, or to ReadPortrait, which
// look image names up in the builder's shared images_ resolver. Mistakes are reported on the node
// that holds them, and reading mostly goes on with the next value or entry. pendingHeroes_ must be
// filled before ReadLooks runs, and CheckLooks must come after it, because it asks the finished
// table which hero models have no look.
const EnumNames<FigureBody> kBodies = {
    {"Humanoid", FigureBody::Humanoid}, {"Small", FigureBody::Small},
    {"Large", FigureBody::Large},       {"Slime", FigureBody::Slime},
    {"Flyer", FigureBody::Flyer},       {"Wyrm", FigureBody::Wyrm},
};
const EnumNames<FigureWeapon> kWeapons = {
    {"Sword", FigureWeapon::Sword},   {"SwordAndShield", FigureWeapon::SwordAndShield},
    {"Bow", FigureWeapon::Bow},       {"Staff", FigureWeapon::Staff},
    {"Daggers", FigureWeapon::Daggers}, {"Club", FigureWeapon::Club},
    {"Fists", FigureWeapon::Fists},   {"Lute", FigureWeapon::Lute},
};

// Frames are written out, or as a range: "units/x-idle-{1..12}.png" stands for twelve names.
constexpr int kMaxFramesPerState = 256;

}  // namespace

// Returns false and leaves out untouched both when the key gives no text and when the text is
// malformed, so the colour the caller already had stands. ReadLooks relies on this and ignores the
// result.
bool ReadColour(ObjectReader& reader, std::string_view key, LookColor& out) {
    std::string text;
    if (!reader.Text(key, text)) return false;
    // The digits are checked before strtol because strtol would take a sign, leading spaces or
    // "0x", and would stop quietly at a bad character. Seven characters leave exactly six hex
    // digits, so the value fits in 24 bits.
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        reader.Field(key).Error("colour \"" + text + "\" is not #RRGGBB");
        return false;
    }
    const long value = std::strtol(text.c_str() + 1, nullptr, 16);
    // Red is the high byte, blue the low one, and alpha is fixed at 1: "#FF8000" is 0xFF8000,
    // giving 255, 128 and 0, so about {1.0, 0.502, 0.0, 1}.
    out = {static_cast<float>((value >> 16) & 0xFF) / 255.0f,
           static_cast<float>((value >> 8) & 0xFF) / 255.0f,
           static_cast<float>(value & 0xFF) / 255.0f, 1};
    return true;
}

// The names one frame entry stands for; empty (reported) when the range is malformed.
std::vector<std::string> ExpandFrames(const Node& node, const std::string& text) {
    const size_t open = text.find('{');
    // A name without a brace stands for itself, so plain names and ranges share one path in
    // ResolveFrames.
    if (open == std::string::npos) return {text};
    const size_t dots = text.find("..", open);
    const size_t close = text.find('}', open);
    // This starts as an impossible range. When the dots or the closing brace are missing or out of
    // order, to stays -1 and the range check below reports it.
    int from = 0, to = -1;
    if (dots != std::string::npos && close != std::string::npos && dots < close) {
        char* end = nullptr;
        from = static_cast<int>(std::strtol(text.c_str() + open + 1, &end, 10));
        // strtol must stop exactly at the dots here, and at the closing brace for the second
        // number. "{1x..4}" stops at the x, so it is rejected rather than read as 1..4.
        const bool fromOk = end == text.c_str() + dots;
        to = static_cast<int>(std::strtol(text.c_str() + dots + 2, &end, 10));
        if (!fromOk || end != text.c_str() + close) to = -1;
    }
    if (to < from || from < 0 || to - from + 1 > kMaxFramesPerState) {
        node.Error("a frame range is {first..last}, whole numbers from 0, at most " +
                   std::to_string(kMaxFramesPerState) + " frames");
        return {};
    }
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) {
        // Numbers are written without padding, so "{01..03}" gives 1, 2 and 3, not 01, 02 and 03.
        // Only the first braces are expanded; whatever follows them is copied as it stands.
        names.push_back(text.substr(0, open) + std::to_string(i) + text.substr(close + 1));
    }
    return names;
}

// Returns the drawable frames in order, each with the name it was found under; names that resolve
// to no path are left out. A malformed range gives an empty list, already reported by
// ExpandFrames.
std::vector<std::pair<std::string, ResolvedImage>> ResolveFrames(ImageResolver& images,
                                                                 const Node& entry,
                                                                 const char* fallback) {
    const std::string& text = entry.value->get_ref<const std::string&>();
    const std::vector<std::string> names = ExpandFrames(entry, text);
    std::vector<std::pair<std::string, ResolvedImage>> resolved;
    // A range's warnings wait until it is known whether only its end is missing: "{1..6}" over
    // four files is one mistake, the range, not two missing files.
    Messages held;
    // The copy points at the same JSON value but writes to held, so Resolve can warn about each
    // name without the pack's own messages seeing it yet.
    Node quiet = entry;
    quiet.messages = &held;
    size_t head = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const ResolvedImage found = images.Resolve(quiet, names[i], fallback);
        if (found.path.empty()) continue;
        // head counts the unbroken run of found frames from the start: it stops growing at the
        // first gap, even if later frames exist.
        if (head == i) ++head;
        resolved.emplace_back(names[i], found);
    }
    const size_t open = text.find('{');
    const size_t close = text.find('}', open);
    // Only a clean cut at the end counts: some frames found, none after the first gap, and exactly
    // one warning for each missing name. A hole in the middle, or an extra warning about a found
    // file, sends the held warnings on one by one. More than one name also proves the text was a
    // valid range, so open and close can be used below.
    const bool pastTheFiles = names.size() > 1 && head > 0 && head < names.size() &&
                              resolved.size() == head &&
                              held.warnings.size() == names.size() - head;
    if (!pastTheFiles) {
        for (ContentMessage& warning : held.warnings) {
            entry.messages->Warning(warning.file, warning.path, std::move(warning.reason));
        }
        return resolved;
    }
    // For "{1..6}" over four files, head is 4, so first is 1, found is 4 and last is 6: frames 5
    // to 6 are reported and "{1..4}" is suggested. With five files found + 1 equals last, and the
    // singular wording is used.
    const long first = std::strtol(text.c_str() + open + 1, nullptr, 10);
    const long found = first + static_cast<long>(head) - 1;
    const long last = first + static_cast<long>(names.size()) - 1;
    const std::string range = text.substr(0, open) + "{" + std::to_string(first) + ".." +
                              std::to_string(found) + "}" + text.substr(close + 1);
    entry.Warning("the range \"" + text + "\" runs past its files: " +
                  (found + 1 == last ? "frame " + std::to_string(last) + " was"
                                     : "frames " + std::to_string(found + 1) + " to " +
                                           std::to_string(last) + " were") +
                  " not found; the range has " + std::to_string(head) +
                  (head == 1 ? " file" : " files") + " (\"" + range + "\")");
    return resolved;
}

namespace {

void ReadAnimation(ImageResolver& images, ObjectReader& owner, SpriteState state,
                   SpriteAnimation& out) {
    const Node node = owner.Field(SpriteStateName(state));
    ObjectReader reader(node);
    if (!reader.Valid()) return;
    // The default must be set before "loop" is read, so that the file can override it: idle and
    // move repeat, other states play once.
    out.loop = state == SpriteState::Idle || state == SpriteState::Move;
    reader.Float("fps", out.fps, 0.1, 120, "a frame rate is 0.1..120 frames a second");
    reader.Bool("loop", out.loop);
    const Node frames = reader.Field("frames");
    if (!frames.Present()) {
        node.Error(MissingField(*node.value, "frames"));
        return;
    }
    const std::vector<Node> entries = frames.Entries();
    if (frames.value->is_array() && entries.empty()) {
        frames.Warning(std::string("the ") + SpriteStateName(state) +
                       " frame list names nothing; " +
                       (state == SpriteState::Idle ? "the vector figure" : "the idle frames") +
                       " is drawn instead");
    }
    for (const Node& entry : entries) {
        if (!entry.value->is_string()) {
            entry.Error(std::string("a frame is an image name, got ") + DescribeType(*entry.value));
            continue;
        }
        // A frame that cannot be drawn is dropped; its warning already says so.
        for (const auto& [name, found] :
             ResolveFrames(images, entry, "the frame is skipped and the rest of the state")) {
            // ExpandFrames limits a single range; this limits the state's total across entries.
            // With "{1..200}" listed twice and every file found, the second entry adds 56 frames,
            // then the error ends the state, keeping the 256 already stored.
            if (out.frames.size() >= kMaxFramesPerState) {
                entry.Error("more than " + std::to_string(kMaxFramesPerState) + " frames");
                return;
            }
            out.frames.push_back(ImageRef{name, found.path, *entry.file + ": " + entry.Path(),
                                          found.width, found.height});
        }
    }
}

void ReadSprite(ImageResolver& images, const Node& node, SpriteSet& sprite) {
    ObjectReader reader(node);
    if (!reader.Valid()) return;
    std::string facing;
    if (reader.Text("facing", facing)) {
        if (facing == "right" || facing == "left") {
            // Stored as a sign, 1 for right and -1 for left. Any other word is reported and leaves
            // the existing facing.
            sprite.facing = facing == "right" ? 1.0f : -1.0f;
        } else {
            reader.Field("facing").Error("facing is \"right\" or \"left\", got \"" + facing + "\"");
        }
    }
    reader.Float("scale", sprite.scale, 1e-4, 10, "a scale is 0.0001..10 figure units a pixel");
    const Node anchor = reader.Field("anchor");
    if (anchor.Present()) {
        const std::vector<Node> xy = anchor.Entries();
        if (xy.size() != 2) {
            anchor.Error("an anchor is [x, y] in image pixels");
        } else {
            ReadFloat(xy[0], sprite.anchorX, -kMaxImageSide, kMaxImageSide, "inside the image");
            ReadFloat(xy[1], sprite.anchorY, -kMaxImageSide, kMaxImageSide, "inside the image");
        }
    }
    const Node team = reader.Field("teamColor");
    if (team.Present()) {
        ObjectReader range(team);
        if (range.Valid()) {
            // The results are not tested, so with one hue missing the other values are still read
            // and checked.
            range.Required("hueMin");
            range.Required("hueMax");
            range.Float("hueMin", sprite.teamHueMin, 0, 360, "a hue is 0..360 degrees");
            range.Float("hueMax", sprite.teamHueMax, 0, 360, "a hue is 0..360 degrees");
            range.Float("minSaturation", sprite.teamMinSaturation, 0, 1, "a saturation is 0..1");
        }
    }
    // The enum's number is also the index into sprite.states, so SpriteState must run from 0
    // without gaps up to kSpriteStateCount.
    for (int i = 0; i < kSpriteStateCount; ++i) {
        const auto state = static_cast<SpriteState>(i);
        ReadAnimation(images, reader, state, sprite.states[static_cast<size_t>(i)]);
    }
    // This asks only whether "idle" is written, not whether its frames were found; ReadLooks
    // settles that with Drawable(). Coming last, it lets the other states be checked even when
    // idle is absent.
    if (!reader.Field("idle").Present()) reader.Self().Error("a sprite set needs \"idle\" frames");
}

void ReadPortrait(ImageResolver& images, ObjectReader& reader, Portrait& portrait) {
    std::string name;
    if (!reader.RequiredText("image", name)) return;
    const ResolvedImage found = images.Resolve(reader.Field("image"), name, "the icon");
    // Unlike a sprite frame, an image that was not found is still recorded, with its name and an
    // empty path.
    portrait.image = ImageRef{name, found.path,
                              *reader.Self().file + ": " + reader.Field("image").Path(),
                              found.width, found.height};
    const Node crop = reader.Field("crop");
    if (!crop.Present()) return;
    const std::vector<Node> parts = crop.Entries();
    if (parts.size() != 4) {
        crop.Error("a crop is [x, y, width, height] in image pixels");
        return;
    }
    for (size_t i = 0; i < 4; ++i) {
        // The first two numbers are a position and may be 0; the last two are a size and must be
        // at least 1.
        ReadFloat(parts[i], portrait.crop[i], i < 2 ? 0 : 1, kMaxImageSide,
                  "inside the image, at least a pixel wide");
    }
}

}  // namespace

void PackBuilder::ReadLooks(const Node& node) {
    ObjectReader reader(node);
    if (!reader.Valid()) return;
    LookTable& looks = db->looks;
    const Node sides = reader.Field("teamColors");
    if (sides.Present()) {
        ObjectReader colours(sides);
        ReadColour(colours, "party", looks.partyColor);
        ReadColour(colours, "foes", looks.foeColor);
    }
    // The heroes are read by now: a look no hero or foe names is never drawn, which is most often
    // a misspelt id on one side or the other.
    std::set<std::string> heroModels;
    for (const auto& [heroNode, item] : pendingHeroes_) {
        // The cast is unchecked: pendingHeroes_ may hold only items that really are CharacterItem.
        // CheckLooks depends on the same rule.
        heroModels.insert(static_cast<const CharacterItem*>(item)->model.id);
    }
    // Kept in a vector because the entries are walked twice: once to fill the table, and again for
    // unused looks, whose suggestions need the complete table.
    const std::vector<Node> modelEntries = reader.Field("models").Entries();
    for (const Node& entry : modelEntries) {
        ObjectReader model(entry);
        if (!model.Valid()) continue;
        ModelLook look;
        if (!model.RequiredText("id", look.id)) continue;
        const Node figureNode = model.Field("figure");
        if (figureNode.Present()) {
            ObjectReader figure(figureNode);
            figure.Enum("body", look.figure.body, kBodies);
            figure.Enum("weapon", look.figure.weapon, kWeapons);
            ReadColour(figure, "color", look.figure.color);
            ReadColour(figure, "glow", look.figure.glow);
        } else {
            entry.Warning("model \"" + look.id + "\" has no \"figure\": the plain figure is its "
                          "fallback look");
        }
        const Node spriteNode = model.Field("sprite");
        if (spriteNode.Present()) {
            ReadSprite(images_, spriteNode, look.sprite);
            // A sprite that is written but not drawable does not count as one, so the model is
            // left with its other looks.
            look.hasSprite = look.sprite.Drawable();
        }
        const Node portraitNode = model.Field("portrait");
        if (portraitNode.Present()) {
            ObjectReader portrait(portraitNode);
            if (portrait.Valid()) ReadPortrait(images_, portrait, look.portrait);
        }
        // Copied first because look is moved into the table, and the duplicate warning still needs
        // the id.
        const std::string id = look.id;
        if (!looks.models.Add(id, std::move(look))) {
            entry.Warning("duplicate model look \"" + id + "\"; the first one is used");
        }
    }
    // Hero models still without a look are the likely targets of a misspelt id. If a hero uses
    // "knight" and the only look is "knigth", "knight" lands here and is offered to DidYouMean.
    std::vector<std::string> unmatched;
    for (const std::string& heroModel : heroModels) {
        if (db->looks.Model(heroModel) == nullptr) unmatched.push_back(heroModel);
    }
    for (const Node& entry : modelEntries) {
        const Node id = entry.Child("id");
        // Entries without a usable id were passed over in the first walk too, so they are skipped
        // here without another message.
        if (!id.Present() || !id.value->is_string()) continue;
        const std::string& modelId = id.value->get_ref<const std::string&>();
        if (modelId.empty() || heroModels.count(modelId) != 0) continue;
        id.Warning("no hero or foe uses model \"" + modelId + "\"; the look is never drawn" +
                   DidYouMean(modelId, unmatched));
    }
    for (const Node& entry : reader.Field("portraits").Entries()) {
        ObjectReader portrait(entry);
        if (!portrait.Valid()) continue;
        const Node itemNode = portrait.Field("item");
        if (!portrait.Required("item")) continue;
        const BaseItem* item = RefItem(itemNode);
        Portrait look;
        // Read even when the item reference gave null, so mistakes in the image and crop are still
        // reported; only the Add is skipped.
        ReadPortrait(images_, portrait, look);
        if (item != nullptr && !looks.portraits.Add(item->Id(), look)) {
            entry.Warning("a second portrait of \"" + item->Id() + "\"; the first one is used");
        }
    }
    ReadFieldLooks(reader);
}

void PackBuilder::CheckLooks() {
    // The resolver is finished and its totals copied before the early return, so they are filled
    // in even when no looks are pending.
    images_.Finish(messages);
    db->looks.imagesNamed = images_.Named();
    db->looks.imagesResolved = images_.Resolved();
    if (pendingLooks_.empty()) return;
    CheckFieldLooks();
    // Every hero's model should say how it looks; one that does not is drawn as a plain figure.
    std::set<std::string> reported;
    for (const auto& [node, item] : pendingHeroes_) {
        const auto* hero = static_cast<const CharacterItem*>(item);
        // The insert stands last so that only ids really lacking a look are recorded. Three heroes
        // sharing one such model give one warning, on the first of them.
        if (!hero->model.Empty() && db->looks.Model(hero->model.id) == nullptr &&
            reported.insert(hero->model.id).second) {
            std::vector<std::string> lookIds;
            for (const auto& [id, look] : db->looks.models) lookIds.push_back(id);
            node.Child("model").Warning("model \"" + hero->model.id +
                                        "\" has no look in the \"looks\" section; it is drawn "
                                        "as a plain figure" +
                                        DidYouMean(hero->model.id, lookIds));
        }
    }
}

}  // namespace vantorra::data::loader
