// Player records over document collections.
#include "service/docstore/DocPlayerStore.h"

#include <algorithm>

namespace vantorra::service {

using namespace player;
using engine::Txn;
using engine::WriteTxn;

namespace {

// Turns a lookup's optional document into the shared pointer the store interface returns. An empty
// optional becomes a null pointer, so callers of the Find methods test for null to learn that
// nothing matched.
template <class Doc>
std::shared_ptr<typename Doc::Record> RecordOf(const std::optional<Doc>& document) {
    return document ? document->ToRecord() : nullptr;
}

}  // namespace

// Members are built in the order the header declares them, whatever the order written here. The
// store has to stay declared ahead of the collections, because each of them is constructed from
// it.
DocPlayerStore::DocPlayerStore(const std::filesystem::path& path, engine::DocStoreOptions options)
    : store_(path, options),
      colPlayer_(store_, "player"),
      colPlayerItem_(store_, "playerItem"),
      colPlayerAuth_(store_, "playerAuth"),
      colPlayerCurrency_(store_, "playerCurrency"),
      colPlayerStamina_(store_, "playerStamina"),
      colPlayerFormation_(store_, "playerFormation"),
      colPlayerUnlockItem_(store_, "playerUnlockItem"),
      colPlayerClearStage_(store_, "playerClearStage"),
      colPlayerQuest_(store_, "playerQuest"),
      colPlayerLootBoxPity_(store_, "playerLootBoxPity"),
      colPlayerBattle_(store_, "playerBattle") {}

// Publishes the open write transaction in txn_ while the work runs, which is how Reading and
// Writing know to join it instead of opening their own. A nested call just runs its work inside
// the outer transaction: it commits nothing itself, and its writes stand or fall with the outer
// operation.
void DocPlayerStore::RunTransaction(const std::function<void()>& work) {
    if (txn_ != nullptr) {
        work();
        return;
    }
    // Both variables live outside the callback: the first has to survive from one run of it to the
    // next, and the second is needed after the commit.
    bool rerun = false;
    std::size_t committedAs = 0;
    try {
        // An index left by an earlier operation is usable only if this transaction starts from the
        // commit it describes. One stamped 7 is kept at snapshot 7 and dropped at snapshot 8,
        // since somebody else's write may have moved the items.
        store_.Write([&](WriteTxn& txn) {
            // A run that the full map cut short left the index with writes that never landed.
            if (rerun || (itemIndex_ && itemIndex_->commit != txn.SnapshotId())) itemIndex_.reset();
            // Set before the work starts, so that a second run sees it even when the first one was
            // cut short halfway.
            rerun = true;
            txn_ = &txn;
            try {
                work();
                // Counted after the work, so an injected fault can also strike when every write
                // has been made but nothing is committed yet. The throw leaves the callback, and
                // the operation is aborted like any other failed one.
                CountStep();  // the commit
            } catch (...) {
                // The transaction belongs to the Write call and ends with it. A pointer left
                // behind would send the next read or write to a transaction that no longer exists.
                txn_ = nullptr;
                throw;
            }
            txn_ = nullptr;
            // A transaction that changed something is expected to become the next commit, while
            // one that only read leaves the number alone. From snapshot 7 the index is stamped 8
            // after a write and 7 after a pure read.
            committedAs = txn.SnapshotId() + (txn.Changed() ? 1 : 0);
        });
    } catch (...) {
        // The writes were rolled back, but the index may already have followed them, so it cannot
        // be kept.
        itemIndex_.reset();
        throw;
    }
    // Stamped only once Write has returned, when the commit has succeeded. The next operation
    // compares this number with its own snapshot.
    if (itemIndex_) itemIndex_->commit = committedAs;
}

// Only one player's index is held at a time, so asking for another player replaces it. The
// returned reference is good until the index is next reset or refilled; work that alternates
// between two players reads a whole bag at each switch.
DocPlayerStore::ItemIndex& DocPlayerStore::IndexedItems(const Txn& txn,
                                                        const std::string& playerId) {
    if (!itemIndex_ || itemIndex_->playerId != playerId) {
        FillIndex(txn, playerId, colPlayerItem_.FindAllByPlayerId(txn, playerId));
    }
    return *itemIndex_;
}

// The new index is built aside and moved in at the end. If something throws on the way there is
// simply no index, rather than one that lacks some of the items.
void DocPlayerStore::FillIndex(const Txn& txn, const std::string& playerId,
                               const std::vector<DbPlayerItem>& items) {
    itemIndex_.reset();
    ItemIndex index;
    index.playerId = playerId;
    // Inside an operation this stamp is provisional, and RunTransaction replaces it after the
    // commit. When the fill comes from a plain read outside an operation, it stays as the snapshot
    // that was read.
    index.commit = txn.SnapshotId();
    for (const DbPlayerItem& item : items) IndexAdd(index, item);
    itemIndex_ = std::move(index);
}

// Items of other players are passed over, so callers may hand in any document without checking its
// owner. Adding the same document twice has no effect, because the entries are sets.
void DocPlayerStore::IndexAdd(ItemIndex& index, const DbPlayerItem& item) {
    if (item.record.PlayerId() != index.playerId) return;
    index.byDefinition[item.record.DataId()].emplace(item.record.Amount(), item.record.Id());
    if (!item.record.EquipItemId().empty())
        index.byWearer[{item.record.EquipItemId(), item.record.EquipPosition()}].insert(
            item.record.Id());
}

// Needs the document exactly as it was indexed. The amount is part of the stack entry, so removing
// with a newer amount would miss the old entry and leave it behind.
void DocPlayerStore::IndexRemove(ItemIndex& index, const DbPlayerItem& item) {
    if (item.record.PlayerId() != index.playerId) return;
    if (const auto stacks = index.byDefinition.find(item.record.DataId());
        stacks != index.byDefinition.end()) {
        stacks->second.erase({item.record.Amount(), item.record.Id()});
        // Emptied sets are dropped, so the index does not collect definitions and places that no
        // longer hold anything.
        if (stacks->second.empty()) index.byDefinition.erase(stacks);
    }
    if (item.record.EquipItemId().empty()) return;
    if (const auto worn =
            index.byWearer.find({item.record.EquipItemId(), item.record.EquipPosition()});
        worn != index.byWearer.end()) {
        worn->second.erase(item.record.Id());
        if (worn->second.empty()) index.byWearer.erase(worn);
    }
}

// The old entries go before the new ones come. An update that changes neither amount nor place has
// the same entries on both sides, and the reverse order would erase what was just added. For a
// stack k that grows from 5 to 8, (5, k) is removed and (8, k) added. With no index there is
// nothing to maintain, as a later fill reads the documents themselves.
void DocPlayerStore::Reindex(const std::optional<DbPlayerItem>& before,
                             const std::optional<DbPlayerItem>& after) {
    if (!itemIndex_) return;
    if (before) IndexRemove(*itemIndex_, *before);
    if (after) IndexAdd(*itemIndex_, *after);
}

// A countdown of zero or less means no fault is planned. With InjectFaultAt(3) two steps pass and
// the third throws; the counter then rests at zero, so later steps run normally.
void DocPlayerStore::CountStep() {
    if (faultCountdown_ > 0 && --faultCountdown_ == 0) {
        throw engine::DocStoreError("Injected store fault in " + store_.Path().string());
    }
}

// Outside an operation (tools and tests) each read or write is a transaction of its own.
template <class Fn>
auto DocPlayerStore::Reading(Fn&& fn) {
    // The step is counted before the store is touched, so a fault on a read or write means that it
    // did not happen at all.
    CountStep();
    // Joining the open transaction lets an operation see its own uncommitted writes. The return
    // type is deduced from both return statements, so they must agree, and the definition has to
    // stand above its first use.
    if (txn_ != nullptr) return fn(static_cast<const Txn&>(*txn_));
    return store_.Read([&](const Txn& txn) { return fn(txn); });
}

// Runs the callback in the operation's transaction when there is one, leaving the commit to
// RunTransaction. Otherwise the callback becomes a whole transaction, so several changes made in
// one callback land together.
template <class Fn>
void DocPlayerStore::Writing(Fn&& fn) {
    CountStep();
    if (txn_ != nullptr) {
        fn(*txn_);
        return;
    }
    // A write of its own commits at once; the index would only keep up with an operation's.
    itemIndex_.reset();
    // With the index dropped, the Reindex calls inside the callback do nothing. Callbacks must
    // also bear being run again from the start, just like the work given to RunTransaction.
    store_.Write([&](WriteTxn& txn) { fn(txn); });
}

// --- players ---

std::shared_ptr<Player> DocPlayerStore::FindPlayer(const std::string& id) {
    return Reading([&](const Txn& txn) { return RecordOf(colPlayer_.FindByKey(txn, id)); });
}

void DocPlayerStore::InsertPlayer(const Player& player) {
    Writing([&](WriteTxn& txn) { colPlayer_.Insert(txn, DbPlayer::From(player)); });
}

void DocPlayerStore::UpdatePlayer(const Player& player) {
    Writing([&](WriteTxn& txn) {
        // Every stored field, as the SQL store's update writes every column.
        colPlayer_.Update(txn, DbPlayer::From(player));
    });
}

// The name is not a key, so the players of the whole collection are tested and the cost grows with
// their number. The comparison is exact, and a player who already bears the name is counted too.
int64_t DocPlayerStore::CountPlayersWithProfileName(const std::string& profileName) {
    return Reading([&](const Txn& txn) {
        return static_cast<int64_t>(
            colPlayer_
                .FindAll(txn,
                         [&](const DbPlayer& p) { return p.record.ProfileName() == profileName; })
                .size());
    });
}

// --- auths ---

std::shared_ptr<PlayerAuth> DocPlayerStore::FindAuth(const std::string& type,
                                                     const std::string& username) {
    // No player id is known at this point, so the search cannot be narrowed to one player's
    // documents. Type and username must both match: the same username under another type is a
    // different login.
    return Reading([&](const Txn& txn) {
        return RecordOf(colPlayerAuth_.FindOne(txn, [&](const DbPlayerAuth& a) {
            return a.record.Type() == type && a.record.Username() == username;
        }));
    });
}

void DocPlayerStore::InsertAuth(const PlayerAuth& auth) {
    Writing([&](WriteTxn& txn) { colPlayerAuth_.Insert(txn, DbPlayerAuth::From(auth)); });
}

// Only the password is taken from the argument; the other fields keep their stored values even if
// the caller's copy differs. An id that is not stored leaves everything as it was.
void DocPlayerStore::UpdateAuthPassword(const PlayerAuth& auth) {
    Writing([&](WriteTxn& txn) {
        auto stored = colPlayerAuth_.FindByKey(txn, auth.Id());
        if (!stored) return;
        stored->record.SetPassword(auth.Password());
        colPlayerAuth_.Update(txn, *stored);
    });
}

Records<PlayerAuth> DocPlayerStore::ListAuths(const std::string& playerId) {
    return Reading([&](const Txn& txn) {
        return DbPlayerAuth::CloneList(colPlayerAuth_.FindAllByPlayerId(txn, playerId));
    });
}

// --- items ---

std::shared_ptr<PlayerItem> DocPlayerStore::FindItem(const std::string& id) {
    return Reading([&](const Txn& txn) { return RecordOf(colPlayerItem_.FindByKey(txn, id)); });
}

Records<PlayerItem> DocPlayerStore::ListItems(const std::string& playerId) {
    return Reading([&](const Txn& txn) {
        // Outside an operation this can fill the index as well. It then carries the snapshot of
        // this read, and the next operation uses it only if no commit came in between.
        auto items = colPlayerItem_.FindAllByPlayerId(txn, playerId);
        // The whole bag is read anyway: the first writes that follow find their stacks at once.
        if (!itemIndex_ || itemIndex_->playerId != playerId) FillIndex(txn, playerId, items);
        return DbPlayerItem::CloneList(items);
    });
}

Records<PlayerItem> DocPlayerStore::ListStacksWithRoom(const std::string& playerId,
                                                       const std::string& dataId, int stackLimit) {
    // Both paths below use this one test, so the indexed answer and the full walk agree on what
    // counts as room. A stack exactly at the limit has none.
    auto hasRoom = [&](const DbPlayerItem& i) {
        return i.record.DataId() == dataId && i.record.Amount() < stackLimit;
    };
    return Reading([&](const Txn& txn) {
        // The index's commit is checked only when an operation starts, so a read outside one does
        // not rely on it and walks the bag.
        if (txn_ == nullptr)
            return DbPlayerItem::CloneList(
                colPlayerItem_.FindAllByPlayerId(txn, playerId, hasRoom));
        std::vector<std::string> keys;
        const ItemIndex& index = IndexedItems(txn, playerId);
        if (const auto stacks = index.byDefinition.find(dataId);
            stacks != index.byDefinition.end()) {
            for (const auto& [amount, key] : stacks->second) {
                // Entries are sorted by amount, so the first full stack ends the search. With a
                // limit of 10 and entries (3, "b"), (7, "a") and (10, "c"), the keys b and a are
                // taken and the loop stops at c; the sort below then yields a, b.
                if (amount >= stackLimit) break;
                keys.push_back(key);
            }
        }
        // In key order, as a walk of the player's documents meets them.
        std::sort(keys.begin(), keys.end());
        Records<PlayerItem> records;
        for (const auto& key : keys) {
            const auto item = colPlayerItem_.FindByKey(txn, key);
            // The index only proposed this key. The stored document decides whether it is
            // returned, and the record is built from the document.
            if (item && item->record.PlayerId() == playerId && hasRoom(*item))
                records.push_back(item->ToRecord());
        }
        return records;
    });
}

std::shared_ptr<PlayerItem> DocPlayerStore::FindItemByEquipper(const std::string& playerId,
                                                               const std::string& equipItemId,
                                                               const std::string& equipPosition) {
    auto wornThere = [&](const DbPlayerItem& i) {
        return i.record.EquipItemId() == equipItemId && i.record.EquipPosition() == equipPosition;
    };
    // The return type is spelled out because the branches return both a plain nullptr and a shared
    // pointer, from which no single type could be deduced.
    return Reading([&](const Txn& txn) -> std::shared_ptr<PlayerItem> {
        // Unworn items are not indexed: asking for one of those walks the bag.
        if (txn_ == nullptr || equipItemId.empty()) {
            return RecordOf(colPlayerItem_.FindOneByPlayerId(txn, playerId, wornThere));
        }
        const ItemIndex& index = IndexedItems(txn, playerId);
        const auto worn = index.byWearer.find({equipItemId, equipPosition});
        if (worn == index.byWearer.end()) return nullptr;
        // Several keys may be listed for one place. They are tried in key order, and the first
        // whose document still matches is the answer.
        for (const auto& key : worn->second) {
            const auto item = colPlayerItem_.FindByKey(txn, key);
            if (item && item->record.PlayerId() == playerId && wornThere(*item))
                return item->ToRecord();
        }
        return nullptr;
    });
}

Records<PlayerItem> DocPlayerStore::ListItemsWornBy(const std::string& playerId,
                                                    const std::string& equipItemId) {
    auto wornBy = [&](const DbPlayerItem& i) { return i.record.EquipItemId() == equipItemId; };
    return Reading([&](const Txn& txn) -> Records<PlayerItem> {
        if (txn_ == nullptr || equipItemId.empty()) {
            return DbPlayerItem::CloneList(colPlayerItem_.FindAllByPlayerId(txn, playerId, wornBy));
        }
        // The index is ordered by wearer, then place: the wearer's entries sit side by side.
        const ItemIndex& index = IndexedItems(txn, playerId);
        Records<PlayerItem> worn;
        // An empty place sorts before every other, so the search lands on the wearer's first
        // entry. With entries (a, head), (b, foot), (b, head) and (c, foot), asking for b starts
        // at (b, foot) and stops at c. The pieces come out by place, then by key.
        for (auto at = index.byWearer.lower_bound({equipItemId, std::string()});
             at != index.byWearer.end() && at->first.first == equipItemId; ++at) {
            for (const auto& key : at->second) {
                const auto item = colPlayerItem_.FindByKey(txn, key);
                if (item && item->record.PlayerId() == playerId && wornBy(*item))
                    worn.push_back(item->ToRecord());
            }
        }
        return worn;
    });
}

void DocPlayerStore::InsertItem(const PlayerItem& item) {
    const DbPlayerItem document = DbPlayerItem::From(item);
    Writing([&](WriteTxn& txn) {
        colPlayerItem_.Insert(txn, document);
        // Follows the insert, so that a failed insert leaves no entry for a document that was not
        // stored.
        Reindex(std::nullopt, document);
    });
}

void DocPlayerStore::UpdateItem(const PlayerItem& item) {
    const DbPlayerItem document = DbPlayerItem::From(item);
    Writing([&](WriteTxn& txn) {
        // The old document says which index entries go; reading it is needed only with an index.
        const auto before =
            itemIndex_ ? colPlayerItem_.FindByKey(txn, document.record.Id()) : std::nullopt;
        // The index moves only when Update reports success; otherwise it would list an item the
        // collection does not hold.
        if (colPlayerItem_.Update(txn, document)) Reindex(before, document);
    });
}

// Changes only who wears the item and where. Amount and the rest come from the stored document, so
// a caller with an outdated copy cannot overwrite them. An unknown id is ignored.
void DocPlayerStore::UpdateItemEquipment(const PlayerItem& item) {
    Writing([&](WriteTxn& txn) {
        const auto before = colPlayerItem_.FindByKey(txn, item.Id());
        if (!before) return;
        // Works on a copy because Reindex needs both states. When a piece is taken off, the old
        // state removes its wearer entry and the new one, with an empty wearer, adds none.
        DbPlayerItem after = *before;
        after.record.SetEquipItemId(item.EquipItemId());
        after.record.SetEquipPosition(item.EquipPosition());
        colPlayerItem_.Update(txn, after);
        Reindex(before, after);
    });
}

void DocPlayerStore::DeleteItem(const std::string& id) {
    Writing([&](WriteTxn& txn) {
        // Has to be read ahead of the delete: afterwards nothing would tell which amount and place
        // the index entries were filed under.
        const auto before = itemIndex_ ? colPlayerItem_.FindByKey(txn, id) : std::nullopt;
        if (colPlayerItem_.Delete(txn, id)) Reindex(before, std::nullopt);
    });
}

// --- currencies ---

std::shared_ptr<PlayerCurrency> DocPlayerStore::FindCurrency(const std::string& playerId,
                                                             const std::string& dataId) {
    return Reading([&](const Txn& txn) {
        // The key is composed of player and definition, so this is a direct lookup, not a walk. It
        // finds only records whose own id was composed in the same way.
        return RecordOf(colPlayerCurrency_.FindByKey(txn, CompositeId(playerId, dataId)));
    });
}

void DocPlayerStore::InsertCurrency(const PlayerCurrency& currency) {
    Writing(
        [&](WriteTxn& txn) { colPlayerCurrency_.Insert(txn, DbPlayerCurrency::From(currency)); });
}

void DocPlayerStore::UpdateCurrency(const PlayerCurrency& currency) {
    Writing([&](WriteTxn& txn) {
        // The lookup makes an update of a currency that was never inserted do nothing. Unlike the
        // password update, a stored one is replaced with all of the caller's fields.
        if (colPlayerCurrency_.FindByKey(txn, currency.Id())) {
            colPlayerCurrency_.Update(txn, DbPlayerCurrency::From(currency));
        }
    });
}

Records<PlayerCurrency> DocPlayerStore::ListCurrencies(const std::string& playerId) {
    return Reading([&](const Txn& txn) {
        return DbPlayerCurrency::CloneList(colPlayerCurrency_.FindAllByPlayerId(txn, playerId));
    });
}

// --- staminas ---

std::shared_ptr<PlayerStamina> DocPlayerStore::FindStamina(const std::string& playerId,
                                                           const std::string& dataId) {
    return Reading([&](const Txn& txn) {
        return RecordOf(colPlayerStamina_.FindByKey(txn, CompositeId(playerId, dataId)));
    });
}

void DocPlayerStore::InsertStamina(const PlayerStamina& stamina) {
    Writing([&](WriteTxn& txn) { colPlayerStamina_.Insert(txn, DbPlayerStamina::From(stamina)); });
}

void DocPlayerStore::UpdateStamina(const PlayerStamina& stamina) {
    Writing([&](WriteTxn& txn) {
        // Same rule as for currencies: a missing record is left missing, a stored one is replaced
        // whole.
        if (colPlayerStamina_.FindByKey(txn, stamina.Id()))
            colPlayerStamina_.Update(txn, DbPlayerStamina::From(stamina));
    });
}

Records<PlayerStamina> DocPlayerStore::ListStaminas(const std::string& playerId) {
    return Reading([&](const Txn& txn) {
        return DbPlayerStamina::CloneList(colPlayerStamina_.FindAllByPlayerId(txn, playerId));
    });
}

// --- formations ---

Records<PlayerFormation> DocPlayerStore::ListFormations(const std::string& playerId) {
    return Reading([&](const Txn& txn) {
        return DbPlayerFormation::CloneList(colPlayerFormation_.FindAllByPlayerId(txn, playerId));
    });
}

Records<PlayerFormation> DocPlayerStore::ListFormationSlots(const std::string& playerId,
                                                            const std::string& formationId) {
    // Each slot is a document of its own that carries the formation's id as its data id, so a
    // formation is gathered by filtering the player's slots. An unknown formation gives an empty
    // list.
    return Reading([&](const Txn& txn) {
        return DbPlayerFormation::CloneList(colPlayerFormation_.FindAllByPlayerId(
            txn, playerId,
            [&](const DbPlayerFormation& f) { return f.record.DataId() == formationId; }));
    });
}

std::shared_ptr<PlayerFormation> DocPlayerStore::FindFormationSlot(const std::string& playerId,
                                                                   const std::string& formationId,
                                                                   int position) {
    // The position is part of the key, so a formation holds at most one document for each
    // position.
    return Reading([&](const Txn& txn) {
        return RecordOf(
            colPlayerFormation_.FindByKey(txn, CompositeId(playerId, formationId, position)));
    });
}

void DocPlayerStore::InsertFormation(const PlayerFormation& slot) {
    Writing([&](WriteTxn& txn) { colPlayerFormation_.Insert(txn, DbPlayerFormation::From(slot)); });
}

void DocPlayerStore::UpdateFormationItem(const PlayerFormation& slot) {
    Writing([&](WriteTxn& txn) {
        auto stored = colPlayerFormation_.FindByKey(txn, slot.Id());
        if (!stored) return;
        // Only the item placed in the slot changes. Everything else stays as stored, and a slot
        // that does not exist is not created.
        stored->record.SetItemId(slot.ItemId());
        colPlayerFormation_.Update(txn, *stored);
    });
}

// --- unlocked items ---

std::shared_ptr<PlayerUnlockItem> DocPlayerStore::FindUnlockItem(const std::string& playerId,
                                                                 const std::string& dataId) {
    return Reading([&](const Txn& txn) {
        return RecordOf(colPlayerUnlockItem_.FindByKey(txn, CompositeId(playerId, dataId)));
    });
}

void DocPlayerStore::InsertUnlockItem(const PlayerUnlockItem& unlock) {
    DbPlayerUnlockItem document = DbPlayerUnlockItem::From(unlock);
    // A new unlock is stored with amount 0 whatever the caller's record says. The change is made
    // on the document, so the caller's record keeps its own amount.
    document.record.SetAmount(0);
    Writing([&](WriteTxn& txn) { colPlayerUnlockItem_.Insert(txn, document); });
}

Records<PlayerUnlockItem> DocPlayerStore::ListUnlockItems(const std::string& playerId) {
    return Reading([&](const Txn& txn) {
        return DbPlayerUnlockItem::CloneList(colPlayerUnlockItem_.FindAllByPlayerId(txn, playerId));
    });
}

// --- cleared stages ---

std::shared_ptr<PlayerClearStage> DocPlayerStore::FindClearStage(const std::string& playerId,
                                                                 const std::string& dataId) {
    return Reading([&](const Txn& txn) {
        return RecordOf(colPlayerClearStage_.FindByKey(txn, CompositeId(playerId, dataId)));
    });
}

void DocPlayerStore::InsertClearStage(const PlayerClearStage& clear) {
    Writing(
        [&](WriteTxn& txn) { colPlayerClearStage_.Insert(txn, DbPlayerClearStage::From(clear)); });
}

void DocPlayerStore::UpdateClearStage(const PlayerClearStage& clear) {
    Writing([&](WriteTxn& txn) {
        // An update never creates a cleared stage; the first clear has to go through
        // InsertClearStage.
        if (colPlayerClearStage_.FindByKey(txn, clear.Id())) {
            colPlayerClearStage_.Update(txn, DbPlayerClearStage::From(clear));
        }
    });
}

Records<PlayerClearStage> DocPlayerStore::ListClearStages(const std::string& playerId) {
    return Reading([&](const Txn& txn) {
        return DbPlayerClearStage::CloneList(colPlayerClearStage_.FindAllByPlayerId(txn, playerId));
    });
}

// --- draws toward a loot box's guarantee ---

std::shared_ptr<PlayerLootBoxPity> DocPlayerStore::FindLootBoxPity(const std::string& playerId,
                                                                   const std::string& dataId) {
    return Reading([&](const Txn& txn) {
        return RecordOf(colPlayerLootBoxPity_.FindByKey(txn, CompositeId(playerId, dataId)));
    });
}

void DocPlayerStore::InsertLootBoxPity(const PlayerLootBoxPity& pity) {
    Writing(
        [&](WriteTxn& txn) { colPlayerLootBoxPity_.Insert(txn, DbPlayerLootBoxPity::From(pity)); });
}

void DocPlayerStore::UpdateLootBoxPity(const PlayerLootBoxPity& pity) {
    Writing([&](WriteTxn& txn) {
        // A counter that was not inserted first stays absent, so callers look it up and choose
        // between insert and update.
        if (colPlayerLootBoxPity_.FindByKey(txn, pity.Id())) {
            colPlayerLootBoxPity_.Update(txn, DbPlayerLootBoxPity::From(pity));
        }
    });
}

Records<PlayerLootBoxPity> DocPlayerStore::ListLootBoxPities(const std::string& playerId) {
    return Reading([&](const Txn& txn) {
        return DbPlayerLootBoxPity::CloneList(
            colPlayerLootBoxPity_.FindAllByPlayerId(txn, playerId));
    });
}

// --- daily quests ---

std::shared_ptr<PlayerQuest> DocPlayerStore::FindQuest(const std::string& playerId, const std::string& dataId) {
    return Reading([&](const Txn& txn) { return RecordOf(colPlayerQuest_.FindByKey(txn, CompositeId(playerId, dataId))); });
}

void DocPlayerStore::InsertQuest(const PlayerQuest& quest) {
    Writing([&](WriteTxn& txn) { colPlayerQuest_.Insert(txn, DbPlayerQuest::From(quest)); });
}

void DocPlayerStore::UpdateQuest(const PlayerQuest& quest) {
    Writing([&](WriteTxn& txn) {
        // The quest is written back whole, so the caller should start from a freshly read record
        // or it will undo other changes to it.
        if (colPlayerQuest_.FindByKey(txn, quest.Id())) colPlayerQuest_.Update(txn, DbPlayerQuest::From(quest));
    });
}

Records<PlayerQuest> DocPlayerStore::ListQuests(const std::string& playerId) {
    return Reading([&](const Txn& txn) { return DbPlayerQuest::CloneList(colPlayerQuest_.FindAllByPlayerId(txn, playerId)); });
}

// --- battles ---

std::shared_ptr<PlayerBattle> DocPlayerStore::FindBattleBySession(const std::string& playerId,
                                                                  const std::string& session) {
    // The session is not the key, so the player's own battles are searched for it. A session that
    // belongs to another player gives null.
    return Reading([&](const Txn& txn) {
        return RecordOf(colPlayerBattle_.FindOneByPlayerId(
            txn, playerId, [&](const DbPlayerBattle& b) { return b.record.Session() == session; }));
    });
}

void DocPlayerStore::InsertBattle(const PlayerBattle& battle) {
    Writing([&](WriteTxn& txn) { colPlayerBattle_.Insert(txn, DbPlayerBattle::From(battle)); });
}

void DocPlayerStore::UpdateBattleResult(const PlayerBattle& battle) {
    Writing([&](WriteTxn& txn) {
        auto stored = colPlayerBattle_.FindByKey(txn, battle.Id());
        if (!stored) return;
        // Result and rating are written together, and the stored turns are kept. UpdateBattleTurns
        // does the reverse, so neither update undoes the other even when the caller's copy is
        // older.
        stored->record.SetBattleResult(battle.BattleResult());
        stored->record.SetRating(battle.Rating());
        colPlayerBattle_.Update(txn, *stored);
    });
}

void DocPlayerStore::UpdateBattleTurns(const PlayerBattle& battle) {
    Writing([&](WriteTxn& txn) {
        auto stored = colPlayerBattle_.FindByKey(txn, battle.Id());
        if (!stored) return;
        stored->record.SetTurns(battle.Turns());
        colPlayerBattle_.Update(txn, *stored);
    });
}

void DocPlayerStore::DeleteUnfinishedBattles(const std::string& playerId) {
    Writing([&](WriteTxn& txn) {
        // A result of 0 marks a battle as unfinished. Battles with any other result stay.
        colPlayerBattle_.DeleteWhereByPlayerId(
            txn, playerId, [](const DbPlayerBattle& b) { return b.record.BattleResult() == 0; });
    });
}

void DocPlayerStore::DeletePlayerProgress(const std::string& playerId) {
    // The bulk delete below does not pass through Reindex, so an index of this player would go on
    // listing items that are gone. An index of another player is still right and may stay.
    if (itemIndex_ && itemIndex_->playerId == playerId) itemIndex_.reset();
    // The deletes share one callback and so one transaction: either all of this progress goes or
    // none of it. They also count as a single step for an injected fault. The player, logins,
    // currencies and battles are not touched.
    Writing([&](WriteTxn& txn) {
        colPlayerClearStage_.DeleteByPlayerId(txn, playerId);
        colPlayerFormation_.DeleteByPlayerId(txn, playerId);
        colPlayerItem_.DeleteByPlayerId(txn, playerId);
        colPlayerStamina_.DeleteByPlayerId(txn, playerId);
        colPlayerUnlockItem_.DeleteByPlayerId(txn, playerId);
        colPlayerQuest_.DeleteByPlayerId(txn, playerId);
        colPlayerLootBoxPity_.DeleteByPlayerId(txn, playerId);
    });
}

std::string DocPlayerStore::DumpAll() {
    std::string dump;
    // Writes one line per document: the collection's name, a bar, then the document's JSON, as in
    // player|{...}.
    auto add = [&](const Txn& txn, const auto& collection) {
        for (const auto& document : collection.FindAll(txn)) {
            dump += collection.Name() + "|" + document.ToJson().dump() + "\n";
        }
    };
    // Goes to the store directly, so a dump does not use up a step of the fault countdown. All
    // collections are read in one transaction and show the same commit. Their order here fixes the
    // order of the output, which matters when two dumps are compared as text.
    store_.Read([&](const Txn& txn) {
        add(txn, colPlayer_);
        add(txn, colPlayerItem_);
        add(txn, colPlayerAuth_);
        add(txn, colPlayerCurrency_);
        add(txn, colPlayerStamina_);
        add(txn, colPlayerFormation_);
        add(txn, colPlayerUnlockItem_);
        add(txn, colPlayerClearStage_);
        add(txn, colPlayerQuest_);
        add(txn, colPlayerBattle_);
        add(txn, colPlayerLootBoxPity_);
        // The value is not used; it only gives the callback a result.
        return 0;
    });
    return dump;
}

}  // namespace vantorra::service
