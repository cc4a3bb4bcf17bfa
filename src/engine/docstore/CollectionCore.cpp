// Documents and their player index in LMDB: the writes that keep both in step, walks and finds.
#include "engine/docstore/CollectionCore.h"

#include <lmdb.h>

#include <cstdio>

#include "engine/Log.h"
#include "engine/docstore/DocStore.h"
#include "engine/docstore/LmdbValues.h"
#include "engine/docstore/StoredJson.h"

namespace vantorra::engine {

namespace {

// Stores each document in LMDB as a two-byte player id length, the player id and the JSON body,
// beside an index database that maps a player id to document keys. Writes pass CheckWrite, go
// through Put and then adjust the index in the same transaction; Update and Delete first read the
// previous owner, because the write destroys it. Walks count themselves on a write transaction,
// and CheckWrite refuses writes while that count is above zero. Unexpected LMDB codes go to Fail,
// which notes them on a write transaction and throws.
constexpr std::string_view kEmptyPlayerKey("\0", 1);

// LMDB takes no zero-length keys, so documents with an empty player id are filed under a single
// NUL byte. A player id that is itself one NUL byte lands on the same index key; WalkPlayer tells
// the two apart by the stored id.
std::string_view IndexKey(std::string_view playerId) {
    return playerId.empty() ? kEmptyPlayerKey : playerId;
}

// Keys come from outside; a message shows them readably and not at any length.
std::string Printable(std::string_view text) {
    std::string out;
    // The limit counts input bytes, so a fully escaped text can still reach 320 characters before
    // the dots.
    for (const char c : text.substr(0, 80)) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so text that merely looks like an escape cannot be
        // confused with an escaped byte.
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    if (text.size() > 80) out += "...";
    return out;
}

// Owns an LMDB cursor for one scope, so that it is closed on early returns and when Fail or a
// visitor throws. Opening reports its result through OpenCode, which callers check before the
// first Get because a failed open leaves cursor_ null.
class Cursor {
public:
    Cursor(MDB_txn* txn, MDB_dbi dbi) { code_ = mdb_cursor_open(txn, dbi, &cursor_); }
    ~Cursor() {
        if (cursor_) mdb_cursor_close(cursor_);
    }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    int OpenCode() const { return code_; }
    int Get(MDB_val& key, MDB_val& value, MDB_cursor_op op) {
        return mdb_cursor_get(cursor_, &key, &value, op);
    }
    // Flag 0 removes only the current key and value pair, not the other documents listed under the
    // same player.
    int Delete() { return mdb_cursor_del(cursor_, 0); }

private:
    MDB_cursor* cursor_ = nullptr;
    int code_ = 0;
};

}  // namespace

CollectionCore::CollectionCore(DocStore& store, std::string name, unsigned dbi, unsigned indexDbi,
                               bool indexed)
    : store_(&store), name_(std::move(name)), dbi_(dbi), indexDbi_(indexDbi), indexed_(indexed) {}

std::string CollectionCore::Where(std::string_view operation, std::string_view key) const {
    std::string where = store_->Describe();
    where += operation;
    where += " in collection '" + name_ + "'";
    // Failures that concern no single document pass an empty key and get no key part in the
    // message.
    if (!key.empty()) where += " (key '" + Printable(key) + "')";
    return where + ": ";
}

void CollectionCore::CheckTxn(const Txn& txn, std::string_view operation) const {
    // Database handles have meaning only within their own store, so a transaction from another one
    // could reach the wrong data.
    if (&txn.Store() != store_ || !txn.Handle()) {
        throw DocStoreError(Where(operation) +
                            "the transaction belongs to another store or has ended");
    }
}

// Runs before the write touches LMDB, so a refused key or player id leaves neither the document
// nor its index entry half changed.
void CollectionCore::CheckWrite(WriteTxn& txn, std::string_view operation, std::string_view key,
                                std::string_view playerId) const {
    CheckTxn(txn, operation);
    // A write during a walk could move the data that the cursor and the visitor's views still
    // point into.
    if (txn.walks_ > 0) {
        throw DocStoreError(Where(operation, key) +
                            "a write from inside a find or delete condition; collect the "
                            "documents first, then write");
    }
    const std::size_t limit = store_->MaxKeySize();
    if (key.empty()) throw DocStoreError(Where(operation) + "the key is empty");
    if (key.size() > limit) {
        throw DocStoreError(Where(operation, key) + "the key is " + std::to_string(key.size()) +
                            " bytes, more than the " + std::to_string(limit) + " a key may have");
    }
    // The player id is a key of the index and so has the same limit. Without an index, Put drops
    // the id and its length does not matter.
    if (indexed_ && playerId.size() > limit) {
        throw DocStoreError(Where(operation, key) + "the player id is " +
                            std::to_string(playerId.size()) + " bytes, more than the " +
                            std::to_string(limit) + " it may have");
    }
}

// Always throws. Callers carry on after their error check without a return, so a version that
// returned would let them use invalid cursors or values.
void CollectionCore::Fail(const Txn& txn, std::string_view operation, std::string_view key,
                          int code) const {
    std::string message = Where(operation, key) + mdb_strerror(code);
    WriteTxn* write = txn.IsWrite() ? static_cast<WriteTxn*>(const_cast<Txn*>(&txn)) : nullptr;
    // Noted before the throw, so the transaction knows of the fault even if a caller catches the
    // exception.
    if (write) write->NoteFault(code, message);
    if (code == MDB_MAP_FULL) {
        throw MapFullError(message + " (DocStore::Write grows the map and reruns; let this pass)",
                           code);
    }
    throw DocStoreError(message, code);
}

void CollectionCore::SplitValue(std::string_view key, std::string_view value,
                                std::string_view& playerId, std::string_view& body) const {
    // The length is stored low byte first: bytes 0x05 0x01 give 5 + 1 * 256 = 261. The casts to
    // unsigned char stop bytes from 0x80 upwards from turning negative where char is signed.
    const std::size_t length =
        value.size() < 2
            ? 0
            : static_cast<unsigned char>(value[0]) |
                  (static_cast<std::size_t>(static_cast<unsigned char>(value[1])) << 8);
    // The size test comes first because size() - 2 would wrap around for a shorter value.
    if (value.size() < 2 || value.size() - 2 < length) {
        throw DocStoreError(Where("read", key) + "the stored value is damaged (" +
                            std::to_string(value.size()) + " bytes)");
    }
    // Both results are views into the given value, not copies, so they last only as long as its
    // memory does.
    playerId = value.substr(2, length);
    body = value.substr(2 + length);
}

void CollectionCore::Put(WriteTxn& txn, std::string_view operation, std::string_view key,
                         std::string_view playerId, std::string_view body, unsigned flags) const {
    // Without an index the length is written as 0, and RebuildIndex later fills in the player id
    // if the collection gains one.
    if (!indexed_) playerId = {};
    std::string value;
    value.reserve(2 + playerId.size() + body.size());
    // Must match the order SplitValue and PreviousPlayer read: a length of 300 is written as 0x2c,
    // 0x01.
    value += static_cast<char>(playerId.size() & 0xff);
    value += static_cast<char>(playerId.size() >> 8);
    value += playerId;
    value += body;
    MDB_val k = ToVal(key);
    MDB_val v = ToVal(value);
    const int code = mdb_put(txn.Handle(), dbi_, &k, &v, flags);
    // Arises for Insert, which passes MDB_NOOVERWRITE. It bypasses Fail, so a taken key is not
    // noted as a fault on the transaction.
    if (code == MDB_KEYEXIST) {
        throw DuplicateKeyError(Where(operation, key) + "a document with this key already exists",
                                code);
    }
    if (code != 0) Fail(txn, operation, key, code);
    ++txn.changes_;
}

void CollectionCore::IndexAdd(WriteTxn& txn, std::string_view operation, std::string_view key,
                              std::string_view playerId) const {
    MDB_val k = ToVal(IndexKey(playerId));
    MDB_val v = ToVal(key);
    // With MDB_NODUPDATA an existing pair answers MDB_KEYEXIST, which counts as success, so adding
    // the same entry twice is harmless.
    const int code = mdb_put(txn.Handle(), indexDbi_, &k, &v, MDB_NODUPDATA);
    if (code != 0 && code != MDB_KEYEXIST) Fail(txn, operation, key, code);
}

void CollectionCore::IndexRemove(WriteTxn& txn, std::string_view operation, std::string_view key,
                                 const Previous& previous) const {
    if (previous.known) {
        MDB_val k = ToVal(IndexKey(previous.playerId));
        MDB_val v = ToVal(key);
        // Passing the value deletes just this document's pair; a null value would remove all the
        // player's entries. An entry that is already gone is accepted, since the goal is its
        // absence.
        const int code = mdb_del(txn.Handle(), indexDbi_, &k, &v);
        if (code != 0 && code != MDB_NOTFOUND) Fail(txn, operation, key, code);
        return;
    }
    // The old value is too damaged to say whose it was: look for the key under every player.
    // Slow, but it only runs to repair a damaged document.
    Cursor cursor(txn.Handle(), indexDbi_);
    if (cursor.OpenCode() != 0) Fail(txn, operation, key, cursor.OpenCode());
    MDB_val indexKey{};
    MDB_val docKey{};
    for (int code = cursor.Get(indexKey, docKey, MDB_FIRST); code != MDB_NOTFOUND;
         code = cursor.Get(indexKey, docKey, MDB_NEXT)) {
        if (code != 0) Fail(txn, operation, key, code);
        // The scan goes on after a match, so the key is removed under every player that lists it.
        if (ToView(docKey) != key) continue;
        if (const int deleted = cursor.Delete()) Fail(txn, operation, key, deleted);
    }
}

void CollectionCore::Insert(WriteTxn& txn, std::string_view key, std::string_view playerId,
                            std::string_view body) const {
    CheckWrite(txn, "insert", key, playerId);
    // Goes before the index so that a duplicate key throws while the existing document's entry is
    // still untouched.
    Put(txn, "insert", key, playerId, body, MDB_NOOVERWRITE);
    if (indexed_) IndexAdd(txn, "insert", key, playerId);
}

bool CollectionCore::Update(WriteTxn& txn, std::string_view key, std::string_view playerId,
                            std::string_view body) const {
    CheckWrite(txn, "update", key, playerId);
    // Has to be read before Put, which overwrites the player id needed to find the old index
    // entry.
    const auto previous = PreviousPlayer(txn, "update", key);
    if (!previous) return false;
    Put(txn, "update", key, playerId, body, 0);
    // The index changes only when the owner does: moving a document from player a to b drops the
    // pair under a and adds one under b, while a change to the body alone leaves it as it is.
    if (indexed_ && (!previous->known || previous->playerId != playerId)) {
        // Removal comes first: when the previous owner is unknown, IndexRemove searches by
        // document key alone and would also delete a freshly added entry.
        IndexRemove(txn, "update", key, *previous);
        IndexAdd(txn, "update", key, playerId);
    }
    return true;
}

bool CollectionCore::Upsert(WriteTxn& txn, std::string_view key, std::string_view playerId,
                            std::string_view body) const {
    // Update answers false only when the key is absent, and then has written nothing, so Insert
    // starts clean and the result true means a new document.
    if (Update(txn, key, playerId, body)) return false;
    Insert(txn, key, playerId, body);
    return true;
}

bool CollectionCore::Delete(WriteTxn& txn, std::string_view key) const {
    CheckWrite(txn, "delete", key, {});
    // The owner is taken while the value still exists, because the index entry can only be
    // addressed by player id and key together.
    const auto previous = PreviousPlayer(txn, "delete", key);
    if (!previous) return false;
    MDB_val k = ToVal(key);
    const int code = mdb_del(txn.Handle(), dbi_, &k, nullptr);
    if (code != 0) Fail(txn, "delete", key, code);
    ++txn.changes_;
    if (indexed_) IndexRemove(txn, "delete", key, *previous);
    return true;
}

// Has three outcomes: nullopt when there is no document, known with the player id, or not known
// when the value is too damaged to read. Unlike SplitValue it does not throw on damage, so a
// damaged document can still be replaced or deleted.
std::optional<CollectionCore::Previous> CollectionCore::PreviousPlayer(WriteTxn& txn,
                                                                       std::string_view operation,
                                                                       std::string_view key) const {
    MDB_val k = ToVal(key);
    MDB_val old{};
    const int code = mdb_get(txn.Handle(), dbi_, &k, &old);
    if (code == MDB_NOTFOUND) return std::nullopt;
    if (code != 0) Fail(txn, operation, key, code);
    const std::string_view value = ToView(old);
    Previous previous;
    if (value.size() >= 2) {
        const std::size_t length =
            static_cast<unsigned char>(value[0]) |
            (static_cast<std::size_t>(static_cast<unsigned char>(value[1])) << 8);
        if (value.size() - 2 >= length) {
            previous.known = true;
            // A copy: the write that follows may move the old value.
            previous.playerId = value.substr(2, length);
        }
    }
    return previous;
}

std::optional<std::string_view> CollectionCore::Get(const Txn& txn, std::string_view key) const {
    CheckTxn(txn, "find");
    // LMDB refuses empty and overlong keys outright; as look-ups they simply miss.
    if (key.empty() || key.size() > store_->MaxKeySize()) return std::nullopt;
    MDB_val k = ToVal(key);
    MDB_val value{};
    const int code = mdb_get(txn.Handle(), dbi_, &k, &value);
    if (code == MDB_NOTFOUND) return std::nullopt;
    if (code != 0) Fail(txn, "find", key, code);
    std::string_view playerId;
    std::string_view body;
    SplitValue(key, ToView(value), playerId, body);
    // The view points into LMDB's memory and holds only until the next write in this transaction
    // or its end, so callers must decode or copy it before then.
    return body;
}

namespace {

// Counts a walk on a write transaction for as long as it runs.
class WalkMark {
public:
    // The pointer is null for read transactions, which cannot write and need no guard. A count
    // instead of a flag lets a condition start another walk without the inner one lifting the
    // outer one's protection.
    explicit WalkMark(int* counter) : counter_(counter) {
        if (counter_) ++*counter_;
    }
    // Runs on an early stop and when a visitor throws too; otherwise the transaction would refuse
    // writes from then on.
    ~WalkMark() {
        if (counter_) --*counter_;
    }
    WalkMark(const WalkMark&) = delete;
    WalkMark& operator=(const WalkMark&) = delete;

private:
    int* counter_;
};

}  // namespace

// Visits documents in LMDB key order until the visitor answers false. The views it hands over are
// valid only during the call.
void CollectionCore::Walk(const Txn& txn, const Visitor& visit) const {
    CheckTxn(txn, "find");
    WriteTxn* write = txn.IsWrite() ? static_cast<WriteTxn*>(const_cast<Txn*>(&txn)) : nullptr;
    const WalkMark mark(write ? &write->walks_ : nullptr);
    Cursor cursor(txn.Handle(), dbi_);
    if (cursor.OpenCode() != 0) Fail(txn, "find", {}, cursor.OpenCode());
    MDB_val key{};
    MDB_val value{};
    // An empty collection answers MDB_NOTFOUND to MDB_FIRST, so the loop body never runs.
    for (int code = cursor.Get(key, value, MDB_FIRST); code != MDB_NOTFOUND;
         code = cursor.Get(key, value, MDB_NEXT)) {
        if (code != 0) Fail(txn, "find", {}, code);
        std::string_view playerId;
        std::string_view body;
        SplitValue(ToView(key), ToView(value), playerId, body);
        if (!visit(ToView(key), body)) return;
    }
}

void CollectionCore::WalkPlayer(const Txn& txn, std::string_view playerId,
                                const Visitor& visit) const {
    CheckTxn(txn, "find by player id");
    if (!indexed_) {
        throw DocStoreError(Where("find by player id") +
                            "the collection has no player index (its type has no PlayerId)");
    }
    // CheckWrite accepts no player id this long in an indexed collection, so the answer is no
    // documents instead of an LMDB error.
    if (playerId.size() > store_->MaxKeySize()) return;
    WriteTxn* write = txn.IsWrite() ? static_cast<WriteTxn*>(const_cast<Txn*>(&txn)) : nullptr;
    const WalkMark mark(write ? &write->walks_ : nullptr);
    Cursor cursor(txn.Handle(), indexDbi_);
    if (cursor.OpenCode() != 0) Fail(txn, "find by player id", {}, cursor.OpenCode());
    MDB_val indexKey = ToVal(IndexKey(playerId));
    MDB_val docKey{};
    // MDB_SET_KEY lands on the player's first document key, and MDB_NEXT_DUP steps through that
    // player's keys alone, answering MDB_NOTFOUND after the last.
    for (int code = cursor.Get(indexKey, docKey, MDB_SET_KEY); code != MDB_NOTFOUND;
         code = cursor.Get(indexKey, docKey, MDB_NEXT_DUP)) {
        if (code != 0) Fail(txn, "find by player id", {}, code);
        MDB_val k = docKey;
        MDB_val value{};
        const int found = mdb_get(txn.Handle(), dbi_, &k, &value);
        if (found == MDB_NOTFOUND) {
            throw DocStoreError(Where("find by player id", ToView(docKey)) +
                                "the player index names a document that does not exist; the "
                                "index is out of step with the documents");
        }
        if (found != 0) Fail(txn, "find by player id", ToView(docKey), found);
        std::string_view storedPlayer;
        std::string_view body;
        SplitValue(ToView(docKey), ToView(value), storedPlayer, body);
        // Needed for the index key that an empty player id shares with a single NUL byte: both
        // kinds of document are listed there, and only the stored id separates them.
        if (storedPlayer != playerId) continue;
        if (!visit(ToView(docKey), body)) return;
    }
}

std::size_t CollectionCore::Count(const Txn& txn) const {
    CheckTxn(txn, "count");
    MDB_stat stat{};
    const int code = mdb_stat(txn.Handle(), dbi_, &stat);
    if (code != 0) Fail(txn, "count", {}, code);
    // LMDB keeps this number itself, so counting reads no documents.
    return stat.ms_entries;
}

void CollectionCore::RebuildIndex(WriteTxn& txn, DocStore::PlayerIdReader readPlayerId) const {
    // Documents are gathered first: the cursor must not walk pages that the puts are changing.
    struct Entry {
        std::string key, storedPlayer, body;
    };
    std::vector<Entry> entries;
    {
        Cursor cursor(txn.Handle(), dbi_);
        if (cursor.OpenCode() != 0) Fail(txn, "rebuild player index", {}, cursor.OpenCode());
        MDB_val key{};
        MDB_val value{};
        for (int code = cursor.Get(key, value, MDB_FIRST); code != MDB_NOTFOUND;
             code = cursor.Get(key, value, MDB_NEXT)) {
            if (code != 0) Fail(txn, "rebuild player index", {}, code);
            std::string_view playerId;
            std::string_view body;
            SplitValue(ToView(key), ToView(value), playerId, body);
            // Copies, because the views would not survive the Put calls below.
            entries.push_back({std::string(ToView(key)), std::string(playerId), std::string(body)});
        }
    }
    for (const auto& entry : entries) {
        // Written without an index, the value carries no player id yet: the document tells it.
        // A document that cannot be read keeps the player id it has, so that one damaged
        // document does not keep the whole collection from opening.
        std::string playerId;
        try {
            playerId = readPlayerId(*this, entry.key, entry.body);
        } catch (const DocStoreError& error) {
            // Taking the stored id also makes the comparison below equal, so the unreadable
            // document gets its index entry without being rewritten.
            playerId = entry.storedPlayer;
            Log::Warning(std::string(error.what()) + "; indexed under its stored player id");
        }
        // Rewrites only values whose id differs. One stored with length 0 whose document names
        // player p1 is written again with p1 in front of the same body.
        if (playerId != entry.storedPlayer) {
            CheckWrite(txn, "rebuild player index", entry.key, playerId);
            Put(txn, "rebuild player index", entry.key, playerId, entry.body, 0);
        }
        IndexAdd(txn, "rebuild player index", entry.key, playerId);
    }
}

nlohmann::json CollectionCore::Parse(std::string_view key, std::string_view body) const {
    // Tries the quick reader first; when it gives no result, the full parser decides whether the
    // text is valid.
    if (auto quick = ReadStoredJson(body)) return std::move(*quick);
    try {
        return nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& error) {
        throw DocStoreError(Where("read", key) +
                            "the stored document is not valid JSON: " + error.what());
    }
}

std::string CollectionCore::Serialise(std::string_view operation, std::string_view key,
                                      const nlohmann::json& json) const {
    try {
        // dump throws on strings that are not valid UTF-8. Collection calls this before the write,
        // so such a document changes nothing.
        return json.dump();
    } catch (const nlohmann::json::exception& error) {
        throw DocStoreError(Where(operation, key) +
                            "the document cannot be written as JSON: " + error.what());
    }
}

// Must always throw: Collection::Decode ends with this call and has no value to return after it.
void CollectionCore::FailDecode(std::string_view key, const std::exception& error) const {
    throw DocStoreError(Where("read", key) +
                        "the stored document does not fit its type: " + error.what());
}

}  // namespace vantorra::engine
