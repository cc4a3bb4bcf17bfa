// Random foe groups and the foe preview of a turn-based stage.
#include "data/Stage.h"

#include "data/CharacterItem.h"
#include "data/JsonForm.h"
#include "data/OrderedMap.h"
#include "data/WeightedRandomizer.h"

namespace vantorra::data {

namespace {

// Adds to the map the caller passes, so repeats are dropped across groups and waves too. A
// character "wolf" at level 3 met twice gives one "wolf_3" entry, which keeps its first position.
void AddFoes(const std::vector<StageFoe>& foes, OrderedMap<std::string, PreviewItem>& previews) {
    for (const StageFoe& foe : foes) {
        // An empty slot has nothing to preview, and the lines below dereference the character.
        if (foe.character == nullptr) continue;
        PreviewItem preview = PreviewItem::AtLevel(*foe.character, foe.level);
        preview.id = foe.character->Id() + "_" + std::to_string(foe.level);
        previews.Set(preview.id, preview);
    }
}

}  // namespace

std::string EnvironmentData::ToJson() const {
    std::vector<std::string> objects;
    for (const AssetRef& object : environmentObjects) objects.push_back(object.id);
    return JsonObject().Text("id", id).Raw("environmentObjects", JsonTextList(objects)).Str();
}

const StageRandomFoe* Stage::RandomFoes(engine::RandomGenerator& random) const {
    WeightedRandomizer<const StageRandomFoe*>::Weights weights;
    // Keyed by address, so two groups with equal content remain separate entries with their own
    // weights. The picked pointer refers into `randomFoes` and holds only while that vector is
    // unchanged.
    for (const StageRandomFoe& group : randomFoes) weights.Add(&group, group.randomWeight);
    return WeightedRandomizer<const StageRandomFoe*>::From(std::move(weights)).TakeOne(random);
}

std::vector<PreviewItem> Stage::GetCharacters() const {
    OrderedMap<std::string, PreviewItem> previews;
    for (const StageRandomFoe& group : randomFoes) AddFoes(group.foes, previews);
    for (const StageWave& wave : waves) {
        // A wave without foes of its own adds nothing here; the groups it draws from were added
        // above.
        if (!wave.useRandomFoes) AddFoes(wave.foes, previews);
    }
    return previews.Values();
}

}  // namespace vantorra::data
