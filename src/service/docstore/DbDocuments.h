// The documents of the document store, one type per collection, each with its JSON form and its
// copies to and from the client records. Ids are those of the SQL rows (GUIDs or composite ids).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/docstore/DocumentFields.h"
#include "player/BasePlayerData.h"
#include "player/Player.h"
#include "player/PlayerAuth.h"
#include "player/PlayerBattle.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerPair.h"
#include "player/PlayerStamina.h"
#include "player/PlayerUnlockItem.h"

namespace vantorra::service {

// Turns documents into client records; each document type defines Record and ToRecord().
template <class Doc>
std::vector<std::shared_ptr<typename Doc::Record>> CloneDocuments(const std::vector<Doc>& documents) {
    std::vector<std::shared_ptr<typename Doc::Record>> records;
    records.reserve(documents.size());
    for (const Doc& document : documents) records.push_back(document.ToRecord());
    return records;
}

struct DbPlayer {
    using Record = player::Player;
    std::string id, profileName, loginToken;
    int exp = 0;
    std::string selectedFormation, mainCharacter;
    int mainCharacterExp = 0;

    const std::string& Id() const { return id; }
    nlohmann::json ToJson() const;
    template <class J>
    static DbPlayer FromJson(const J& j) {
        using engine::Field;
        return {Field<std::string>(j, "id"), Field<std::string>(j, "profileName"),
                Field<std::string>(j, "loginToken"), Field<int>(j, "exp"),
                Field<std::string>(j, "selectedFormation"), Field<std::string>(j, "mainCharacter"),
                Field<int>(j, "mainCharacterExp")};
    }
    static DbPlayer From(const Record& record);
    std::shared_ptr<Record> ToRecord() const;
    static std::vector<std::shared_ptr<Record>> CloneList(const std::vector<DbPlayer>& d) { return CloneDocuments(d); }
};

struct DbPlayerItem {
    using Record = player::PlayerItem;
    std::string id, playerId, dataId;
    int amount = 0, exp = 0;
    std::string equipItemId, equipPosition;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const;
    template <class J>
    static DbPlayerItem FromJson(const J& j) {
        using engine::Field;
        return {Field<std::string>(j, "id"), Field<std::string>(j, "playerId"), Field<std::string>(j, "dataId"),
                Field<int>(j, "amount"), Field<int>(j, "exp"), Field<std::string>(j, "equipItemId"),
                Field<std::string>(j, "equipPosition")};
    }
    static DbPlayerItem From(const Record& record);
    std::shared_ptr<Record> ToRecord() const;
    static std::vector<std::shared_ptr<Record>> CloneList(const std::vector<DbPlayerItem>& d) { return CloneDocuments(d); }
};

struct DbPlayerAuth {
    using Record = player::PlayerAuth;
    std::string id, playerId, type, username, password;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const;
    template <class J>
    static DbPlayerAuth FromJson(const J& j) {
        using engine::Field;
        return {Field<std::string>(j, "id"), Field<std::string>(j, "playerId"), Field<std::string>(j, "type"),
                Field<std::string>(j, "username"), Field<std::string>(j, "password")};
    }
    static DbPlayerAuth From(const Record& record);
    std::shared_ptr<Record> ToRecord() const;
    static std::vector<std::shared_ptr<Record>> CloneList(const std::vector<DbPlayerAuth>& d) { return CloneDocuments(d); }
};

struct DbPlayerCurrency {
    using Record = player::PlayerCurrency;
    std::string id, playerId, dataId;
    int amount = 0, purchasedAmount = 0;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const;
    template <class J>
    static DbPlayerCurrency FromJson(const J& j) {
        using engine::Field;
        return {Field<std::string>(j, "id"), Field<std::string>(j, "playerId"), Field<std::string>(j, "dataId"),
                Field<int>(j, "amount"), Field<int>(j, "purchasedAmount")};
    }
    static DbPlayerCurrency From(const Record& record);
    std::shared_ptr<Record> ToRecord() const;
    static std::vector<std::shared_ptr<Record>> CloneList(const std::vector<DbPlayerCurrency>& d) { return CloneDocuments(d); }
};

struct DbPlayerStamina {
    using Record = player::PlayerStamina;
    std::string id, playerId, dataId;
    int amount = 0;
    int64_t recoveredTime = 0;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const;
    template <class J>
    static DbPlayerStamina FromJson(const J& j) {
        using engine::Field;
        return {Field<std::string>(j, "id"), Field<std::string>(j, "playerId"), Field<std::string>(j, "dataId"),
                Field<int>(j, "amount"), Field<int64_t>(j, "recoveredTime")};
    }
    static DbPlayerStamina From(const Record& record);
    std::shared_ptr<Record> ToRecord() const;
    static std::vector<std::shared_ptr<Record>> CloneList(const std::vector<DbPlayerStamina>& d) { return CloneDocuments(d); }
};

struct DbPlayerFormation {
    using Record = player::PlayerFormation;
    std::string id, playerId, dataId;
    int position = 0;
    std::string itemId;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const;
    template <class J>
    static DbPlayerFormation FromJson(const J& j) {
        using engine::Field;
        return {Field<std::string>(j, "id"), Field<std::string>(j, "playerId"), Field<std::string>(j, "dataId"),
                Field<int>(j, "position"), Field<std::string>(j, "itemId")};
    }
    static DbPlayerFormation From(const Record& record);
    std::shared_ptr<Record> ToRecord() const;
    static std::vector<std::shared_ptr<Record>> CloneList(const std::vector<DbPlayerFormation>& d) { return CloneDocuments(d); }
};

struct DbPlayerUnlockItem {
    using Record = player::PlayerUnlockItem;
    std::string id, playerId, dataId;
    int amount = 0;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const;
    template <class J>
    static DbPlayerUnlockItem FromJson(const J& j) {
        using engine::Field;
        return {Field<std::string>(j, "id"), Field<std::string>(j, "playerId"), Field<std::string>(j, "dataId"),
                Field<int>(j, "amount")};
    }
    static DbPlayerUnlockItem From(const Record& record);
    std::shared_ptr<Record> ToRecord() const;
    static std::vector<std::shared_ptr<Record>> CloneList(const std::vector<DbPlayerUnlockItem>& d) { return CloneDocuments(d); }
};

struct DbPlayerClearStage {
    using Record = player::PlayerClearStage;
    std::string id, playerId, dataId;
    int bestRating = 0;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const;
    template <class J>
    static DbPlayerClearStage FromJson(const J& j) {
        using engine::Field;
        return {Field<std::string>(j, "id"), Field<std::string>(j, "playerId"), Field<std::string>(j, "dataId"),
                Field<int>(j, "bestRating")};
    }
    static DbPlayerClearStage From(const Record& record);
    std::shared_ptr<Record> ToRecord() const;
    static std::vector<std::shared_ptr<Record>> CloneList(const std::vector<DbPlayerClearStage>& d) { return CloneDocuments(d); }
};

struct DbPlayerBattle {
    using Record = player::PlayerBattle;
    std::string id, playerId, dataId, session;
    uint32_t battleResult = 0;
    int rating = 0;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const;
    template <class J>
    static DbPlayerBattle FromJson(const J& j) {
        using engine::Field;
        return {Field<std::string>(j, "id"), Field<std::string>(j, "playerId"), Field<std::string>(j, "dataId"),
                Field<std::string>(j, "session"), Field<uint32_t>(j, "battleResult"), Field<int>(j, "rating")};
    }
    static DbPlayerBattle From(const Record& record);
    std::shared_ptr<Record> ToRecord() const;
    static std::vector<std::shared_ptr<Record>> CloneList(const std::vector<DbPlayerBattle>& d) { return CloneDocuments(d); }
};

// Friend pairs exist as a document type, but no collection holds them: friends are not stored.
struct DbPlayerPair {
    using Record = player::PlayerPair;
    std::string id, playerId, pairPlayerId;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const;
    template <class J>
    static DbPlayerPair FromJson(const J& j) {
        using engine::Field;
        return {Field<std::string>(j, "id"), Field<std::string>(j, "playerId"), Field<std::string>(j, "pairPlayerId")};
    }
    static DbPlayerPair From(const Record& record);
    std::shared_ptr<Record> ToRecord() const;
    static std::vector<std::shared_ptr<Record>> CloneList(const std::vector<DbPlayerPair>& d) { return CloneDocuments(d); }
};

}  // namespace vantorra::service
