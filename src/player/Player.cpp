// Player level from experience, cloning, and the current player.
#include "player/Player.h"

#include <algorithm>
#include <cstdint>

#include "data/GameDatabase.h"

namespace vantorra::player {

// Worked example: playerMaxLevel 10 and 100 experience per level. Experience 250 pays 100 for
// level 1 -> 2 and 100 for 2 -> 3; the last 50 cannot pay for 3 -> 4, so Level 3, CollectExp 50,
// NextExp 100. Experience 5,000 stops at level 10 with the 4,100 left over kept in CollectExp.
void Player::CalculateLevelAndRemainExp() const {
    const data::GameDatabase* db = GameDatabase();
    // Zero experience cannot pay for anything here, so the level settles at 1. Putting dirtyExp_
    // back to -1 makes the first call after a database appears work everything out again.
    if (db == nullptr) {
        level_ = 1;
        collectExp_ = 0;
        nextExp_ = 0;
        levelDatabase_ = nullptr;
        dirtyExp_ = -1;
        return;
    }
    // A value of -1 in dirtyExp_ means nothing is cached, so an experience of exactly -1 is
    // recalculated on each call. The database is compared by address, not by content.
    if (dirtyExp_ != -1 && dirtyExp_ == exp_ && levelDatabase_ == db) return;
    dirtyExp_ = exp_;
    levelDatabase_ = db;
    const int maxLevel = db->playerMaxLevel;
    // 64 bits so that authored negative needs cannot overflow the subtraction.
    int64_t remaining = exp_;
    int level = 1;
    while (level < maxLevel) {
        const int need = db->playerExpTable.Calculate(level, maxLevel);
        // Paying exactly is enough: 100 left against a need of 100 leaves 0 and still gains the
        // level. A need of zero or less always passes for non-negative experience, and maxLevel
        // still ends the loop.
        if (remaining - need < 0) break;
        remaining -= need;
        ++level;
    }
    level_ = level;
    collectExp_ = data::SaturateToInt(remaining);
    // This also runs at the top level, where NextExp is whatever the table gives for that level.
    nextExp_ = db->playerExpTable.Calculate(level, maxLevel);
}

// SetExp leaves the cache alone, so each of the three getters runs the calculation first and they
// can be called in any order.
int Player::Level() const {
    CalculateLevelAndRemainExp();
    return level_;
}

int Player::CollectExp() const {
    CalculateLevelAndRemainExp();
    return collectExp_;
}

int Player::NextExp() const {
    CalculateLevelAndRemainExp();
    return nextExp_;
}

int Player::MaxLevel() const {
    const data::GameDatabase* db = GameDatabase();
    return db == nullptr ? 1 : std::max(1, db->playerMaxLevel);
}

std::span<const RecordField<IPlayer>> Player::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayer> fields[] = {
        MakeField<&IPlayer::Id, &IPlayer::SetId>("id"),
        MakeField<&IPlayer::ProfileName, &IPlayer::SetProfileName>("profileName"),
        MakeField<&IPlayer::LoginToken, &IPlayer::SetLoginToken>("loginToken"),
        MakeField<&IPlayer::Exp, &IPlayer::SetExp>("exp"),
        MakeField<&IPlayer::SelectedFormation, &IPlayer::SetSelectedFormation>("selectedFormation"),
        MakeField<&IPlayer::MainCharacter, &IPlayer::SetMainCharacter>("mainCharacter", kInDocument | kInConsole),
        MakeField<&IPlayer::MainCharacterExp, &IPlayer::SetMainCharacterExp>("mainCharacterExp", kInDocument | kInConsole),
        MakeField<&IPlayer::IsFriend, &IPlayer::SetIsFriend>("isFriend", kCopyOnly),
        MakeField<&IPlayer::OpenedStarChests, &IPlayer::SetOpenedStarChests>("openedStarChests"),
    };
    return fields;
}

// Whole entries are compared, so with "c1,c12" stored, "c12" fails against "c1" (from 0, comma 2),
// then matches at from 3, while "c" matches nothing.
bool Player::HasOpenedStarChest(const std::string& chestId) const {
    if (chestId.empty()) return false;
    size_t from = 0;
    while (from <= openedStarChests_.size()) {
        // The last entry has no comma, so find gives npos and min turns it into the text's length.
        // Without that, comma + 1 would wrap to 0 and the search would start over for ever.
        const size_t comma = std::min(openedStarChests_.find(',', from), openedStarChests_.size());
        if (openedStarChests_.compare(from, comma - from, chestId) == 0) return true;
        from = comma + 1;
    }
    return false;
}

void Player::CloneTo(const IPlayer& from, IPlayer& to) { CopyFields(Fields(), from, to); }

std::shared_ptr<Player> Player::Clone() const {
    auto copy = std::make_shared<Player>();
    CloneTo(*this, *copy);
    return copy;
}

const std::string& Player::CurrentPlayerId() {
    return detail::CurrentPlayerIdSlot();
}

void Player::SetCurrentPlayerId(const std::string& id) {
    detail::CurrentPlayerIdSlot() = id;
}

std::shared_ptr<Player> Player::CurrentPlayer() {
    const std::string& id = CurrentPlayerId();
    if (id.empty()) return nullptr;
    return DataMap().Find(id);
}

void Player::SetCurrentPlayer(std::shared_ptr<Player> player) {
    // Only the current id is emptied here; the table is not touched.
    if (player == nullptr || player->Id().empty()) {
        SetCurrentPlayerId(std::string());
        return;
    }
    // The id has to be read before the next line moves the pointer away, which leaves player null.
    SetCurrentPlayerId(player->Id());
    SetData(std::move(player));
}

}  // namespace vantorra::player
