// JSON forms of the documents and their copies to and from the client records.
#include "service/docstore/DbDocuments.h"

namespace vantorra::service {

using nlohmann::json;

// Turns each kind of player document into JSON, builds it from a client record, and builds a new
// client record back from it. ToJson writes fixed key names, From lists the record's getters by
// position, and ToRecord fills a fresh record through its setters. A stored field has to appear in
// all three methods of its kind, or it is lost on one of the ways. Only the player, item and
// battle copies set the id on the new record; the other kinds set just their remaining fields.
json DbPlayer::ToJson() const {
    return {{"id", id}, {"profileName", profileName}, {"loginToken", loginToken}, {"exp", exp},
            {"selectedFormation", selectedFormation}, {"mainCharacter", mainCharacter},
            {"mainCharacterExp", mainCharacterExp}};
}
// The values are matched by position, not by name. Swapping two of the same type, such as the
// profile name and the login token, would still compile and mix up the two texts.
DbPlayer DbPlayer::From(const Record& r) {
    return {r.Id(), r.ProfileName(), r.LoginToken(), r.Exp(), r.SelectedFormation(), r.MainCharacter(),
            r.MainCharacterExp()};
}
std::shared_ptr<DbPlayer::Record> DbPlayer::ToRecord() const {
    auto r = std::make_shared<Record>();
    r->SetId(id);
    r->SetProfileName(profileName);
    r->SetLoginToken(loginToken);
    r->SetExp(exp);
    r->SetSelectedFormation(selectedFormation);
    r->SetMainCharacter(mainCharacter);
    r->SetMainCharacterExp(mainCharacterExp);
    return r;
}

// A braced list of key and value pairs becomes a JSON object. The library keeps its keys sorted by
// name, so the order written here does not show in the dumped text: "amount" comes out first
// although "id" is listed first.
json DbPlayerItem::ToJson() const {
    return {{"id", id}, {"playerId", playerId}, {"dataId", dataId}, {"amount", amount}, {"exp", exp},
            {"equipItemId", equipItemId}, {"equipPosition", equipPosition}};
}
DbPlayerItem DbPlayerItem::From(const Record& r) {
    return {r.Id(), r.PlayerId(), r.DataId(), r.Amount(), r.Exp(), r.EquipItemId(), r.EquipPosition()};
}
// The id has to be copied, because the store finds an item again by it when it is updated or
// deleted. An empty equipItemId is carried over as it is; the store takes it to mean that the item
// is not worn.
std::shared_ptr<DbPlayerItem::Record> DbPlayerItem::ToRecord() const {
    auto r = std::make_shared<Record>();
    r->SetId(id);
    r->SetPlayerId(playerId);
    r->SetDataId(dataId);
    r->SetAmount(amount);
    r->SetExp(exp);
    r->SetEquipItemId(equipItemId);
    r->SetEquipPosition(equipPosition);
    return r;
}

json DbPlayerAuth::ToJson() const {
    return {{"id", id}, {"playerId", playerId}, {"type", type}, {"username", username}, {"password", password}};
}
DbPlayerAuth DbPlayerAuth::From(const Record& r) {
    return {r.Id(), r.PlayerId(), r.Type(), r.Username(), r.Password()};
}
// No id is set here. UpdateAuthPassword later looks the document up by the record's own Id(), so a
// password change reaches the document only if the two ids agree.
std::shared_ptr<DbPlayerAuth::Record> DbPlayerAuth::ToRecord() const {
    auto r = std::make_shared<Record>();
    r->SetPlayerId(playerId);
    r->SetType(type);
    r->SetUsername(username);
    r->SetPassword(password);
    return r;
}

json DbPlayerCurrency::ToJson() const {
    return {{"id", id}, {"playerId", playerId}, {"dataId", dataId}, {"amount", amount},
            {"purchasedAmount", purchasedAmount}};
}
DbPlayerCurrency DbPlayerCurrency::From(const Record& r) {
    return {r.Id(), r.PlayerId(), r.DataId(), r.Amount(), r.PurchasedAmount()};
}
// Player id and data id are the two parts from which the store builds a currency's key, so both
// must be set for the record to name its document.
std::shared_ptr<DbPlayerCurrency::Record> DbPlayerCurrency::ToRecord() const {
    auto r = std::make_shared<Record>();
    r->SetPlayerId(playerId);
    r->SetDataId(dataId);
    r->SetAmount(amount);
    r->SetPurchasedAmount(purchasedAmount);
    return r;
}

json DbPlayerStamina::ToJson() const {
    return {{"id", id}, {"playerId", playerId}, {"dataId", dataId}, {"amount", amount},
            {"recoveredTime", recoveredTime}};
}
DbPlayerStamina DbPlayerStamina::From(const Record& r) {
    return {r.Id(), r.PlayerId(), r.DataId(), r.Amount(), r.RecoveredTime()};
}
// The recovery time is copied unchanged, along with the amount it goes with. Nothing is recovered
// here, so the record shows the stamina as it was last stored.
std::shared_ptr<DbPlayerStamina::Record> DbPlayerStamina::ToRecord() const {
    auto r = std::make_shared<Record>();
    r->SetPlayerId(playerId);
    r->SetDataId(dataId);
    r->SetAmount(amount);
    r->SetRecoveredTime(recoveredTime);
    return r;
}

json DbPlayerFormation::ToJson() const {
    return {{"id", id}, {"playerId", playerId}, {"dataId", dataId}, {"position", position}, {"itemId", itemId}};
}
DbPlayerFormation DbPlayerFormation::From(const Record& r) {
    return {r.Id(), r.PlayerId(), r.DataId(), r.Position(), r.ItemId()};
}
// The position belongs to the key as well: the store finds a slot by player, formation and
// position together.
std::shared_ptr<DbPlayerFormation::Record> DbPlayerFormation::ToRecord() const {
    auto r = std::make_shared<Record>();
    r->SetPlayerId(playerId);
    r->SetDataId(dataId);
    r->SetPosition(position);
    r->SetItemId(itemId);
    return r;
}

json DbPlayerUnlockItem::ToJson() const {
    return {{"id", id}, {"playerId", playerId}, {"dataId", dataId}, {"amount", amount}};
}
DbPlayerUnlockItem DbPlayerUnlockItem::From(const Record& r) {
    return {r.Id(), r.PlayerId(), r.DataId(), r.Amount()};
}
// A stored unlock comes back with amount 0, since InsertUnlockItem writes that amount whatever the
// caller's record says.
std::shared_ptr<DbPlayerUnlockItem::Record> DbPlayerUnlockItem::ToRecord() const {
    auto r = std::make_shared<Record>();
    r->SetPlayerId(playerId);
    r->SetDataId(dataId);
    r->SetAmount(amount);
    return r;
}

json DbPlayerClearStage::ToJson() const {
    return {{"id", id}, {"playerId", playerId}, {"dataId", dataId}, {"bestRating", bestRating}};
}
DbPlayerClearStage DbPlayerClearStage::From(const Record& r) {
    return {r.Id(), r.PlayerId(), r.DataId(), r.BestRating()};
}
std::shared_ptr<DbPlayerClearStage::Record> DbPlayerClearStage::ToRecord() const {
    auto r = std::make_shared<Record>();
    r->SetPlayerId(playerId);
    r->SetDataId(dataId);
    r->SetBestRating(bestRating);
    return r;
}

json DbPlayerBattle::ToJson() const {
    return {{"id", id}, {"playerId", playerId}, {"dataId", dataId}, {"session", session},
            {"battleResult", battleResult}, {"rating", rating}};
}
DbPlayerBattle DbPlayerBattle::From(const Record& r) {
    return {r.Id(), r.PlayerId(), r.DataId(), r.Session(), r.BattleResult(), r.Rating()};
}
// The id is copied because UpdateBattleResult finds the document by it, while FindBattleBySession
// searches by session text.
std::shared_ptr<DbPlayerBattle::Record> DbPlayerBattle::ToRecord() const {
    auto r = std::make_shared<Record>();
    r->SetId(id);
    r->SetPlayerId(playerId);
    r->SetDataId(dataId);
    r->SetSession(session);
    r->SetBattleResult(battleResult);
    r->SetRating(rating);
    return r;
}

json DbPlayerPair::ToJson() const { return {{"id", id}, {"playerId", playerId}, {"pairPlayerId", pairPlayerId}}; }
// Both ids are text and name players, so their order alone tells the owner of the pair from the
// other player.
DbPlayerPair DbPlayerPair::From(const Record& r) { return {r.Id(), r.PlayerId(), r.PairPlayerId()}; }
std::shared_ptr<DbPlayerPair::Record> DbPlayerPair::ToRecord() const {
    auto r = std::make_shared<Record>();
    r->SetPlayerId(playerId);
    r->SetPairPlayerId(pairPlayerId);
    return r;
}

}  // namespace vantorra::service
