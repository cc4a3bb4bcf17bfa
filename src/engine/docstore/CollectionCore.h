// One collection as LMDB sees it: keys to JSON bodies, plus the player-id index kept in step.
// Collection<T> (Collection.h) puts types on top; this is where the bytes and the index live.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/docstore/DocStore.h"

namespace vantorra::engine {

// How a collection lies in the file:
//
//   database "<name>"           key -> [player id length: 2 bytes, little endian][player id][JSON]
//   database "<name>#playerId"  player id -> key, sorted duplicates (only for player documents)
//
// The player id rides in front of the body so that an update or a delete can take the old index
// entry out without parsing the old document. Keys and player ids are at most
// DocStore::MaxKeySize() bytes (LMDB's key limit, which also bounds the index's sorted
// duplicates). An empty player id is indexed under a single zero byte, since LMDB has no empty
// keys; the walk compares the stored player id, so nothing else answers for it.
class CollectionCore {
public:
    // The visitor of a walk: the key and the JSON body, which stay valid only during the call.
    // Return false to stop.
    using Visitor = std::function<bool(std::string_view key, std::string_view body)>;

    CollectionCore(DocStore& store, std::string name, unsigned dbi, unsigned indexDbi,
                   bool indexed);

    const std::string& Name() const { return name_; }
    bool Indexed() const { return indexed_; }
    DocStore& Store() const { return *store_; }

    // Writes. `playerId` is ignored when the collection has no index.
    void Insert(WriteTxn& txn, std::string_view key, std::string_view playerId,
                std::string_view body) const;
    bool Update(WriteTxn& txn, std::string_view key, std::string_view playerId,
                std::string_view body) const;
    bool Upsert(WriteTxn& txn, std::string_view key, std::string_view playerId,
                std::string_view body) const;
    bool Delete(WriteTxn& txn, std::string_view key) const;

    // Reads. The body view of Get is valid until the transaction writes or ends.
    std::optional<std::string_view> Get(const Txn& txn, std::string_view key) const;
    void Walk(const Txn& txn, const Visitor& visit) const;
    // Only the documents of one player, through the index; requires Indexed().
    void WalkPlayer(const Txn& txn, std::string_view playerId, const Visitor& visit) const;
    std::size_t Count(const Txn& txn) const;

    // The JSON of a body, or a DocStoreError naming the collection and the key.
    nlohmann::json Parse(std::string_view key, std::string_view body) const;
    // The JSON text of a document, or a DocStoreError (for example on a string that is not UTF-8).
    std::string Serialise(std::string_view operation, std::string_view key,
                          const nlohmann::json& json) const;
    // A DocStoreError that says which document of this collection could not be turned back into
    // its type, and why.
    [[noreturn]] void FailDecode(std::string_view key, const std::exception& error) const;

    // Fills a new player index from the documents, setting the player id in front of each body.
    void RebuildIndex(WriteTxn& txn, DocStore::PlayerIdReader readPlayerId) const;

private:
    std::string Where(std::string_view operation, std::string_view key = {}) const;
    void CheckTxn(const Txn& txn, std::string_view operation) const;
    void CheckWrite(WriteTxn& txn, std::string_view operation, std::string_view key,
                    std::string_view playerId) const;
    [[noreturn]] void Fail(const Txn& txn, std::string_view operation, std::string_view key,
                           int code) const;
    // Splits a stored value into player id and body; a DocStoreError when it is too short.
    void SplitValue(std::string_view key, std::string_view value, std::string_view& playerId,
                    std::string_view& body) const;
    void Put(WriteTxn& txn, std::string_view operation, std::string_view key,
             std::string_view playerId, std::string_view body, unsigned flags) const;
    void IndexAdd(WriteTxn& txn, std::string_view operation, std::string_view key,
                  std::string_view playerId) const;
    // The player id a stored document was indexed under; `known` is false when its value is too
    // damaged to tell.
    struct Previous {
        bool known = false;
        std::string playerId;
    };
    // Nothing when no document has the key.
    std::optional<Previous> PreviousPlayer(WriteTxn& txn, std::string_view operation,
                                           std::string_view key) const;
    void IndexRemove(WriteTxn& txn, std::string_view operation, std::string_view key,
                     const Previous& previous) const;

    DocStore* store_;
    std::string name_;
    unsigned dbi_;
    unsigned indexDbi_;
    bool indexed_;
};

}  // namespace vantorra::engine
