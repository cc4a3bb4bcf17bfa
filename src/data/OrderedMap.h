// A map that enumerates its entries in insertion order (the database lookups, weighted picks and
// previews all depend on that order).
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantorra::data {

// Entries live in a vector in insertion order; a hash index points into it. Setting an existing
// key replaces its value in place, so it keeps its first position. Removal is linear (the index is
// rebuilt behind the removed entry): the maps here are filled once and read many times.
template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    bool Contains(const K& key) const { return index_.find(key) != index_.end(); }

    // A pointer to the value, or nullptr on a miss.
    const V* Find(const K& key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    V* Find(const K& key) {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }

    bool TryGet(const K& key, V& out) const {
        const V* value = Find(key);
        if (value == nullptr) return false;
        out = *value;
        return true;
    }

    // For a key known to be present. A miss answers a default value (nullptr for the pointer maps)
    // instead of throwing.
    const V& Get(const K& key) const {
        static const V kEmpty{};
        const V* value = Find(key);
        return value == nullptr ? kEmpty : *value;
    }

    // Inserts when the key is new; answers false and keeps the first value otherwise.
    bool Add(const K& key, V value) {
        if (Contains(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return true;
    }

    // Inserts at the end, or replaces the value in its first position.
    void Set(const K& key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        Add(key, std::move(value));
    }

    bool Remove(const K& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return false;
        const size_t at = found->second;
        index_.erase(found);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }
    void Reserve(size_t count) {
        entries_.reserve(count);
        index_.reserve(count);
    }

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries_.size());
        for (const Entry& entry : entries_) keys.push_back(entry.first);
        return keys;
    }
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(entries_.size());
        for (const Entry& entry : entries_) values.push_back(entry.second);
        return values;
    }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t, Hash> index_;
};

}  // namespace vantorra::data
