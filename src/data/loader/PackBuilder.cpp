// Running a pack load: reading the directory, parsing, the two passes, the whole-pack checks and
// the reference look-ups. The fields of each kind are read in ReadItems.cpp and its siblings.
#include "data/loader/PackBuilder.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/FileUtil.h"

namespace vantorra::data::loader {

namespace {

// The top-level keys a content file may hold, in the order their entries are read.
const char* const kSections[] = {"tiers",     "attackAnimations", "castAnimations", "environments",
                                 "skills",    "heroes",           "equipment",      "stages",
                                 "lootBoxes", "packages",         "helpers",        "game",
                                 "looks",     "sounds",           "languages"};

// Gives every kind one way to be created with its id: EnvironmentData is made empty and has its id
// assigned, the others take it in their constructor.
template <class T>
T* Make(GameDatabase& db, const std::string& id) {
    if constexpr (std::is_same_v<T, EnvironmentData>) {
        T* made = db.Create<T>();
        made->id = id;
        return made;
    } else {
        return db.Create<T>(id);
    }
}

// "12:5" style position of a byte offset, counted the way editors do (1-based).
std::pair<size_t, size_t> LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    const size_t end = std::min(byte, text.size());
    for (size_t i = 0; i + 1 < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The parser's own words without its "[json.exception...] parse error at line 1, column 2: "
// prefix, which we replace with our own position.
std::string ParserReason(const std::string& what) {
    // The search for ": " starts at "column " because the reason itself may hold colons. Messages
    // without a position, such as a number overflow, fall through to the cut after "] ".
    size_t at = what.find("column ");
    if (at != std::string::npos) {
        at = what.find(": ", at);
        if (at != std::string::npos) return what.substr(at + 2);
    }
    at = what.find("] ");
    return at == std::string::npos ? what : what.substr(at + 2);
}

}  // namespace

// Gives "file: path: reason", or "file: reason" when the message concerns the file as a whole and
// has no path.
std::string ContentMessage::ToString() const {
    std::string out = file;
    if (!path.empty()) out += ": " + path;
    out += ": " + reason;
    return out;
}

// Turns the readable path into a plain JSON pointer: "/heroes/3 (knight)/tier" becomes
// "/heroes/3/tier". Only a segment of digits followed by " (" is shortened; all other text is
// copied character by character.
std::string ContentMessage::Pointer() const {
    std::string pointer;
    size_t at = 0;
    while (at < path.size()) {
        pointer += path[at];
        const bool segmentStart = path[at] == '/';
        ++at;
        if (!segmentStart) continue;
        size_t digits = at;
        while (digits < path.size() && std::isdigit(static_cast<unsigned char>(path[digits])))
            ++digits;
        if (digits == at || path.compare(digits, 2, " (") != 0) continue;
        // An index followed by its entry's id: keep the index, drop " (id)" up to the ")" that
        // ends the segment.
        size_t close = path.find(')', digits);
        // An id may itself contain ")", so only one followed by "/" or the end of the path closes
        // the segment: "/heroes/3 (a)b)/tier" is cut after the second.
        while (close != std::string::npos && close + 1 < path.size() && path[close + 1] != '/') {
            close = path.find(')', close + 1);
        }
        if (close == std::string::npos) continue;
        pointer.append(path, at, digits - at);
        at = close + 1;
    }
    return pointer;
}

// The path is copied first and moved second. Members are initialized in the order they are
// declared, so packDirectory_ must stay declared ahead of images_ or it would copy a moved-from
// path.
PackBuilder::PackBuilder(std::filesystem::path directory)
    : db(std::make_unique<GameDatabase>()), packDirectory_(directory), images_(std::move(directory)) {
    // This points into the builder itself, so a builder that was copied or moved would still refer
    // to the old one's images_.
    messages.images = &images_;
}

void PackBuilder::ParseFile(ContentFile& file) {
    auto source = std::make_unique<SourceFile>();
    source->name = file.name;
    const bool parsed =
        source->document.Parse(file.text) || !ReportMalformed(file, source->document);
    // The text is not needed once parsed; freeing it here keeps one file's text at a time.
    std::string().swap(file.text);
    if (parsed) files_.push_back(std::move(source));
}

bool PackBuilder::ReportMalformed(const ContentFile& file, JsonDocument& document) {
    // The quick parser only knows that the text is malformed; nlohmann's parser says where and
    // why, in the words these messages have always had.
    nlohmann::json reference;
    try {
        // A pointer range reads faster than the string's iterators.
        reference = nlohmann::json::parse(file.text.data(), file.text.data() + file.text.size());
    } catch (const nlohmann::json::parse_error& error) {
        const auto [line, column] = LineAndColumn(file.text, error.byte);
        unreadableFiles_ = true;
        messages.Error(file.name, "",
                       "line " + std::to_string(line) + ", column " + std::to_string(column) +
                           ": malformed JSON: " + ParserReason(error.what()));
        return true;
    } catch (const nlohmann::json::exception& error) {
        // Number overflow ("1e400") and the like arrive as other exception kinds.
        unreadableFiles_ = true;
        messages.Error(file.name, "", "malformed JSON: " + ParserReason(error.what()));
        return true;
    }
    // Both parsers take the same texts; should they ever differ, the reference's reading stands,
    // read back from its canonical form.
    if (document.Parse(reference.dump())) return false;
    unreadableFiles_ = true;
    messages.Error(file.name, "", "malformed JSON: the file could not be read");
    return true;
}

// The id of an entry of the first pass, or nothing (reported) when it has none usable.
static std::optional<std::pair<std::string, Node>> EntryId(const Node& entry, const char* kind) {
    if (!entry.ExpectObject()) return std::nullopt;
    const auto found = entry.value->find("id");
    if (found == entry.value->end()) {
        entry.Error(MissingField(*entry.value, "id", std::string(" of the ") + kind));
        return std::nullopt;
    }
    Node idNode{entry.messages, entry.file, &*found, ChildPath(entry.Path(), "id")};
    if (!found->is_string() || found->get<std::string>().empty()) {
        idNode.Error(std::string("an id is a non-empty text, got ") +
                     (found->is_string() ? "an empty text" : DescribeType(*found)));
        return std::nullopt;
    }
    return std::make_pair(found->get<std::string>(), idNode);
}

// First half of reading an entry: the definition is created with nothing but its id and queued for
// SecondPass. Since every id is known before any field is read, an entry may refer to one that
// stands later or in another file.
template <class T>
T* PackBuilder::Register(const Node& entry, Registry<T>& registry,
                         std::vector<Pending<T>>& pending) {
    const auto id = EntryId(entry, registry.Kind());
    if (!id) return nullptr;
    T* definition = Make<T>(*db, id->first);
    registry.Add(id->first, definition, id->second);
    // Queued whatever the registry made of the id, so a duplicate still has its own definition and
    // its fields are still checked.
    pending.push_back(Pending<T>{entry, definition});
    return definition;
}

// Heroes and equipment go into the one items registry, so their ids share a single name space. The
// kind is passed in for EntryId's messages, as the registry serves both.
template <class T>
void PackBuilder::RegisterItem(const Node& entry, const char* kind,
                               std::vector<Pending<BaseItem>>& pending) {
    const auto id = EntryId(entry, kind);
    if (!id) return;
    T* item = db->Create<T>(id->first);
    items.Add(id->first, item, id->second);
    pending.push_back(Pending<BaseItem>{entry, item});
}

void PackBuilder::CheckSections(SourceFile& file) {
    Node root{&messages, &file.name, &file.Root(), ""};
    if (!root.value->is_object()) {
        root.Error(std::string("a content file holds an object of sections, got ") +
                   DescribeType(*root.value));
        return;
    }
    bool any = false;
    for (const auto& [key, value] : root.value->items()) {
        if (std::find_if(std::begin(kSections), std::end(kSections),
                         [&](const char* s) { return key == s; }) != std::end(kSections)) {
            any = true;
            continue;
        }
        std::string known;
        for (const char* s : kSections) known += known.empty() ? s : std::string(", ") + s;
        messages.Warning(file.name, ChildPath("", key),
                         "unknown section \"" + key + "\" (ignored; sections are " + known + ")" +
                             DidYouMean(key, {std::begin(kSections), std::end(kSections)}));
    }
    if (!any) root.Warning("the file holds no content section");
}

// Kind by kind, and file by file within a kind, so that ids register in the same order as the
// database lists them (every hero before any piece of equipment, for instance).
void PackBuilder::FirstPass() {
    for (const char* section : kSections) {
        const std::string name = section;
        for (auto& file : files_) {
            const Json* found = file->Root().Find(section);
            if (found == nullptr) continue;
            const Node node{&messages, &file->name, found, ChildPath("", section)};
            if (name == "game" || name == "looks" || name == "sounds") {
                std::vector<Node>& once = name == "game"    ? pendingGame_
                                          : name == "looks" ? pendingLooks_
                                                            : pendingSounds_;
                if (!once.empty()) {
                    node.Error("the " + (name == "game" ? std::string("game settings") : name) + " are" +
                               " given twice (first in " + *once.front().file + ")");
                } else if (node.ExpectObject()) {
                    once.push_back(node);
                }
                continue;
            }
            for (const Node& entry : node.Entries()) RegisterEntry(name, entry);
        }
    }
}

void PackBuilder::RegisterEntry(const std::string& name, const Node& entry) {
    if (name == "tiers") {
        Register(entry, tiers, pendingTiers_);
    } else if (name == "attackAnimations") {
        Register(entry, attackAnimations, pendingAttackAnimations_);
    } else if (name == "castAnimations") {
        Register(entry, castAnimations, pendingCastAnimations_);
    } else if (name == "environments") {
        Register(entry, environments, pendingEnvironments_);
    } else if (name == "skills") {
        Register(entry, skills, pendingSkills_);
    } else if (name == "heroes") {
        RegisterItem<CharacterItem>(entry, "hero", pendingHeroes_);
    } else if (name == "equipment") {
        RegisterItem<EquipmentItem>(entry, "piece of equipment", pendingEquipment_);
    } else if (name == "stages") {
        Register(entry, stages, pendingStages_);
    } else if (name == "lootBoxes") {
        Register(entry, lootBoxes, pendingLootBoxes_);
    } else if (name == "packages") {
        Register(entry, packages, pendingPackages_);
    } else if (name == "helpers") {
        // Helpers are not registered under an id, so the node alone is queued.
        if (entry.ExpectObject()) pendingHelpers_.push_back(entry);
    } else if (name == "languages") {
        ReadLanguage(entry);  // ReadLanguages.cpp; texts refer to nothing, so one pass is enough
    }
}

void PackBuilder::SecondPass() {
    // A repeated id was warned about in the first pass; only the first of it is listed.
    const auto listFirst = [](auto& registry, auto* definition, const std::string& id, auto& list) {
        if (registry.Find(id) == definition) list.push_back(definition);
    };
    for (auto& [node, tier] : pendingTiers_) {
        ReadTier(node, *tier);
        listFirst(tiers, tier, tier->Id(), db->tiers);
    }
    for (auto& [node, animation] : pendingAttackAnimations_) {
        ReadAttackAnimation(node, *animation);
        listFirst(attackAnimations, animation, animation->Id(), db->attackAnimations);
    }
    for (auto& [node, animation] : pendingCastAnimations_) {
        ReadCastAnimation(node, *animation);
        listFirst(castAnimations, animation, animation->Id(), db->castAnimations);
    }
    for (auto& [node, environment] : pendingEnvironments_) {
        ReadEnvironment(node, *environment);
        listFirst(environments, environment, environment->id, db->environments);
    }
    for (auto& [node, skill] : pendingSkills_) {
        ReadSkill(node, *skill);
        listFirst(skills, skill, skill->Id(), db->skills);
    }
    // The item list holds every hero, then every piece of equipment, each in file order.
    for (auto& [node, hero] : pendingHeroes_) {
        ReadHero(node, static_cast<CharacterItem&>(*hero));
        db->items.push_back(hero);
    }
    for (auto& [node, piece] : pendingEquipment_) {
        ReadEquipment(node, static_cast<EquipmentItem&>(*piece));
        db->items.push_back(piece);
    }
    for (auto& [node, stage] : pendingStages_) {
        ReadStage(node, *stage);
        db->stages.push_back(stage);
    }
    for (auto& [node, box] : pendingLootBoxes_) {
        ReadLootBox(node, *box);
        db->lootBoxes.push_back(box);
    }
    std::set<std::string> productIds;
    for (auto& [node, package] : pendingPackages_) {
        ReadPackage(node, *package);
        if (!package->productId.empty() && !productIds.insert(package->productId).second) {
            node.Warning("duplicate product id \"" + package->productId +
                         "\"; the first package with it is offered");
        }
        db->iapPackages.push_back(package);
    }
    for (const Node& node : pendingHelpers_) {
        FakePlayer helper;
        ReadHelper(node, helper);
        db->fakePlayers.push_back(helper);
    }
    if (pendingGame_.empty()) {
        messages.Warning("(pack)", "", "no \"game\" section: every game setting keeps its default");
    } else {
        ReadGame(pendingGame_.front());
    }
    if (!pendingLooks_.empty()) ReadLooks(pendingLooks_.front());
    if (!pendingSounds_.empty()) ReadSounds(pendingSounds_.front());
}

void PackBuilder::CheckPack() {
    // An element the game does not list takes part in no advantage: most likely a misspelling.
    std::set<std::string> elements;
    for (const ElementInfo& element : db->elements.elements) elements.insert(element.id);
    for (const auto& [node, item] : pendingHeroes_) {
        const auto* hero = static_cast<const CharacterItem*>(item);
        if (!hero->element.empty() && elements.count(hero->element) == 0) {
            node.Warning("element \"" + hero->element +
                         "\" is not one of the game's elements; it has no advantage either way");
        }
    }
    // Stages nobody can reach are almost always a forgotten unlock entry.
    std::set<const BaseStage*> reached;
    std::vector<const BaseStage*> open(db->unlockStages.begin(), db->unlockStages.end());
    while (!open.empty()) {
        const BaseStage* stage = open.back();
        open.pop_back();
        if (stage == nullptr || !reached.insert(stage).second) continue;
        for (const BaseStage* next : stage->unlockStages) open.push_back(next);
    }
    for (const auto& [node, stage] : pendingStages_) {
        if (stages.Find(stage->Id()) != stage) continue;  // a duplicate, already reported
        if (reached.count(stage) == 0) {
            node.Warning("stage \"" + stage->Id() +
                         "\" is not reached by any unlock chain from the game's unlockStages");
        }
    }

    // Helpers are read before the game settings, so their player level is checked here.
    const int playerMaxLevel = std::max(1, db->playerMaxLevel);
    for (size_t i = 0; i < pendingHelpers_.size() && i < db->fakePlayers.size(); ++i) {
        FakePlayer& helper = db->fakePlayers[i];
        if (helper.level <= playerMaxLevel) continue;
        pendingHelpers_[i].Child("level").Warning(
            "level " + std::to_string(helper.level) + " is above the game's playerMaxLevel " +
            std::to_string(playerMaxLevel) + "; the helper stands at level " +
            std::to_string(playerMaxLevel));
        helper.level = playerMaxLevel;
    }

    if (db->softCurrency.id == db->hardCurrency.id && !pendingGame_.empty()) {
        pendingGame_.front().Warning("the soft and hard currency share the id \"" +
                                     db->softCurrency.id + "\"; the hard currency replaces it");
    }
    std::vector<std::string> currencyIds{db->softCurrency.id, db->hardCurrency.id};
    for (size_t i = 0; i < db->currencies.size() && i < pendingCurrencies_.size(); ++i) {
        const std::string& id = db->currencies[i].id;
        if (std::find(currencyIds.begin(), currencyIds.end(), id) != currencyIds.end()) {
            pendingCurrencies_[i].Warning("the currency \"" + id +
                                          "\" is listed already; this entry is left out");
        } else {
            currencyIds.push_back(id);
        }
    }
    for (const Node& node : pendingCurrencyRefs_) {
        const std::string id = node.value->get<std::string>();
        if (std::find(currencyIds.begin(), currencyIds.end(), id) == currencyIds.end()) {
            node.Error("unknown currency \"" + id + "\"" + DidYouMean(id, currencyIds));
        }
    }
}

// Looks up the id a node holds. Base is what the registry stores and T what the caller needs,
// which may be narrower. Every failure gives null, and callers have to cope with it.
template <class T, class Base>
const T* PackBuilder::Ref(const Node& node, Registry<Base>& registry, const char* kind) {
    // An absent field gives null without a message, which lets optional references be left out; a
    // caller that needs the field reports it through Required, as ReadItemAmount does.
    if (!node.Present()) return nullptr;
    if (!node.value->is_string()) {
        node.Error(std::string("expected the id of a ") + kind + ", got " +
                   DescribeType(*node.value));
        return nullptr;
    }
    const std::string id = node.value->get<std::string>();
    Base* found = registry.Find(id);
    if (found == nullptr) {
        // With a file unreadable its ids are unknown too; the parse error says what to fix.
        if (!unreadableFiles_) {
            // Suggestions are drawn from ids of type T only, so a mistyped hero is not answered
            // with a piece of equipment.
            node.Error(std::string("unknown ") + kind + " \"" + id + "\"" +
                       DidYouMean(id, registry.template IdsOf<T>()));
        }
        return nullptr;
    }
    // Needed where one registry holds several types: an equipment id "sword" given where a hero is
    // wanted is found, fails this cast and is reported as not a hero.
    const T* cast = dynamic_cast<const T*>(found);
    if (cast == nullptr) {
        node.Error("\"" + id + "\" is not a " + kind);
        return nullptr;
    }
    return cast;
}

const ItemTier* PackBuilder::RefTier(const Node& node) {
    return Ref<ItemTier>(node, tiers, "tier");
}
const AttackAnimationData* PackBuilder::RefAttackAnimation(const Node& node) {
    return Ref<AttackAnimationData>(node, attackAnimations, "attack animation");
}
const SkillCastAnimationData* PackBuilder::RefCastAnimation(const Node& node) {
    return Ref<SkillCastAnimationData>(node, castAnimations, "cast animation");
}
const EnvironmentData* PackBuilder::RefEnvironment(const Node& node) {
    return Ref<EnvironmentData>(node, environments, "environment");
}
const Skill* PackBuilder::RefSkill(const Node& node) {
    return Ref<Skill>(node, skills, "skill");
}
// Accepts a hero or a piece of equipment; the two functions below search the same registry but
// narrow the result to one of them.
const BaseItem* PackBuilder::RefItem(const Node& node) {
    return Ref<BaseItem>(node, items, "item");
}
const CharacterItem* PackBuilder::RefHero(const Node& node) {
    return Ref<CharacterItem>(node, items, "hero");
}
const EquipmentItem* PackBuilder::RefEquipment(const Node& node) {
    return Ref<EquipmentItem>(node, items, "piece of equipment");
}
const Stage* PackBuilder::RefStage(const Node& node) {
    return Ref<Stage>(node, stages, "stage");
}

// Lowers a level to what its tier allows and warns: level 12 in a tier with a maximum of 10
// becomes 10. A tier maximum below 1 counts as 1. Only the upper end is checked, so a level that
// is too low comes back unchanged.
int PackBuilder::ClampToMaxLevel(const Node& node, int level, const ItemTier* tier,
                                 const char* who) {
    // Without a tier there is no limit to hold the level against.
    if (tier == nullptr) return level;
    const int maxLevel = std::max(1, tier->maxLevel);
    if (level <= maxLevel) return level;
    node.Warning("level " + std::to_string(level) + " is above the maximum level " +
                 std::to_string(maxLevel) + " of tier \"" + tier->Id() + "\"; " + who +
                 " stands at level " + std::to_string(maxLevel));
    return maxLevel;
}

// Writes to out only on full success, so after false the caller's value is as it was.
bool PackBuilder::ReadItemAmount(const Node& node, ItemAmount& out) {
    ObjectReader reader(node);
    if (!reader.Valid()) return false;
    ItemAmount amount;
    bool ok = reader.Required("item") && reader.Required("amount");
    amount.item = RefItem(reader.Field("item"));
    // The call stands left of && so that the amount is still checked when something before it has
    // failed.
    ok = reader.Int("amount", amount.amount, 1, INT_MAX, "an amount is at least 1") && ok;
    if (!ok || amount.item == nullptr) return false;
    out = amount;
    return true;
}

bool PackBuilder::RefCurrency(const Node& node, std::string& out) {
    if (!node.Present()) return false;
    if (!node.value->is_string()) {
        node.Error(std::string("expected the id of a currency, got ") + DescribeType(*node.value));
        return false;
    }
    if (node.value->get<std::string>().empty()) {
        node.Error("a currency id cannot be empty");
        return false;
    }
    out = node.value->get<std::string>();
    // Kept past this read, so with its path spelled out rather than pointing at its parents.
    pendingCurrencyRefs_.push_back(
        Node{node.messages, node.file, node.value, node.Path(), nullptr, {}});
    return true;
}

bool PackBuilder::ReadCurrencyAmount(const Node& node, CurrencyAmount& out) {
    ObjectReader reader(node);
    if (!reader.Valid()) return false;
    CurrencyAmount amount;
    bool ok = reader.Required("currency") && reader.Required("amount");
    ok = RefCurrency(reader.Field("currency"), amount.currency) && ok;
    ok = reader.Int("amount", amount.amount, 1, INT_MAX, "an amount is at least 1") && ok;
    if (!ok) return false;
    out = amount;
    return true;
}

void PackBuilder::ReadCurrencyAmounts(const Node& list, std::vector<CurrencyAmount>& out) {
    for (const Node& entry : list.Entries()) {
        CurrencyAmount amount;
        if (ReadCurrencyAmount(entry, amount)) out.push_back(amount);
    }
}

ContentLoadResult PackBuilder::Build(std::vector<ContentFile> files) {
    std::sort(files.begin(), files.end(),
              [](const ContentFile& a, const ContentFile& b) { return a.name < b.name; });
    for (ContentFile& file : files) ParseFile(file);
    for (auto& file : files_) CheckSections(*file);
    FirstPass();
    SecondPass();
    CheckPack();
    CheckLooks();
    ReleaseDocuments();

    ContentLoadResult result;
    result.errors = std::move(messages.errors);
    // While a file cannot be parsed, what it holds is missing from the pack, and the warnings
    // that follow (a stage nobody reaches, a model with no look) would blame the files that are
    // fine. The pack is refused anyway; its real warnings show once every file parses.
    if (!unreadableFiles_) result.warnings = std::move(messages.warnings);
    if (result.errors.empty()) {
        db->Setup();
        result.database = std::move(db);
    }
    return result;
}

void PackBuilder::ReleaseDocuments() {
    pendingTiers_.clear();
    pendingAttackAnimations_.clear();
    pendingCastAnimations_.clear();
    pendingEnvironments_.clear();
    pendingSkills_.clear();
    pendingHeroes_.clear();
    pendingEquipment_.clear();
    pendingStages_.clear();
    pendingLootBoxes_.clear();
    pendingPackages_.clear();
    pendingHelpers_.clear();
    pendingGame_.clear();
    pendingLooks_.clear();
    pendingSounds_.clear();
    files_.clear();
}

// Loads a pack from texts already in memory. The builder gets no directory here, unlike in
// LoadContentPack.
ContentLoadResult LoadContentFiles(std::vector<ContentFile> files) {
    if (files.empty()) {
        ContentLoadResult result;
        result.errors.push_back(ContentMessage{"(pack)", "", "no content files (*.json)"});
        return result;
    }
    return PackBuilder().Build(std::move(files));
}

ContentLoadResult LoadContentPack(const std::filesystem::path& directory) {
    ContentLoadResult failed;
    const std::string shown = directory.string();
    std::error_code code;
    if (!std::filesystem::exists(directory, code)) {
        failed.errors.push_back(ContentMessage{shown, "", "the content directory does not exist"});
        return failed;
    }
    if (!std::filesystem::is_directory(directory, code)) {
        failed.errors.push_back(ContentMessage{shown, "", "not a directory"});
        return failed;
    }
    std::vector<ContentFile> files;
    std::vector<ContentMessage> readErrors;
    std::filesystem::directory_iterator it(directory, code);
    if (code) {
        failed.errors.push_back(ContentMessage{shown, "", "cannot list: " + code.message()});
        return failed;
    }
    for (const auto& entry : it) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().filename().string();
        // Every *.json here is meant as content: one that cannot be read is named, never skipped,
        // or the sections it held would be reported missing from the files that refer to them.
        // A pack's own files may be links to files it shares with other packs (a language), so
        // they are not held inside the directory; the files its content names are.
        engine::FileRead read =
            engine::ReadRegularFile(entry.path(), {.maxBytes = kMaxContentFileBytes});
        if (!read.Ok()) {
            readErrors.push_back(ContentMessage{name, "", read.reason});
        } else {
            files.push_back(ContentFile{name, std::move(read.bytes)});
        }
    }
    std::sort(readErrors.begin(), readErrors.end(),
              [](const ContentMessage& a, const ContentMessage& b) { return a.file < b.file; });
    if (files.empty() && readErrors.empty()) {
        failed.errors.push_back(ContentMessage{shown, "", "no content files (*.json) here"});
        return failed;
    }
    ContentLoadResult result = PackBuilder(directory).Build(std::move(files));
    if (!readErrors.empty()) {
        result.errors.insert(result.errors.begin(), readErrors.begin(), readErrors.end());
        result.warnings.clear();  // as for a file that does not parse (Build)
        result.database.reset();
    }
    return result;
}

}  // namespace vantorra::data::loader
