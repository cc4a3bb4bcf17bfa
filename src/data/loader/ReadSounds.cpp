// Reading the sounds section: the clip table, the models' and the shared clips, the interface
// taps. Sound files are named like images (ImageResolver.h): "ROOT:relative/path" under a named
// art root's sound directory, or a path inside the pack; never an absolute path. Each file is
// checked here (it is a regular file that stays inside its base once links are followed, and it
// starts like an OGG or WAV file); it is decoded when it first plays.
#include <set>
#include <string_view>

#include "data/loader/ImageResolver.h"
#include "data/loader/PackBuilder.h"
#include "engine/FileUtil.h"

namespace vantorra::data::loader {

namespace {

// Counts the files that are kept for a clip, not the names that are listed.
constexpr size_t kMaxFilesPerClip = 64;
// The player refuses a larger file too (engine/audio/AudioClip.cpp).
constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;

// Turns sound names into checked file paths and remembers each answer, so a file named by several
// clips is opened once. Call Resolve for each name, then Finish once to report the art roots that
// are not installed. The two counts are complete only after the last Resolve.
class SoundResolver {
public:
    explicit SoundResolver(std::filesystem::path packDirectory)
        : packDirectory_(std::move(packDirectory)) {}

    // The file `name` resolves to, or "" with a warning at `node` (files under a root that is not
    // installed are only counted, for Finish).
    std::string Resolve(const Node& node, const std::string& name) {
        // A name seen before is answered from memory. Its problem is reported again at the new
        // place, so the author finds each use of a bad file, but the counts do not move.
        const auto found = seen_.find(name);
        if (found != seen_.end()) {
            if (!found->second.problem.empty()) Report(node, name, found->second);
            return found->second.path;
        }
        // The entry is made before the file is looked at, so names that fail are counted by
        // Named() too. The reference stays valid while it is filled in, as a std::map does not
        // move its elements.
        Seen& seen = seen_[name];
        const ArtFileLocation location = LocateArtFile(name, ArtKind::Sounds, packDirectory_);
        // Returning here leaves both path and problem empty. A second use of the same name
        // therefore gives "" without a warning and does not raise the count, so the number in
        // Finish is one of distinct names.
        if (!location.absentRoot.empty()) {
            ++absentRoots_[location.absentRoot];
            return {};
        }
        seen.problem = location.problem;
        const std::filesystem::path& file = location.file;
        if (seen.problem.empty()) {
            // Twelve bytes are enough to tell the format: an OGG file has "OggS" in bytes 0 to 3,
            // and a WAV file has "RIFF" in bytes 0 to 3 and "WAVE" in bytes 8 to 11. Bytes 4 to 7
            // of a WAV hold a size and are not compared.
            const engine::FileRead read = engine::ReadRegularFile(
                file, {.maxBytes = kMaxSoundFileBytes, .root = location.base, .headBytes = 12});
            const std::string_view head = read.bytes;
            if (read.status == engine::FileRead::Status::Missing) {
                // The problem texts are the middle of a sentence: Report puts the file name before
                // them and the consequence after them, so a new one has to start with a verb.
                seen.problem = "was not found (" + file.string() + ")";
                seen.hint = NearbyFile(name, file);
            } else if (read.status == engine::FileRead::Status::LeavesRoot) {
                seen.problem = location.LeavesBase();
            } else if (!read.Ok()) {
                seen.problem = read.reason + " (" + file.string() + ")";
            } else if (head.size() < 12 ||
                       (head.substr(0, 4) != "OggS" &&
                        (head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE"))) {
                seen.problem = "is neither an OGG nor a WAV file (" + file.string() + ")";
            } else {
                // The path is set only when every check has passed, so callers can take an empty
                // path as "do not use this file".
                seen.path = file.string();
                ++resolved_;
            }
        }
        if (!seen.problem.empty()) Report(node, name, seen);
        return seen.path;
    }

    // Gives one warning for each root instead of one for each file: 40 different names under one
    // root give a single message with the number 40. It belongs to no single node, so it is placed
    // at the pack.
    void Finish(Messages& messages) const {
        for (const auto& [root, count] : absentRoots_) {
            messages.Warning("(pack)", "",
                             "the sounds of the art root \"" + root + "\" are not installed (set " +
                                 ArtRootVariable(root, ArtKind::Sounds) +
                                 " or install its package); " + std::to_string(count) +
                                 " sound file(s) under it could not be found and the game's own "
                                 "sounds play instead");
        }
    }

    // Distinct names, including those that failed or lie under an absent root. The difference from
    // Resolved() is the number of names without a playable file.
    int Named() const { return static_cast<int>(seen_.size()); }
    int Resolved() const { return resolved_; }

private:
    // What is known about one name. A path means the file passed the checks, a problem means it
    // was refused, and neither means that its art root is not installed.
    struct Seen {
        std::string path;
        std::string problem;
        std::string hint;
    };
    static void Report(const Node& node, const std::string& name, const Seen& seen) {
        node.Warning("sound file \"" + name + "\" " + seen.problem +
                     "; the game's own sound plays instead" + seen.hint);
    }
    std::filesystem::path packDirectory_;
    std::map<std::string, Seen> seen_;
    std::map<std::string, int> absentRoots_;
    int resolved_ = 0;
};

}  // namespace

// Reads the clip table first, because the defaults, the models and the interface taps refer to
// clips by id. The animations and the heroes must have been read before this runs: their tables
// are searched here to check animation ids and to learn which models are in use.
void PackBuilder::ReadSounds(const Node& node) {
    ObjectReader reader(node);
    if (!reader.Valid()) return;
    SoundTable& sounds = db->sounds;
    SoundResolver resolver(packDirectory_);

    for (const Node& entry : reader.Field("clips").Entries()) {
        ObjectReader clipReader(entry);
        if (!clipReader.Valid()) continue;
        SoundClip clip;
        if (!clipReader.RequiredText("id", clip.id)) continue;
        const Node files = clipReader.Field("files");
        if (!clipReader.Required("files")) continue;
        const std::vector<Node> entries = files.Entries();
        // The clip is still added without files, so that references to its id are not reported as
        // unknown as well.
        if (files.value->is_array() && entries.empty()) {
            files.Warning("clip \"" + clip.id + "\" names no file; the game's own sound plays");
        }
        for (const Node& file : entries) {
            if (!file.value->is_string()) {
                file.Error(std::string("a sound file is a name, got ") + DescribeType(*file.value));
                continue;
            }
            // Only files that passed are counted. A list of 70 names of which 10 cannot play ends
            // with 60 files and does not meet the limit. Once the limit is met, one error is given
            // and the rest of the list is left unread.
            if (clip.files.size() >= kMaxFilesPerClip) {
                file.Error("more than " + std::to_string(kMaxFilesPerClip) + " files in a clip");
                break;
            }
            const std::string name = file.value->get<std::string>();
            const std::string path = resolver.Resolve(file, name);
            // A file that cannot play is dropped; its warning already says so.
            if (!path.empty()) clip.files.push_back({name, path, *file.file + ": " + file.Path()});
        }
        // The id is copied out first because the clip is moved into the table in the next call,
        // and the warning still needs the id afterwards.
        const std::string id = clip.id;
        if (!sounds.clips.Add(id, std::move(clip))) {
            entry.Warning("duplicate clip \"" + id + "\"; the first one is used");
        }
    }

    // The ids are gathered once, after the table is complete, to suggest a near match for a
    // misspelled clip.
    std::vector<std::string> clipIds;
    for (const auto& [id, clip] : sounds.clips) clipIds.push_back(id);
    // A clip id that names nothing is an authoring slip, refused like any unknown reference.
    auto readClip = [&](ObjectReader& owner, std::string_view key, std::string& out) {
        std::string id;
        // When the key is absent or the clip unknown, `out` keeps what it had, so an unset sound
        // stays at its default.
        if (!owner.Text(key, id)) return;
        if (sounds.clips.Find(id) == nullptr) {
            owner.Field(key).Error("unknown clip \"" + id + "\"" + DidYouMean(id, clipIds));
            return;
        }
        out = id;
    };
    // The shared defaults and each model have the same shape, so both are read by this one
    // function.
    auto readModelSounds = [&](ObjectReader& owner, ModelSounds& out) {
        readClip(owner, "attack", out.attack);
        readClip(owner, "cast", out.cast);
        readClip(owner, "hit", out.hit);
        readClip(owner, "death", out.death);
        const Node animations = owner.Field("animations");
        if (!animations.Present() || !animations.ExpectObject()) return;
        ObjectReader byAnimation(animations);
        for (const auto& [animationId, value] : animations.value->items()) {
            const Node field = byAnimation.Field(animationId);
            // Attack animations are searched first, so an id found in both tables is taken as the
            // attack animation.
            const AnimationData* animation = attackAnimations.Find(animationId);
            if (animation == nullptr) animation = castAnimations.Find(animationId);
            if (animation == nullptr) {
                std::vector<std::string> known = attackAnimations.IdsOf<AttackAnimationData>();
                for (auto& id : castAnimations.IdsOf<SkillCastAnimationData>()) known.push_back(id);
                field.Error("unknown attack or cast animation \"" + animationId + "\"" +
                            DidYouMean(animationId, known));
                continue;
            }
            std::string clip;
            readClip(byAnimation, animationId, clip);
            // Stored by the action state and not by the animation id. If two animations have the
            // same state, say 3, they share one slot and the one visited later replaces the other.
            if (!clip.empty()) out.byActionState[animation->animationActionState] = clip;
        }
    };

    const Node defaults = reader.Field("defaults");
    if (defaults.Present()) {
        ObjectReader shared(defaults);
        if (shared.Valid()) readModelSounds(shared, sounds.defaults);
    }
    std::set<std::string> heroModels;
    // The cast needs each item in pendingHeroes_ to be a CharacterItem. The list covers foes too,
    // as a foe refers to a hero by id.
    for (const auto& [heroNode, item] : pendingHeroes_) {
        heroModels.insert(static_cast<const CharacterItem*>(item)->model.id);
    }
    for (const Node& entry : reader.Field("models").Entries()) {
        ObjectReader model(entry);
        if (!model.Valid()) continue;
        std::string id;
        if (!model.RequiredText("id", id)) continue;
        ModelSounds own;
        // Read before the duplicate check, so wrong clip names in a repeated model are reported
        // too.
        readModelSounds(model, own);
        // Only a warning: the sounds of an unused model are still added to the table.
        if (heroModels.count(id) == 0) {
            model.Field("id").Warning("no hero or foe uses model \"" + id +
                                      "\"; its sounds are never heard");
        }
        if (!sounds.models.Add(id, std::move(own))) {
            entry.Warning("duplicate model \"" + id + "\"; the first one is used");
        }
    }

    const Node taps = reader.Field("interface");
    if (taps.Present()) {
        ObjectReader tapReader(taps);
        // The loop turns each number from 0 up to the count into an enum value and an array index,
        // so the values of InterfaceSound have to run without gaps from 0.
        for (int i = 0; i < kInterfaceSoundCount; ++i) {
            readClip(tapReader, InterfaceSoundName(static_cast<InterfaceSound>(i)),
                     sounds.interfaceClips[static_cast<size_t>(i)]);
        }
    }
    // Comes after the clips, the only place that calls Resolve, so that the warnings and the two
    // counts cover all the names.
    resolver.Finish(messages);
    sounds.filesNamed = resolver.Named();
    sounds.filesResolved = resolver.Resolved();
}

}  // namespace vantorra::data::loader
