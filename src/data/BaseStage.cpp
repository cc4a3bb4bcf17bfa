// The drop preview and JSON form shared by every stage kind.
#include "data/BaseStage.h"

#include "data/JsonForm.h"
#include "data/OrderedMap.h"

namespace vantorra::data {

// Works through the drops in list order and builds one preview per item id; the drop's own amount
// and chance are not read.
std::vector<PreviewItem> BaseStage::GetRewardItems() const {
    OrderedMap<std::string, PreviewItem> previews;
    for (const ItemDrop& drop : rewardItems) {
        // The id is read through the item pointer, so a drop without an item has to be left out
        // first.
        if (drop.item == nullptr) continue;
        PreviewItem preview;
        preview.id = drop.item->Id();
        preview.dataId = drop.item->Id();
        preview.amount = 1;
        preview.item = drop.item;
        // Keyed by item id, so a repeated drop overwrites its preview instead of adding a second
        // one.
        previews.Set(preview.id, preview);
    }
    return previews.Values();
}

std::string BaseStage::ChapterId() const {
    if (!chapter.empty()) return chapter;
    // Without a stage number the id takes the same path, so an id "2-5" gives chapter "2".
    const std::string& number = stageNumber.empty() ? Id() : stageNumber;
    const size_t dash = number.find('-');
    // Only the first dash counts: "1-3" and "1-3-2" both give "1", and "-3" gives an empty
    // chapter.
    return dash == std::string::npos ? number : number.substr(0, dash);
}

std::string BaseStage::ToJson() const {
    std::vector<std::string> unlockIds;
    unlockIds.reserve(unlockStages.size());
    for (const BaseStage* stage : unlockStages) {
        if (stage != nullptr) unlockIds.push_back(stage->Id());
    }
    JsonObject form;
    form.Text("id", Id())
        .Int("requireStamina", requireStamina)
        .Int("randomSoftCurrencyMinAmount", randomSoftCurrencyMinAmount)
        .Int("randomSoftCurrencyMaxAmount", randomSoftCurrencyMaxAmount)
        .Int("rewardPlayerExp", rewardPlayerExp)
        .Int("rewardCharacterExp", rewardCharacterExp)
        .Raw("rewardItems", JsonListOf(rewardItems));
    if (!rewardCurrencies.empty()) form.Raw("rewardCurrencies", JsonListOf(rewardCurrencies));
    return form.Raw("unlockStages", JsonTextList(unlockIds)).Str();
}

}  // namespace vantorra::data
