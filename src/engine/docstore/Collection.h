// A typed collection of documents: writes, finds by key and by condition, and the player-id index.
// The bytes and the index live in CollectionCore; the document contract in Document.h.
#pragma once

#include <concepts>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/docstore/CollectionCore.h"
#include "engine/docstore/DocStore.h"
#include "engine/docstore/Document.h"

namespace vantorra::engine {

// The condition that every document meets.
struct AnyDocument {
    template <class T>
    bool operator()(const T&) const {
        return true;
    }
};

// A handle on one named collection of a store; cheap to copy, valid while the store is open.
//
//     DocStore store("./QelmarDb.db");
//     Collection<Hero> heroes(store, "heroes");
//     store.Write([&](WriteTxn& txn) {
//         heroes.Insert(txn, hero);
//         for (Hero h : heroes.FindAllByPlayerId(txn, playerId,
//                                                [](const Hero& h) { return h.level < 10; })) {
//             h.level += 1;
//             heroes.Update(txn, h);
//         }
//     });
//
// Results come in key order (within one player too). Documents of a type with a player id are
// indexed by it, so the ...ByPlayerId calls read that player's documents and no others.
// Conditions are plain predicates over the typed document; they run during the walk and must not
// write (a write from inside one is refused).
template <Document T>
class Collection {
public:
    using Traits = DocumentTraits<T>;
    static constexpr bool kPlayerIndex = PlayerDocument<T>;

    // Opens (and on first use creates) the collection. Call it outside transactions, typically
    // once right after opening the store.
    Collection(DocStore& store, std::string_view name)
        : core_(&store.OpenCollection(name, kPlayerIndex ? &ReadPlayerId : nullptr)) {}

    const std::string& Name() const { return core_->Name(); }

    // Adds a new document; a DuplicateKeyError when its key is taken.
    void Insert(WriteTxn& txn, const T& doc) const {
        const auto& key = Traits::Key(doc);
        const auto& playerId = PlayerIdOf(doc);
        core_->Insert(txn, key, playerId, core_->Serialise("insert", key, Traits::ToJson(doc)));
    }
    // Replaces the document with the same key; false (and nothing written) when there is none.
    bool Update(WriteTxn& txn, const T& doc) const {
        const auto& key = Traits::Key(doc);
        const auto& playerId = PlayerIdOf(doc);
        return core_->Update(txn, key, playerId,
                             core_->Serialise("update", key, Traits::ToJson(doc)));
    }
    // Inserts or replaces; true when the document was new.
    bool Upsert(WriteTxn& txn, const T& doc) const {
        const auto& key = Traits::Key(doc);
        const auto& playerId = PlayerIdOf(doc);
        return core_->Upsert(txn, key, playerId,
                             core_->Serialise("upsert", key, Traits::ToJson(doc)));
    }
    // False when no document has that key.
    bool Delete(WriteTxn& txn, std::string_view key) const { return core_->Delete(txn, key); }

    // Deletes every document that meets the condition; returns how many.
    template <std::predicate<const T&> Pred>
    std::size_t DeleteWhere(WriteTxn& txn, Pred&& pred) const {
        return DeleteKeys(txn, Keys(txn, nullptr, pred));
    }

    std::optional<T> FindByKey(const Txn& txn, std::string_view key) const {
        const auto body = core_->Get(txn, key);
        if (!body) return std::nullopt;
        return Decode(key, *body);
    }
    // The first document, in key order, that meets the condition.
    template <std::predicate<const T&> Pred>
    std::optional<T> FindOne(const Txn& txn, Pred&& pred) const {
        return First(txn, nullptr, pred);
    }
    template <std::predicate<const T&> Pred>
    std::vector<T> FindAll(const Txn& txn, Pred&& pred) const {
        return All(txn, nullptr, pred);
    }
    std::vector<T> FindAll(const Txn& txn) const { return All(txn, nullptr, AnyDocument{}); }
    std::size_t Count(const Txn& txn) const { return core_->Count(txn); }

    // One player's documents, through the index.
    std::vector<T> FindAllByPlayerId(const Txn& txn,
                                     std::string_view playerId) const requires kPlayerIndex {
        return All(txn, &playerId, AnyDocument{});
    }
    template <std::predicate<const T&> Pred>
    std::vector<T> FindAllByPlayerId(const Txn& txn, std::string_view playerId,
                                     Pred&& pred) const requires kPlayerIndex {
        return All(txn, &playerId, pred);
    }
    template <std::predicate<const T&> Pred>
    std::optional<T> FindOneByPlayerId(const Txn& txn, std::string_view playerId,
                                       Pred&& pred) const requires kPlayerIndex {
        return First(txn, &playerId, pred);
    }
    std::size_t DeleteByPlayerId(WriteTxn& txn,
                                 std::string_view playerId) const requires kPlayerIndex {
        return DeleteKeys(txn, Keys(txn, &playerId, AnyDocument{}));
    }
    template <std::predicate<const T&> Pred>
    std::size_t DeleteWhereByPlayerId(WriteTxn& txn, std::string_view playerId,
                                      Pred&& pred) const requires kPlayerIndex {
        return DeleteKeys(txn, Keys(txn, &playerId, pred));
    }

private:
    // Whatever the traits return (a string by value lives on in the caller's `const auto&`).
    static decltype(auto) PlayerIdOf(const T& doc) {
        if constexpr (kPlayerIndex) {
            return Traits::PlayerId(doc);
        } else {
            return std::string_view{};
        }
    }

    static std::string ReadPlayerId(const CollectionCore& core, std::string_view key,
                                    std::string_view body) {
        return std::string(PlayerIdOf(Decode(core, key, body)));
    }

    static T Decode(const CollectionCore& core, std::string_view key, std::string_view body) {
        if constexpr (requires(const DocumentFields& fields) { Traits::FromFields(fields); }) {
            if (const auto fields = DocumentFields::Read(body)) {
                try {
                    return Traits::FromFields(*fields);
                } catch (const std::exception&) {
                    // Not the plain case after all: the general path below decides.
                }
            }
        }
        const nlohmann::json json = core.Parse(key, body);
        try {
            return Traits::FromJson(json);
        } catch (const std::exception& error) {
            core.FailDecode(key, error);
        }
    }
    T Decode(std::string_view key, std::string_view body) const {
        return Decode(*core_, key, body);
    }

    // Every document of the collection, or only those of one player when `playerId` is given.
    void Walk(const Txn& txn, const std::string_view* playerId,
              const CollectionCore::Visitor& visit) const {
        if (playerId) {
            core_->WalkPlayer(txn, *playerId, visit);
        } else {
            core_->Walk(txn, visit);
        }
    }

    template <class Pred>
    std::vector<T> All(const Txn& txn, const std::string_view* playerId, Pred&& pred) const {
        std::vector<T> found;
        Walk(txn, playerId, [&](std::string_view key, std::string_view body) {
            T doc = Decode(key, body);
            if (pred(static_cast<const T&>(doc))) found.push_back(std::move(doc));
            return true;
        });
        return found;
    }

    template <class Pred>
    std::optional<T> First(const Txn& txn, const std::string_view* playerId, Pred&& pred) const {
        std::optional<T> found;
        Walk(txn, playerId, [&](std::string_view key, std::string_view body) {
            T doc = Decode(key, body);
            if (!pred(static_cast<const T&>(doc))) return true;
            found.emplace(std::move(doc));
            return false;
        });
        return found;
    }

    template <class Pred>
    std::vector<std::string> Keys(const Txn& txn, const std::string_view* playerId,
                                  Pred&& pred) const {
        std::vector<std::string> keys;
        Walk(txn, playerId, [&](std::string_view key, std::string_view body) {
            // Deleting everything needs no document read.
            if constexpr (std::is_same_v<std::decay_t<Pred>, AnyDocument>) {
                keys.emplace_back(key);
            } else if (pred(static_cast<const T&>(Decode(key, body)))) {
                keys.emplace_back(key);
            }
            return true;
        });
        return keys;
    }

    // Deleting after the walk, not during it, keeps the cursor on solid ground.
    std::size_t DeleteKeys(WriteTxn& txn, const std::vector<std::string>& keys) const {
        for (const auto& key : keys) core_->Delete(txn, key);
        return keys.size();
    }

    const CollectionCore* core_;
};

}  // namespace vantorra::engine
