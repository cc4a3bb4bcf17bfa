// The documents of the document store: one per record, holding the record's document fields (its
// field list, player/RecordFields.h), with their JSON form and their copies to and from the client
// records. Ids are those of the SQL rows (GUIDs or composite ids).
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
#include "player/PlayerLootBoxPity.h"
#include "player/PlayerPair.h"
#include "player/PlayerQuest.h"
#include "player/PlayerStamina.h"
#include "player/PlayerUnlockItem.h"

namespace vantorra::service {

namespace detail {
inline bool HasField(const nlohmann::json& json, std::string_view key) {
    return json.contains(key);
}
inline bool HasField(const engine::DocumentFields& fields, std::string_view key) {
    return fields.Has(key);
}
}  // namespace detail

// A stored document of record kind R. The record inside holds only the stored values; what a
// record derives from them (levels, prices) it works out again when asked.
template <class R>
struct DbDocument {
    using Record = R;
    R record;

    decltype(auto) Id() const { return record.Id(); }
    // Only kinds that belong to a player have one; their collection is indexed by it.
    const std::string& PlayerId() const requires requires(const R& r) { r.PlayerId(); }
    { return record.PlayerId(); }

    nlohmann::json ToJson() const {
        nlohmann::json json = nlohmann::json::object();
        for (const auto& field : R::Fields()) {
            if (!field.IsIn(player::kInDocument)) continue;
            auto value = field.get(record);
            if (auto* text = std::get_if<std::string>(&value)) {
                json[field.name] = std::move(*text);
            } else if (field.kind == player::FieldKind::UInt32) {
                json[field.name] = static_cast<uint32_t>(std::get<int64_t>(value));
            } else {
                json[field.name] = std::get<int64_t>(value);
            }
        }
        return json;
    }

    // A field that a document written before the field existed lacks keeps the record's default.
    template <class J>
    static DbDocument FromJson(const J& json) {
        using engine::Field;
        DbDocument document;
        for (const auto& field : R::Fields()) {
            if (!field.IsIn(player::kInDocument) || !detail::HasField(json, field.name)) continue;
            switch (field.kind) {
                case player::FieldKind::Text:
                    field.set(document.record,
                              player::FieldValue(Field<std::string>(json, field.name)));
                    break;
                case player::FieldKind::UInt32:
                    field.set(document.record,
                              player::FieldValue(int64_t{Field<uint32_t>(json, field.name)}));
                    break;
                default:
                    field.set(document.record,
                              player::FieldValue(Field<int64_t>(json, field.name)));
                    break;
            }
        }
        return document;
    }

    static DbDocument From(const R& from) {
        DbDocument document;
        R::CloneTo(from, document.record);
        return document;
    }
    std::shared_ptr<R> ToRecord() const { return record.Clone(); }
    static std::vector<std::shared_ptr<R>> CloneList(const std::vector<DbDocument>& documents) {
        std::vector<std::shared_ptr<R>> records;
        records.reserve(documents.size());
        for (const DbDocument& document : documents) records.push_back(document.ToRecord());
        return records;
    }
};

using DbPlayer = DbDocument<player::Player>;
using DbPlayerItem = DbDocument<player::PlayerItem>;
using DbPlayerAuth = DbDocument<player::PlayerAuth>;
using DbPlayerCurrency = DbDocument<player::PlayerCurrency>;
using DbPlayerStamina = DbDocument<player::PlayerStamina>;
using DbPlayerFormation = DbDocument<player::PlayerFormation>;
using DbPlayerUnlockItem = DbDocument<player::PlayerUnlockItem>;
using DbPlayerClearStage = DbDocument<player::PlayerClearStage>;
using DbPlayerBattle = DbDocument<player::PlayerBattle>;
using DbPlayerQuest = DbDocument<player::PlayerQuest>;
using DbPlayerLootBoxPity = DbDocument<player::PlayerLootBoxPity>;
// Friend pairs exist as a document type, but no collection holds them: friends are not stored.
using DbPlayerPair = DbDocument<player::PlayerPair>;

}  // namespace vantorra::service
