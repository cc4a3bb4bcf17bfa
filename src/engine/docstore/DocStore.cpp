// Opening and checking the store's file, its transactions, map growth and collection handles.
#include "engine/docstore/DocStore.h"

#include <lmdb.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/docstore/CollectionCore.h"
#include "engine/docstore/LmdbValues.h"

namespace vantorra::engine {

namespace {

namespace fs = std::filesystem;

// The format record, kept in its own LMDB database so that a file of ours can be told from any
// other LMDB file and from a later format this build cannot read.
constexpr const char* kMetaDatabase = "__meta";
// The record is one JSON object stored under this key, of the form {"format": "vantorra-docstore",
// "version": 1}. CheckFormat compares both values exactly, so changing the name or the version
// here makes this build refuse the files written before the change.
constexpr std::string_view kFormatKey = "format";
constexpr std::string_view kFormatName = "vantorra-docstore";
constexpr int kFormatVersion = 1;

// LMDB, told by MDB_NOSUBDIR that the path is the data file itself, puts its lock file beside it
// with this suffix: "./QelmarDb.db" gets "./QelmarDb.db-lock". The += appends to the file name,
// where /= would add a path component.
fs::path LockPath(const fs::path& path) {
    auto lock = path;
    lock += "-lock";
    return lock;
}

std::string OpenFailure(int code) {
    switch (code) {
        case MDB_INVALID:
            return std::string("it is not an LMDB file, or its header is damaged (") +
                   mdb_strerror(code) + ")";
        case MDB_VERSION_MISMATCH:
            return std::string("it was written by another LMDB format version (") +
                   mdb_strerror(code) + ")";
        case EAGAIN:
            return "another process holds it locked";
        default:
            return mdb_strerror(code);
    }
}

// LMDB must not have one file open twice in a process: closing either copy would drop the other's
// file locks. Paths are compared in their canonical form.
std::mutex openPathsMutex;
// The set has no lock of its own, so callers hold openPathsMutex while they touch it. As a
// function-local static it is built by the first Open that needs it.
std::set<std::string>& OpenPaths() {
    static std::set<std::string> paths;
    return paths;
}

// weakly_canonical resolves symbolic links and accepts a path whose last parts do not exist, as is
// the case for a new store. If it fails, the absolute path with its "." and ".." parts folded has
// to do.
std::string CanonicalKey(const fs::path& path) {
    std::error_code error;
    auto canonical = fs::weakly_canonical(path, error);
    if (error) canonical = fs::absolute(path, error);
    return canonical.lexically_normal().string();
}

// The rule keeps collections apart from the store's own databases: "heroes" passes, while "__meta"
// fails on its first character and "heroes#playerId" on the '#'. Widening the character set could
// let a collection open the format record or another collection's index. The casts are needed
// because the ctype functions are undefined for negative char values.
bool ValidCollectionName(std::string_view name) {
    if (name.empty() || name.size() > 100 || !std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Transactions

Txn::Txn(DocStore& store, bool write) : store_(&store), write_(write) {
    // Both nesting checks come before LMDB is touched and before a counter changes. A throw from
    // this constructor skips the destructor, so nothing may need undoing at that point. A read
    // inside a read passes both checks.
    if (store.writing_) {
        throw DocStoreError(store.Describe() +
                            (write ? "Write called inside a write; pass the WriteTxn down instead"
                                   : "Read called inside a write would not see that write's "
                                     "changes; read through the WriteTxn instead"));
    }
    if (write && store.reading_ > 0) {
        throw DocStoreError(store.Describe() +
                            "Write called inside a Read; finish the read first (the map can only "
                            "grow while no transaction is open)");
    }
    int code = mdb_txn_begin(store.env_, nullptr, write ? 0 : MDB_RDONLY, &txn_);
    if (code == MDB_MAP_RESIZED) {
        // Another process grew the map: adopt its size and begin again.
        mdb_env_set_mapsize(store.env_, 0);
        code = mdb_txn_begin(store.env_, nullptr, write ? 0 : MDB_RDONLY, &txn_);
    }
    if (code != 0) {
        txn_ = nullptr;
        throw DocStoreError(store.Describe() + "cannot begin a " + (write ? "write" : "read") +
                                " transaction: " + mdb_strerror(code),
                            code);
    }
    // The store is marked only once the transaction exists, and End or Commit takes the mark away
    // again. Raising it earlier would leave the store looking busy for good after a failed begin.
    if (write) {
        store.writing_ = true;
    } else {
        ++store.reading_;
    }
}

Txn::~Txn() {
    End();
}

// Gives the number of the last commit this transaction builds on. If that was commit 7, a read
// reports 7, and a write, which LMDB numbers 8, reports 8 - 1 = 7 too.
std::size_t Txn::SnapshotId() const {
    if (!txn_) throw DocStoreError(store_->Describe() + "the transaction has ended");
    // LMDB numbers a write transaction as the commit it will become.
    const std::size_t id = mdb_txn_id(txn_);
    return write_ ? id - 1 : id;
}

// Runs from the destructor, so a write that is left by an exception or without a commit is dropped
// whole. A second call, or one after Commit has cleared txn_, does nothing, which keeps reading_
// from being lowered twice.
void Txn::End() {
    if (!txn_) return;
    mdb_txn_abort(txn_);
    txn_ = nullptr;
    if (write_) {
        store_->writing_ = false;
    } else {
        --store_->reading_;
    }
}

ReadTxn::ReadTxn(DocStore& store) : Txn(store, false) {}

WriteTxn::WriteTxn(DocStore& store) : Txn(store, true) {}

// True means the write is in the store. False means the map was too small and nothing was written;
// any other failure throws.
bool WriteTxn::Commit() {
    // This is tested before firstFault_ because NoteFault records a full map in both, and a full
    // map has to come back as false, not as an exception. The transaction is still open here; End
    // aborts it.
    if (mapFull_) return false;
    // A failed operation blocks the commit even when the code that called it caught the exception,
    // so half of a write cannot slip through.
    if (!firstFault_.empty()) {
        throw DocStoreError(store_->Describe() +
                            "commit refused, nothing was written: an earlier operation of this "
                            "write failed (" +
                            firstFault_ + ")");
    }
    const int code = mdb_txn_commit(txn_);
    // LMDB frees the transaction whether or not the commit succeeded.
    txn_ = nullptr;
    store_->writing_ = false;
    // Committing can need pages of its own, so the map may turn out full only here, after each
    // operation has succeeded.
    if (code == MDB_MAP_FULL) {
        mapFull_ = true;
        return false;
    }
    if (code != 0) {
        throw DocStoreError(
            store_->Describe() + "commit failed, nothing was written: " + mdb_strerror(code), code);
    }
    return true;
}

// Keeps only the first message, since later failures may just follow from it, but notes a full map
// whenever it occurs.
void WriteTxn::NoteFault(int code, const std::string& message) {
    if (code == MDB_MAP_FULL) mapFull_ = true;
    if (firstFault_.empty()) firstFault_ = message;
}

// ---------------------------------------------------------------------------------------------
// The store

DocStore::DocStore(std::filesystem::path path, DocStoreOptions options)
    : path_(std::move(path)), options_(options) {
    // If Open throws, the destructor does not run, which is why Open cleans up after itself.
    Open();
}

// The environment is closed before the path is given up. In the other order, another thread could
// open the same file while this copy still held it.
DocStore::~DocStore() {
    collections_.clear();
    if (env_) mdb_env_close(env_);
    if (!openKey_.empty()) {
        const std::lock_guard lock(openPathsMutex);
        OpenPaths().erase(openKey_);
    }
}

std::string DocStore::Describe() const {
    return "docstore " + path_.string() + ": ";
}

// Always throws, and callers rely on it not returning. Inside the try block of Open it also sets
// off the clean-up there.
void DocStore::Refuse(const std::string& reason, int code) {
    throw DocStoreError(Describe() + "cannot open the store: " + reason, code);
}

// Claims the path, looks at what is on disk, opens LMDB, then checks size and format. Once the
// path is claimed, a failure in the try block undoes the steps already taken and is thrown on.
void DocStore::Open() {
    {
        const std::lock_guard lock(openPathsMutex);
        const std::string key = CanonicalKey(path_);
        // This refusal happens outside the try block and before openKey_ is set, so the entry
        // belonging to the store that is already open stays in place.
        if (!OpenPaths().insert(key).second) {
            Refuse("it is already open in this process; share that DocStore instead");
        }
        openKey_ = key;
    }
    std::error_code error;
    const auto status = fs::status(path_, error);
    // Both existence checks must come before mdb_env_open, which creates the two files. Their
    // answers decide the map size, the truncation check and what the clean-up may delete.
    const bool existed = fs::exists(status);
    lockFileExisted_ = fs::exists(LockPath(path_), error);
    try {
        if (existed) {
            if (!fs::is_regular_file(status)) Refuse("there is something other than a file there");
            // LMDB would take an empty file for a new store and write over it.
            if (fs::file_size(path_, error) == 0) Refuse("the file is empty (truncated?)");
        } else if (path_.has_parent_path()) {
            try {
                EnsureDirectory(path_.parent_path());
            } catch (const std::exception& e) {
                Refuse(e.what());
            }
        }

        int code = mdb_env_create(&env_);
        if (code != 0) {
            env_ = nullptr;
            Refuse(mdb_strerror(code), code);
        }
        // Each collection can take two databases, its documents and its player index, and the
        // format record takes one more: 10 collections need 10 * 2 + 1 = 21. LMDB accepts this
        // setting only before the environment is opened.
        mdb_env_set_maxdbs(env_, options_.maxCollections * 2 + 1);
        // A new file starts at the configured size; an existing one keeps the size it grew to.
        if (!existed) mdb_env_set_mapsize(env_, options_.initialMapSize);
        // No thread-local reader slots: a read may open while another read is still running.
        unsigned flags = MDB_NOSUBDIR | MDB_NOTLS;
        // Without the sync a commit returns before its data is forced to disk, so a system crash
        // can lose recent commits or damage the file.
        if (!options_.durable) flags |= MDB_NOSYNC;
        // Mode 0600 lets only the owning user read and write the files created here. After a
        // failed open the environment must still be closed, which the catch block does.
        code = mdb_env_open(env_, path_.c_str(), flags, 0600);
        if (code != 0) Refuse(OpenFailure(code), code);

        if (existed) {
            // Pages past the end of a truncated file would fault the process at the first read,
            // so the file must reach the last page its header claims.
            MDB_envinfo info{};
            MDB_stat stat{};
            mdb_env_info(env_, &info);
            mdb_env_stat(env_, &stat);
            // Pages are numbered from 0, hence the + 1: a last page of 9 with 4096-byte pages
            // needs 10 * 4096 = 40960 bytes.
            const auto needed =
                (static_cast<std::uintmax_t>(info.me_last_pgno) + 1) * stat.ms_psize;
            const auto size = fs::file_size(path_, error);
            if (error || size < needed) {
                Refuse("the file is truncated: it holds " + std::to_string(size) +
                       " bytes, its pages need " + std::to_string(needed));
            }
            // Raises a map smaller than the configured start and leaves a larger one alone. LMDB
            // allows the change here because no transaction has begun yet.
            if (info.me_mapsize < options_.initialMapSize) {
                mdb_env_set_mapsize(env_, options_.initialMapSize);
            }
        }
        CheckFormat();
    } catch (...) {
        collections_.clear();
        // Closing comes before the files are removed and before the path is released, so nobody
        // can claim it while this attempt still holds the file.
        if (env_) mdb_env_close(env_);
        env_ = nullptr;
        // Take away only what this attempt made: the lock file, and the file itself when it is
        // new (a refused file stays exactly as it was).
        if (!lockFileExisted_) fs::remove(LockPath(path_), error);
        if (!existed) fs::remove(path_, error);
        const std::lock_guard lock(openPathsMutex);
        OpenPaths().erase(openKey_);
        openKey_.clear();
        throw;
    }
}

// Tells a store of ours from a new file and from a foreign one, and writes the format record only
// into a new one. The read callback just notes what it found in the locals; refusing and writing
// wait until the read has ended, because a write inside a read is refused by Txn.
void DocStore::CheckFormat() {
    bool fresh = false;
    std::string problem;
    int problemCode = 0;
    // A read first: nothing is written to a file until it is known to be ours.
    Read([&](const Txn& txn) {
        MDB_dbi meta = 0;
        int code = mdb_dbi_open(txn.Handle(), kMetaDatabase, 0, &meta);
        if (code == MDB_NOTFOUND) {
            MDB_dbi main = 0;
            MDB_stat stat{};
            // A null name opens LMDB's unnamed main database, where each named database is an
            // entry. No entries therefore means that nothing has been stored in the file.
            code = mdb_dbi_open(txn.Handle(), nullptr, 0, &main);
            if (code == 0) code = mdb_stat(txn.Handle(), main, &stat);
            if (code != 0) {
                problem = std::string("cannot read it: ") + mdb_strerror(code);
                problemCode = code;
            } else if (stat.ms_entries == 0) {
                fresh = true;  // new, or created by a run that stopped before its first commit
            } else {
                problem = "it is an LMDB file, but not a document store of ours (no format record)";
            }
            return;
        }
        if (code != 0) {
            problem = std::string("cannot read its format record: ") + mdb_strerror(code);
            problemCode = code;
            return;
        }
        MDB_val key = ToVal(kFormatKey);
        MDB_val value{};
        code = mdb_get(txn.Handle(), meta, &key, &value);
        if (code != 0) {
            problem = code == MDB_NOTFOUND
                          ? std::string("it has no format record")
                          : std::string("cannot read its format record: ") + mdb_strerror(code);
            // A missing record is a verdict on the file and not an LMDB failure, so the exception
            // carries code 0.
            problemCode = code == MDB_NOTFOUND ? 0 : code;
            return;
        }
        // With exceptions turned off, broken JSON gives a discarded value that is not an object.
        // Both lookups then yield end(), and the file is reported as damaged. The checks below
        // test for end() before they look at a value.
        const auto record = nlohmann::json::parse(ToView(value), nullptr, false);
        const auto name = record.is_object() ? record.find("format") : record.end();
        const auto version = record.is_object() ? record.find("version") : record.end();
        if (name == record.end() || !name->is_string() || version == record.end() ||
            !version->is_number_integer()) {
            problem = "its format record is damaged";
        } else if (name->get<std::string>() != kFormatName) {
            problem = "it holds another format (\"" + name->get<std::string>() + "\")";
        } else if (version->get<long long>() != kFormatVersion) {
            problem = "it is format version " + std::to_string(version->get<long long>()) +
                      " of this store; this build reads version " + std::to_string(kFormatVersion) +
                      " only";
        }
    });
    if (!problem.empty()) Refuse(problem, problemCode);
    if (!fresh) return;
    Write([&](WriteTxn& txn) {
        MDB_dbi meta = 0;
        int code = mdb_dbi_open(txn.Handle(), kMetaDatabase, MDB_CREATE, &meta);
        const std::string record =
            nlohmann::json{{"format", kFormatName}, {"version", kFormatVersion}}.dump();
        MDB_val key = ToVal(kFormatKey);
        MDB_val value = ToVal(record);
        if (code == 0) code = mdb_put(txn.Handle(), meta, &key, &value, 0);
        // A full map is noted on the transaction and thrown as its own type, so that it can be
        // told from failures that more room would not cure.
        if (code == MDB_MAP_FULL) {
            txn.NoteFault(code, "format record");
            throw MapFullError(Describe() + "writing the format record: " + mdb_strerror(code),
                               code);
        }
        if (code != 0) {
            throw DocStoreError(
                Describe() + "cannot write the format record: " + mdb_strerror(code), code);
        }
    });
}

// Asks LMDB each time instead of keeping a copy, so a size adopted from another process in Txn is
// seen too.
std::size_t DocStore::MapSize() const {
    MDB_envinfo info{};
    mdb_env_info(env_, &info);
    return info.me_mapsize;
}

std::size_t DocStore::MaxKeySize() const {
    return static_cast<std::size_t>(mdb_env_get_maxkeysize(env_));
}

// Call it only while this process has no transaction open on the store, as LMDB requires for a
// change of map size; the checks in Txn help to keep to that.
void DocStore::GrowMap() {
    const std::size_t current = MapSize();
    if (current >= options_.maxMapSize) {
        throw DocStoreError(Describe() + "the map is full at " + std::to_string(current) +
                                " bytes, the most DocStoreOptions::maxMapSize allows",
                            MDB_MAP_FULL);
    }
    // Doubles up to the limit. With a limit of 100 MiB, 40 becomes 80, then 80 is above 50 and
    // becomes 100, and the next call throws. Comparing with half the limit, not doubling first,
    // avoids overflow.
    const std::size_t next = current > options_.maxMapSize / 2 ? options_.maxMapSize : current * 2;
    const int code = mdb_env_set_mapsize(env_, next);
    if (code != 0) {
        throw DocStoreError(Describe() + "cannot grow the map to " + std::to_string(next) +
                                " bytes: " + mdb_strerror(code),
                            code);
    }
    Log::Info(Describe() + "map grown to " + std::to_string(MapSize()) + " bytes");
}

// The reference stays good until the store is destroyed: each core sits behind a unique_ptr, so
// its address does not move as more collections open. A null reader means a collection without a
// player index.
const CollectionCore& DocStore::OpenCollection(std::string_view name, PlayerIdReader readPlayerId) {
    const bool playerIndex = readPlayerId != nullptr;
    const std::string quoted = "collection '" + std::string(name) + "'";
    if (writing_ || reading_ > 0) {
        throw DocStoreError(Describe() + quoted +
                            " opened inside a transaction; open collections outside, once, right "
                            "after opening the store");
    }
    if (!ValidCollectionName(name)) {
        throw DocStoreError(Describe() + quoted +
                            ": a name starts with a letter and holds only letters, digits and '_' "
                            "(at most 100)");
    }
    if (const auto found = collections_.find(name); found != collections_.end()) {
        // Only the presence of an index is compared. Two document types that agree on that would
        // share the name unnoticed, so keeping one type to a name is up to the caller.
        if (found->second->Indexed() != playerIndex) {
            throw DocStoreError(Describe() + quoted + " is already open " +
                                (playerIndex ? "without" : "with") +
                                " a player index; one name holds one document type");
        }
        return *found->second;
    }
    const std::string mainName(name);
    const std::string indexName = mainName + "#playerId";
    unsigned dbi = 0;
    unsigned indexDbi = 0;
    Write([&](WriteTxn& txn) {
        // Does not return: it notes the fault, so the transaction cannot commit, and then throws.
        const auto fail = [&](const char* what, int code) {
            const std::string message =
                Describe() + "opening " + quoted + ": " + what + ": " + mdb_strerror(code) +
                (code == MDB_DBS_FULL ? " (raise DocStoreOptions::maxCollections)" : "");
            txn.NoteFault(code, message);
            if (code == MDB_MAP_FULL) throw MapFullError(message, code);
            throw DocStoreError(message, code);
        };
        if (const int code = mdb_dbi_open(txn.Handle(), mainName.c_str(), MDB_CREATE, &dbi)) {
            fail("documents", code);
        }
        // Opened without MDB_CREATE first, because MDB_NOTFOUND is how a missing index is told
        // from an existing one, and only a new index has to be filled. MDB_DUPSORT lets one player
        // id hold many document keys.
        int code = mdb_dbi_open(txn.Handle(), indexName.c_str(), MDB_DUPSORT, &indexDbi);
        if (playerIndex) {
            const bool created = code == MDB_NOTFOUND;
            if (created) {
                code = mdb_dbi_open(txn.Handle(), indexName.c_str(), MDB_DUPSORT | MDB_CREATE,
                                    &indexDbi);
            }
            if (code != 0) fail("player index", code);
            // Documents written while the type had no player id (or by a build without the
            // index) get their entries now, in the same transaction that makes the index.
            if (created) {
                // A temporary core does the rebuild, since the lasting one is made only after the
                // commit.
                CollectionCore(*this, mainName, dbi, indexDbi, true)
                    .RebuildIndex(txn, readPlayerId);
            }
        } else if (code == 0) {
            // A stale index would answer wrongly if the player id came back later; drop it so
            // that the next index is rebuilt from the documents.
            if (const int dropped = mdb_drop(txn.Handle(), indexDbi, 1)) {
                fail("dropping the player index", dropped);
            }
            // mdb_drop with 1 deletes the database and closes its handle, so the number must not
            // be used again.
            indexDbi = 0;
        } else if (code != MDB_NOTFOUND) {
            fail("player index", code);
        }
    });
    // Reached only when the write succeeded, so a failed opening leaves no entry in collections_
    // and can be tried again.
    auto core = std::make_unique<CollectionCore>(*this, mainName, dbi, indexDbi, playerIndex);
    return *collections_.emplace(mainName, std::move(core)).first->second;
}

}  // namespace vantorra::engine
