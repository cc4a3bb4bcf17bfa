// Loot box and package shop views.
#include "screens/UIShop.h"

#include <algorithm>

#include "app/routing/ServiceResultRouting.h"
#include "data/GameDatabase.h"
#include "data/ItemTier.h"
#include "engine/Settings.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerLootBoxPity.h"
#include "screens/ScreenDrawing.h"
#include "screens/ScreenServices.h"

namespace vantorra::screens {

using data::LootBox;
using data::LootBoxRequirementType;

// Draws the shop's loot boxes and purchase packages and starts their buying. A manager's Show
// keeps the database entries whose ids ServiceResultRouting lists and passes them to its list,
// which gives one view to each entry. A tap on a loot box runs from OnClickOpen, which checks the
// balance and may ask, to Open, which calls the service and shows the items it answers with. A
// package goes to ScreenServices::Purchase instead. Guarantee texts come from counts kept for the
// player, so they are drawn again once RefreshGuarantees has its answer. Callbacks that touch a
// view hold a Ref and test it, since the view may be gone by then.
std::vector<LootBoxRewardChance> UILootBox::RewardChances(const LootBox& box) {
    int64_t sum = 0;
    // Summed in 64 bits, so that many large int weights cannot overflow the total.
    for (const auto& reward : box.lootboxRewards) sum += std::max(reward.randomWeight, 0);
    std::vector<LootBoxRewardChance> chances;
    chances.reserve(box.lootboxRewards.size());
    for (const auto& reward : box.lootboxRewards) {
        // Weights 1, 3 and -5 sum to 4 and give 25, 75 and 0 percent. The factor 100.0 makes the
        // product a double before the division, so nothing is cut to whole numbers.
        const float percent = sum > 0 ? static_cast<float>(std::max(reward.randomWeight, 0) *
                                                           100.0 / static_cast<double>(sum))
                                      : 0.0f;
        // Points into the box's own reward vector: the result must not outlive the box or a change
        // to that vector.
        chances.push_back({&reward, percent});
    }
    return chances;
}

std::vector<UILootBox::ChanceRow> UILootBox::RewardChanceRows(const LootBox& box) {
    std::vector<ChanceRow> rows;
    for (const LootBoxRewardChance& chance : RewardChances(box)) {
        const data::BaseItem* item = chance.reward->rewardItem.item;
        // A reward without an item gets no row, yet its weight stayed in the sum. With weights 1
        // and 3, the second lacking its item, the only row reads 25.00% and the rows do not add up
        // to 100.
        if (item == nullptr) continue;
        ChanceRow row{item->LocalTitle(), app::FormatN2(chance.percent) + "%"};
        if (chance.reward->Amount() > 1) row.reward += " x" + N0(chance.reward->Amount());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string UILootBox::RewardChancesText(const LootBox& box) {
    std::string text;
    for (const ChanceRow& row : RewardChanceRows(box)) {
        // The break goes before every row but the first, so the text has no empty line at its end.
        if (!text.empty()) text += "\n";
        text += row.reward + "  " + row.chance;
    }
    return text;
}

std::string UILootBox::GuaranteeText(const LootBox& box) {
    // Must stay ahead of the tier access below, which relies on an active guarantee having a tier.
    if (!box.guarantee.Active()) return "";
    const int left = player::PlayerLootBoxPity::DrawsLeft(box);
    const std::string tier = box.guarantee.tier->LocalTitle();
    // One draw left, or fewer, takes the "next" text, which has only the tier to fill in; from two
    // upwards the number is shown too.
    if (left <= 1) {
        return app::CompositeFormat(
            app::LanguageManager::GetText(app::GameText::LOOT_BOX_GUARANTEE_NEXT), {tier});
    }
    return app::CompositeFormat(app::LanguageManager::GetText(app::GameText::LOOT_BOX_GUARANTEE),
                                {tier, N0(left)});
}

std::string UILootBox::PriceCurrencyId(const LootBox& box) {
    const data::GameDatabase* database = data::GameDatabase::Current();
    // Without a loaded database the box's own currency field is the fallback.
    return database != nullptr ? box.PriceCurrencyId(*database) : box.requirementCurrency;
}

int UILootBox::PackIndex(const LootBox& box, int packIndex) {
    // With three packs, 0 to 2 stay as they are, while 3 and -1 become 0. A box without packs also
    // yields 0, which is no valid index there, so callers test for empty packs first.
    if (packIndex < 0 || packIndex >= static_cast<int>(box.lootboxPacks.size())) return 0;
    return packIndex;
}

void UILootBox::UpdateData() {
    SetText(textTitle, data ? data->LocalTitle() : "");
    SetText(textDescription, data ? data->LocalDescription() : "");
    DrawIcon(imageIcon.Get(), data ? &data->icon : nullptr);
    SetText(textRewardChances, data ? RewardChancesText(*data) : "");
    SetText(textGuarantee, data ? GuaranteeText(*data) : "");
    for (size_t i = 0; i < uiCurrencies.size(); ++i) {
        UICurrency* view = uiCurrencies[i].Get();
        if (view == nullptr) continue;
        // Emptied first, so a view reused for a box without packs does not keep the last box's
        // price.
        view->SetData(nullptr);
        if (data == nullptr || data->lootboxPacks.empty()) continue;
        // The same mapping as in OnClickOpen, so a view shows the price its index would pay. With
        // one pack and three views, all three show pack 0's price.
        const auto& pack =
            data->lootboxPacks[static_cast<size_t>(PackIndex(*data, static_cast<int>(i)))];
        view->SetData(UICurrency::PriceIn(PriceCurrencyId(*data), pack.price));
    }
}

void UILootBox::Clear() {
    SetText(textTitle, "");
    SetText(textDescription, "");
    SetText(textRewardChances, "");
    SetText(textGuarantee, "");
    DrawIcon(imageIcon.Get(), nullptr);
}

void UILootBox::OnClickOpen(int packIndex) {
    // A box without packs cannot be bought: there is no price to check.
    if (data == nullptr || data->lootboxPacks.empty()) return;
    // Mapped before the price is read, so the balance check, the question and Open all speak of
    // the same pack.
    packIndex = PackIndex(*data, packIndex);
    const int price = data->lootboxPacks[static_cast<size_t>(packIndex)].price;
    const std::string currencyId = PriceCurrencyId(*data);
    if (!player::PlayerCurrency::HaveEnough(currencyId, price)) {
        ScreenServices::WarnNotEnoughCurrency(currencyId);
        return;
    }
    // Unset counts as 0, which asks. Skipping the question does not skip the balance check, which
    // has already run above.
    if (engine::Settings::GetInt(kSkipConfirmSetting, 0) != 0) {
        Open(packIndex);
        return;
    }
    // The price and what is left after it, before anything is spent.
    const auto balance = player::PlayerCurrency::Of(currencyId);
    // No balance record counts as 0. Holding 250 at a price of 100, the question shows 250 now and
    // 150 afterwards.
    const double have = balance ? balance->Amount() : 0;
    const std::string currency = CurrencyTitle(currencyId);
    const int amount = data->lootboxPacks[static_cast<size_t>(packIndex)].openAmount;
    engine::Ref<UILootBox> self(this);
    ScreenServices::Confirm(
        app::LanguageManager::GetText(app::GameText::TITLE_CONFIRM_DIALOG),
        app::CompositeFormat(app::LanguageManager::GetText(app::GameText::CONFIRM_LOOT_BOX),
                             {data->LocalTitle(), N0(amount), N0(price), currency,
                              app::FormatN0(have), app::FormatN0(have - price)}),
        [self, packIndex] {
            // Runs when the player agrees, perhaps much later; if the view has been destroyed,
            // nothing is bought.
            if (UILootBox* view = self.Get()) view->Open(packIndex);
        });
}

// Checks neither the balance nor the index: both are OnClickOpen's work, so a direct caller has to
// pass an index that is already in range.
void UILootBox::Open(int packIndex) {
    if (data == nullptr || data->lootboxPacks.empty()) return;
    service::BaseGameService* gameService = ScreenServices::GameService();
    if (gameService == nullptr) return;
    engine::Ref<UILootBox> self(this);
    // Copied now, because the answer may arrive after the view has gone and its data can no longer
    // be read.
    const bool guaranteed = data->guarantee.Active();
    gameService->OpenLootBox(
        data->Id(), packIndex,
        [self, guaranteed](std::shared_ptr<service::ItemResult> result) {
            // Created records come first, then those the draw only changed, so an item that went
            // into an existing record still gets a card. With neither, no dialog opens.
            ScreenServices::Items rewards;
            for (const auto& item : result->createItems) rewards.push_back(item);
            for (const auto& item : result->updateItems) rewards.push_back(item);
            if (!rewards.empty()) ScreenServices::ShowRewardItemsDialog(rewards);
            // The count the service kept moved with this purchase: read it back for the card.
            if (guaranteed)
                RefreshGuarantees([self] {
                    // UpdateData draws the whole card, and through GuaranteeText picks up the new
                    // count.
                    if (UILootBox* view = self.Get()) view->UpdateData();
                });
        },
        [](const std::string& error) { ScreenServices::OnGameServiceError(error); });
}

void UILootBox::RefreshGuarantees(std::function<void()> onLoaded) {
    service::BaseGameService* gameService = ScreenServices::GameService();
    // Without a service, as after an error, onLoaded is not called, so callers must not leave work
    // to it that has to happen.
    if (gameService == nullptr) return;
    // The answer is routed into the player's table before this callback runs.
    gameService->GetLootBoxPityList(
        [onLoaded](std::shared_ptr<service::LootBoxPityListResult>) {
            if (onLoaded) onLoaded();
        },
        [](const std::string& error) { ScreenServices::OnGameServiceError(error); });
}

UILootBox* UILootBoxList::SetListItem(const LootBox* lootBox) {
    // The id is the entry's key in the list, so a box without one cannot be listed.
    if (lootBox == nullptr || lootBox->Id().empty()) return nullptr;
    // A string argument picks the base list's overload, which the using declaration in the class
    // keeps visible beside this one.
    UILootBox* view = SetListItem(lootBox->Id());
    if (view != nullptr) view->SetData(lootBox);
    return view;
}

void UILootBoxList::SetListItems(const std::vector<const LootBox*>& list,
                                 const std::function<void(UILootBox*)>& onSetListItem) {
    // Starts from nothing, so boxes missing from the new list lose their views.
    ClearListItems();
    for (const LootBox* box : list) {
        UILootBox* view = SetListItem(box);
        // Boxes that got no view are passed over, so the callback can count on a non-null
        // argument.
        if (view != nullptr && onSetListItem) onSetListItem(view);
    }
}

namespace {
bool IsListed(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

void UILootBoxManager::Show() {
    UIBase::Show();
    UILootBoxList* list = uiLootBoxList.Get();
    const data::GameDatabase* db = data::GameDatabase::Current();
    if (list == nullptr || db == nullptr) return;
    std::vector<const LootBox*> boxes;
    for (const auto& [id, box] : db->LootBoxes()) {
        if (IsListed(app::ServiceResultRouting::AvailableLootBoxes(), id)) boxes.push_back(box);
    }
    // Drawn at once with the counts already known, so the shop does not wait for the service.
    list->SetListItems(boxes);
    const bool anyGuarantee = std::any_of(
        boxes.begin(), boxes.end(), [](const LootBox* box) { return box->guarantee.Active(); });
    // Without a guarantee in the list there is no count to show, and the service call is saved.
    if (!anyGuarantee) return;
    engine::Ref<UILootBoxList> shown(list);
    // The vector is captured by copy because Show has returned by the time a late answer arrives;
    // the boxes themselves are still the database's.
    UILootBox::RefreshGuarantees([shown, boxes] {
        if (UILootBoxList* again = shown.Get()) again->SetListItems(boxes);
    });
}

void UIIapPackage::UpdateData() {
    SetText(textTitle, data ? data->LocalTitle() : "");
    SetText(textDescription, data ? data->LocalDescription() : "");
    DrawIcon(imageIcon.Get(), data ? &data->icon : nullptr);
    // "N/A" also serves as the mark tested below: it stays for a view without data, but is
    // replaced when a package has no price.
    std::string price = data ? data->GetSellPrice() : "N/A";
    // No store answers a price: say the store is closed rather than a bare placeholder.
    if (data && price == "N/A") price = app::LanguageManager::GetText(app::GameText::STORE_CLOSED_PRICE);
    SetText(textPrice, price);
}

void UIIapPackage::Clear() {
    SetText(textTitle, "");
    SetText(textDescription, "");
    DrawIcon(imageIcon.Get(), nullptr);
    SetText(textPrice, "N/A");
}

void UIIapPackage::OnClickOpen() {
    const data::GameDatabase* db = data::GameDatabase::Current();
    // Only a package that the current database knows is sent on to be bought.
    if (data == nullptr || db == nullptr || !db->IapPackages().Contains(data->Id())) return;
    engine::Ref<UIIapPackage> self(this);
    // Set before Purchase, so that it is in place even if the answer comes inside that call. There
    // is one callback slot, so a later tap on another package replaces this one.
    ScreenServices::Current().purchaseCallback = [self](bool success, const std::string& error) {
        if (UIIapPackage* view = self.Get()) view->ResponsePurchased(success, error);
    };
    ScreenServices::Purchase(data->Id());
}

void UIIapPackage::ResponsePurchased(bool, const std::string&) {}

UIIapPackage* UIIapPackageList::SetListItem(const data::IapPackage* package) {
    // As with loot boxes, the id is the key, so a package without one gets no view.
    if (package == nullptr || package->Id().empty()) return nullptr;
    UIIapPackage* view = SetListItem(package->Id());
    if (view != nullptr) view->SetData(package);
    return view;
}

void UIIapPackageList::SetListItems(const std::vector<const data::IapPackage*>& list,
                                    const std::function<void(UIIapPackage*)>& onSetListItem) {
    ClearListItems();
    for (const data::IapPackage* package : list) {
        UIIapPackage* view = SetListItem(package);
        if (view != nullptr && onSetListItem) onSetListItem(view);
    }
}

void UIIapPackageManager::Show() {
    UIBase::Show();
    UIIapPackageList* list = uiIapPackageList.Get();
    const data::GameDatabase* db = data::GameDatabase::Current();
    if (list == nullptr || db == nullptr) return;
    std::vector<const data::IapPackage*> packages;
    for (const auto& [id, package] : db->IapPackages()) {
        // The available ids are read anew at each Show, so a change in them appears the next time
        // the shop opens.
        if (IsListed(app::ServiceResultRouting::AvailableIapPackages(), id))
            packages.push_back(package);
    }
    list->SetListItems(packages);
}

}  // namespace vantorra::screens
