// The stored properties of each player record kind, exactly and in declaration order. The records
// implement them, and so can the row types of a store, so that CloneTo copies either way.
#pragma once

#include <cstdint>
#include <string>

namespace vantorra::player {

// The player's own record, so it has no PlayerId pointing to an owner. The string getters return
// references, so an implementer must keep the strings as members or in other storage that outlives
// the call.
class IPlayer {
public:
    // Makes it well defined to delete an implementer through a pointer to this interface.
    virtual ~IPlayer() = default;
    virtual const std::string& Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& ProfileName() const = 0;
    virtual void SetProfileName(const std::string& value) = 0;
    virtual const std::string& LoginToken() const = 0;
    virtual void SetLoginToken(const std::string& value) = 0;
    virtual int Exp() const = 0;
    virtual void SetExp(int value) = 0;
    virtual const std::string& SelectedFormation() const = 0;
    virtual void SetSelectedFormation(const std::string& value) = 0;
    virtual const std::string& MainCharacter() const = 0;
    virtual void SetMainCharacter(const std::string& value) = 0;
    virtual int MainCharacterExp() const = 0;
    virtual void SetMainCharacterExp(int value) = 0;
    virtual bool IsFriend() const = 0;
    virtual void SetIsFriend(bool value) = 0;
    virtual const std::string& OpenedStarChests() const = 0;
    // The setter takes the whole new string; the interface has no way to add to it, so a caller
    // reads the old value, extends it and sets it back.
    virtual void SetOpenedStarChests(const std::string& value) = 0;
};

// The kinds below have no stored id: Id joins other fields and SetId does nothing.

class IPlayerAuth {
public:
    virtual ~IPlayerAuth() = default;
    // Returned by value, unlike IPlayer::Id: a joined id is built during the call, and a reference
    // to it would dangle.
    virtual std::string Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& Type() const = 0;
    virtual void SetType(const std::string& value) = 0;
    virtual const std::string& Username() const = 0;
    virtual void SetUsername(const std::string& value) = 0;
    virtual const std::string& Password() const = 0;
    virtual void SetPassword(const std::string& value) = 0;
};

class IPlayerBattle {
public:
    virtual ~IPlayerBattle() = default;
    // Returned by reference, so an implementer has to hold the id as a string of its own and
    // cannot join it on the fly.
    virtual const std::string& Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& DataId() const = 0;
    virtual void SetDataId(const std::string& value) = 0;
    virtual const std::string& Session() const = 0;
    virtual void SetSession(const std::string& value) = 0;
    // A plain number, not an enum type, so the compiler does not check which values are passed.
    virtual uint32_t BattleResult() const = 0;
    virtual void SetBattleResult(uint32_t value) = 0;
    virtual int Rating() const = 0;
    virtual void SetRating(int value) = 0;
    virtual int Turns() const = 0;
    virtual void SetTurns(int value) = 0;
};

class IPlayerClearStage {
public:
    virtual ~IPlayerClearStage() = default;
    virtual std::string Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& DataId() const = 0;
    virtual void SetDataId(const std::string& value) = 0;
    virtual int BestRating() const = 0;
    // Copying writes through this setter, so it has to take the value as given for a copy to
    // match. Keeping the higher of two ratings is up to the caller.
    virtual void SetBestRating(int value) = 0;
    virtual int StarGoals() const = 0;
    virtual void SetStarGoals(int value) = 0;
};

// PlayerCurrency::Fields pairs these getters and setters by name. A property added here is not
// copied by CloneTo until it has an entry there too, and the position of that entry matters to the
// stored columns.
class IPlayerCurrency {
public:
    virtual ~IPlayerCurrency() = default;
    virtual std::string Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& DataId() const = 0;
    // PlayerCurrency joins PlayerId and DataId into Id(), and lookups use that joined id. Changing
    // either one gives the record another id, so fill in both before the record is stored.
    virtual void SetDataId(const std::string& value) = 0;
    virtual int Amount() const = 0;
    // The name has a single overload here, so &IPlayerCurrency::SetAmount in the field list is
    // unambiguous; PlayerCurrency itself has two.
    virtual void SetAmount(int value) = 0;
    virtual int PurchasedAmount() const = 0;
    virtual void SetPurchasedAmount(int value) = 0;
};

// One record is one slot, not a whole formation: slots 0, 1 and 2 of a formation are three records
// that differ in Position and therefore in Id.
class IPlayerFormation {
public:
    virtual ~IPlayerFormation() = default;
    virtual std::string Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& DataId() const = 0;
    virtual void SetDataId(const std::string& value) = 0;
    virtual int Position() const = 0;
    virtual void SetPosition(int value) = 0;
    // PlayerItemSort gathers the non-empty values of every slot to tell items in use from free
    // ones, so an emptied slot must hold an empty string for its former item to count as free.
    virtual const std::string& ItemId() const = 0;
    virtual void SetItemId(const std::string& value) = 0;
};

class IPlayerStamina {
public:
    virtual ~IPlayerStamina() = default;
    virtual std::string Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& DataId() const = 0;
    virtual void SetDataId(const std::string& value) = 0;
    virtual int Amount() const = 0;
    virtual void SetAmount(int value) = 0;
    // Milliseconds of the local clock since 0001-01-01 (ticks / 10,000).
    virtual int64_t RecoveredTime() const = 0;
    // Needs 64 bits: 1970-01-01 is already 62,135,596,800,000 on this scale. A Unix time in
    // milliseconds must be shifted by that much and moved to local time before it is stored here.
    virtual void SetRecoveredTime(int64_t value) = 0;
};

class IPlayerUnlockItem {
public:
    virtual ~IPlayerUnlockItem() = default;
    virtual std::string Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& DataId() const = 0;
    virtual void SetDataId(const std::string& value) = 0;
    virtual int Amount() const = 0;
    virtual void SetAmount(int value) = 0;
};

// Both sides are players, so a second player id stands where other kinds have a DataId.
class IPlayerPair {
public:
    virtual ~IPlayerPair() = default;
    virtual std::string Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& PairPlayerId() const = 0;
    virtual void SetPairPlayerId(const std::string& value) = 0;
};

// Holds just what is stored. PlayerItem works out level, prices and attributes from DataId and
// Exp, so none of them has a setter here.
class IPlayerItem {
public:
    virtual ~IPlayerItem() = default;
    // A stored id, not a joined one: a player may own several records of the same DataId, and
    // player and item together would not tell them apart.
    virtual const std::string& Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& DataId() const = 0;
    virtual void SetDataId(const std::string& value) = 0;
    virtual int Amount() const = 0;
    virtual void SetAmount(int value) = 0;
    virtual int Exp() const = 0;
    // Takes the total, not the progress within a level; PlayerItem derives the level from it.
    virtual void SetExp(int value) = 0;
    virtual const std::string& EquipItemId() const = 0;
    // The link runs from equipment to wearer; the character's record lists nothing. PlayerItem
    // also updates its table's index by wearer in this setter, so changing the wearer any other
    // way would leave EquippedItems out of step.
    virtual void SetEquipItemId(const std::string& value) = 0;
    virtual const std::string& EquipPosition() const = 0;
    // Goes together with EquipItemId: EquippedItems uses the position as its key, and of two
    // records naming the same one the first in the table is kept.
    virtual void SetEquipPosition(const std::string& value) = 0;
};

// A player's count for one daily quest (or, under the calendar's id, the login calendar).
class IPlayerQuest {
public:
    virtual ~IPlayerQuest() = default;
    virtual std::string Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& DataId() const = 0;
    virtual void SetDataId(const std::string& value) = 0;
    virtual int64_t Day() const = 0;
    virtual void SetDay(int64_t value) = 0;
    virtual int Progress() const = 0;
    virtual void SetProgress(int value) = 0;
    virtual bool Claimed() const = 0;
    // Day, Progress and Claimed have separate setters and the interface ties none of them
    // together, so starting a fresh count means setting all three.
    virtual void SetClaimed(bool value) = 0;
};

}  // namespace vantorra::player
