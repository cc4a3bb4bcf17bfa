// The process-wide table of one player record kind: records kept by id in the order they were
// first set, and the static operations every kind shares (SetData, RemoveData, ...). Each record
// kind inherits PlayerTable<Itself>, so the operations read as PlayerCurrency::SetData(...).
#pragma once

#include <concepts>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "player/BasePlayerData.h"

namespace vantorra::player {

template <class K>
concept HasPlayerId = requires(const K& record) {
    { record.PlayerId() } -> std::convertible_to<std::string>;
};

// A kind that keeps an index of its own beside the table (owned items by wearer) hears of every
// record going in or out. `order` rises with each new id and stays with the id when its record is
// replaced, so it sorts an index's records in table order.
template <class K>
concept WatchesTable = requires(const std::shared_ptr<K>& record, uint64_t order) {
    K::OnStored(record, order);
    K::OnRemoved(record);
};

// Views bind to the record objects in here and notice a change by seeing a different object, so
// the map holds the very object it was given, never a copy. Setting an id that is already present
// replaces the record in its first place; removal keeps the order of the rest.
template <class K>
class PlayerDataMap {
public:
    using Record = std::shared_ptr<K>;
    using Entry = std::pair<std::string, Record>;
    using const_iterator = typename std::list<Entry>::const_iterator;

    bool Contains(const std::string& id) const { return index_.find(id) != index_.end(); }
    // The record stored under id, or nullptr.
    Record Find(const std::string& id) const {
        const auto found = index_.find(id);
        return found == index_.end() ? nullptr : found->second.entry->second;
    }
    size_t Size() const { return index_.size(); }
    bool Empty() const { return index_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::vector<Record> Values() const {
        std::vector<Record> values;
        values.reserve(entries_.size());
        for (const Entry& entry : entries_) values.push_back(entry.second);
        return values;
    }

    void Set(const std::string& id, Record record) {
        const auto found = index_.find(id);
        if (found != index_.end()) {
            Record& stored = found->second.entry->second;
            Removed(stored);
            stored = std::move(record);
            Stored(stored, found->second.order);
            return;
        }
        entries_.emplace_back(id, std::move(record));
        const uint64_t order = nextOrder_++;
        index_.emplace(id, Slot{std::prev(entries_.end()), order});
        Stored(entries_.back().second, order);
    }
    bool Remove(const std::string& id) {
        const auto found = index_.find(id);
        if (found == index_.end()) return false;
        Removed(found->second.entry->second);
        entries_.erase(found->second.entry);
        index_.erase(found);
        return true;
    }
    template <class Predicate>
    void RemoveIf(Predicate matches) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (matches(*it->second)) {
                Removed(it->second);
                index_.erase(it->first);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    void Clear() {
        for (const Entry& entry : entries_) Removed(entry.second);
        entries_.clear();
        index_.clear();
    }

private:
    struct Slot {
        typename std::list<Entry>::iterator entry;
        uint64_t order;
    };
    static void Stored(const Record& record, uint64_t order) {
        if constexpr (WatchesTable<K>) {
            if (record != nullptr) K::OnStored(record, order);
        }
    }
    static void Removed(const Record& record) {
        if constexpr (WatchesTable<K>) {
            if (record != nullptr) K::OnRemoved(record);
        }
    }

    std::list<Entry> entries_;
    std::unordered_map<std::string, Slot> index_;
    uint64_t nextOrder_ = 1;
};

template <class K>
class PlayerTable {
public:
    // Every record of kind K in the process, of any player.
    static const PlayerDataMap<K>& DataMap() { return Map(); }

    // Stores the record object itself under its Id; an absent record or an empty Id is ignored.
    static void SetData(std::shared_ptr<K> record) {
        if (record == nullptr) return;
        std::string id = record->Id();
        if (id.empty()) return;
        Map().Set(id, std::move(record));
    }
    static void SetDataRange(const std::vector<std::shared_ptr<K>>& records) {
        for (const auto& record : records) SetData(record);
    }
    static bool RemoveData(const std::string& id) { return Map().Remove(id); }
    static void RemoveDataRange(const std::vector<std::string>& ids) {
        for (const std::string& id : ids) RemoveData(id);
    }
    // Every record of that player.
    static void RemoveDataRange(const std::string& playerId)
        requires HasPlayerId<K>
    {
        Map().RemoveIf([&playerId](const K& record) { return record.PlayerId() == playerId; });
    }
    // Every record of the current player.
    static void RemoveDataRange()
        requires HasPlayerId<K>
    {
        RemoveDataRange(detail::CurrentPlayerIdSlot());
    }
    static void ClearData() { Map().Clear(); }

protected:
    // For the kinds' TryGetData forms: the record under id into out (nullptr on a miss).
    static bool TryGetById(const std::string& id, std::shared_ptr<K>& out) {
        out = Map().Find(id);
        return out != nullptr;
    }

private:
    static PlayerDataMap<K>& Map() {
        static PlayerDataMap<K> map;
        return map;
    }
};

}  // namespace vantorra::player
