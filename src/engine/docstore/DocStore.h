// The embedded document store: one LMDB file, its transactions and map growth. Typed collections
// live in Collection.h, the document contract in Document.h.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/docstore/DocStoreError.h"

struct MDB_env;
struct MDB_txn;

namespace vantorra::engine {

class CollectionCore;
class DocStore;

struct DocStoreOptions {
    // Every commit reaches the disk before Write returns. Tests switch this off (MDB_NOSYNC): a
    // commit then survives a crash of the process but not of the machine.
    bool durable = true;
    // Map size of a new file, in bytes; an existing file keeps the size it last grew to. A full
    // map doubles until it reaches maxMapSize.
    std::size_t initialMapSize = std::size_t{1} << 20;
    std::size_t maxMapSize = std::size_t{1} << 36;
    // Named collections the file may hold (each with an index takes two LMDB databases).
    unsigned maxCollections = 32;
};

// A transaction of the store: every read of a collection takes one, a read transaction or a write
// transaction. It sees one consistent snapshot, plus its own writes when it is a write.
class Txn {
public:
    Txn(const Txn&) = delete;
    Txn& operator=(const Txn&) = delete;

    DocStore& Store() const { return *store_; }
    // LMDB's own handle, for the store's code; null once the transaction has ended.
    MDB_txn* Handle() const { return txn_; }
    bool IsWrite() const { return write_; }
    // The number of the last commit this transaction sees. A write that changes anything commits
    // as this plus one; one that changes nothing leaves the number as it is. A cache kept beside
    // the store can tell by it whether anything was committed since the cache was filled.
    std::size_t SnapshotId() const;

protected:
    Txn(DocStore& store, bool write);
    ~Txn();  // aborts whatever was not committed
    void End();

    DocStore* store_;
    MDB_txn* txn_ = nullptr;
    bool write_;
};

class ReadTxn final : public Txn {
    friend class DocStore;
    explicit ReadTxn(DocStore& store);
};

// The write transaction that DocStore::Write hands to its function. It aborts unless Write
// commits it, so an exception anywhere inside leaves the file as it was.
class WriteTxn final : public Txn {
public:
    // Whether this transaction has put or deleted anything so far.
    bool Changed() const { return changes_ > 0; }

private:
    friend class DocStore;
    friend class CollectionCore;
    explicit WriteTxn(DocStore& store);
    // False when the map filled up (at commit or earlier inside the write); throws on other faults.
    bool Commit();
    // Records an LMDB failure: after one, LMDB refuses everything else in this transaction, so the
    // commit reports the first fault instead of a bare MDB_BAD_TXN.
    void NoteFault(int code, const std::string& message);

    bool mapFull_ = false;
    std::string firstFault_;
    // Finds and deletes by condition in progress: a write then would move the ground under them.
    int walks_ = 0;
    int changes_ = 0;
};

// One open database file. Main thread only, like the rest of the game.
//
// Writes run as a function so that a full map can be grown and the write rerun from the start:
//
//     store.Write([&](WriteTxn& txn) {
//         auto hero = heroes.FindByKey(txn, id);   // reads see this transaction's own writes
//         hero->level += 1;
//         heroes.Update(txn, *hero);
//         log.Insert(txn, LevelUpEntry{...});      // fills the map: MapFullError
//     });
//
// The insert fails with MDB_MAP_FULL, Write aborts the transaction (the update is undone with it),
// doubles the map and calls the function again, which reads the hero afresh and does both writes
// once more. So the function must be safe to rerun: it may touch the store and values it computes
// itself, but nothing outside that a first, aborted run would already have changed (no appending
// to a caller's list, no service callbacks, no log lines that claim success). Hand results out
// through the return value or by assigning, not appending, to captured variables.
class DocStore {
public:
    // Opens the file at `path`, creating it (and owner-only parent directories) when missing. A
    // file that is not a store of ours, or a damaged one, is refused with a DocStoreError naming
    // the path and the reason; nothing at the path is changed.
    explicit DocStore(std::filesystem::path path, DocStoreOptions options = {});
    ~DocStore();
    DocStore(const DocStore&) = delete;
    DocStore& operator=(const DocStore&) = delete;

    // Runs fn(WriteTxn&) in one write transaction and commits it. An exception from fn aborts the
    // transaction and propagates; a full map grows it and reruns fn (see above). Returns what fn
    // returns.
    template <class Fn>
    auto Write(Fn&& fn) -> std::invoke_result_t<Fn&, WriteTxn&>;

    // Runs fn(const Txn&) in a read transaction and returns what it returns. Inside a write, read
    // through the WriteTxn instead.
    template <class Fn>
    auto Read(Fn&& fn) -> std::invoke_result_t<Fn&, const Txn&>;

    const std::filesystem::path& Path() const { return path_; }
    const DocStoreOptions& Options() const { return options_; }
    std::size_t MapSize() const;
    // The longest key (and player id) LMDB takes, in bytes.
    std::size_t MaxKeySize() const;

    // The untyped collection of that name, opened (and created) once per store; Collection<T>
    // wraps it. Call it outside transactions. A collection with a player index that the file
    // does not have yet gets one built from its documents, read with `readPlayerId`.
    // Reads the player id of a stored document (Collection<T> decodes it with its type).
    using PlayerIdReader = std::string (*)(const CollectionCore& core, std::string_view key,
                                           std::string_view body);
    const CollectionCore& OpenCollection(std::string_view name, PlayerIdReader readPlayerId);

    // "docstore <path>: " — the head of every message about this store.
    std::string Describe() const;

private:
    friend class Txn;
    friend class WriteTxn;
    friend class ReadTxn;

    void Open();
    void CheckFormat();
    void GrowMap();
    [[noreturn]] void Refuse(const std::string& reason, int code = 0);

    std::filesystem::path path_;
    DocStoreOptions options_;
    MDB_env* env_ = nullptr;
    std::string openKey_;  // the canonical path, while this store holds the file open
    bool lockFileExisted_ = false;
    bool writing_ = false;
    int reading_ = 0;
    std::map<std::string, std::unique_ptr<CollectionCore>, std::less<>> collections_;
};

template <class Fn>
auto DocStore::Write(Fn&& fn) -> std::invoke_result_t<Fn&, WriteTxn&> {
    using Result = std::invoke_result_t<Fn&, WriteTxn&>;
    for (;;) {
        {
            WriteTxn txn(*this);
            try {
                if constexpr (std::is_void_v<Result>) {
                    fn(txn);
                    if (txn.Commit()) return;
                } else {
                    Result result = fn(txn);
                    if (txn.Commit()) return result;
                }
            } catch (...) {
                // A function that caught the MapFullError and threw something else still only
                // failed because the map was full.
                if (!txn.mapFull_) throw;
            }
        }  // the transaction is aborted here, before the map may change size
        GrowMap();
    }
}

template <class Fn>
auto DocStore::Read(Fn&& fn) -> std::invoke_result_t<Fn&, const Txn&> {
    ReadTxn txn(*this);
    return fn(static_cast<const Txn&>(txn));
}

}  // namespace vantorra::engine
