// A player account as the client holds it: profile, experience and its level, the helper it
// lends; the table of players and the current (logged-in) player.
#pragma once

#include <memory>
#include <string>

#include "data/ILevel.h"
#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"
#include "player/PlayerTable.h"

namespace vantorra::player {

class Player final : public BasePlayerData,
                     public IPlayer,
                     public data::ILevel,
                     public PlayerTable<Player> {
public:
    const std::string& Id() const override { return id_; }
    void SetId(const std::string& value) override { id_ = value; }
    const std::string& ProfileName() const override { return profileName_; }
    void SetProfileName(const std::string& value) override { profileName_ = value; }
    const std::string& LoginToken() const override { return loginToken_; }
    void SetLoginToken(const std::string& value) override { loginToken_ = value; }
    int Exp() const override { return exp_; }
    void SetExp(int value) override { exp_ = value; }
    // A Formation id.
    const std::string& SelectedFormation() const override { return selectedFormation_; }
    void SetSelectedFormation(const std::string& value) override { selectedFormation_ = value; }
    // The CharacterItem id a listed player lends as a helper, and that character's experience.
    const std::string& MainCharacter() const override { return mainCharacter_; }
    void SetMainCharacter(const std::string& value) override { mainCharacter_ = value; }
    int MainCharacterExp() const override { return mainCharacterExp_; }
    void SetMainCharacterExp(int value) override { mainCharacterExp_ = value; }
    // A listed player who already is the local player's friend (made-up helpers never are).
    bool IsFriend() const override { return isFriend_; }
    void SetIsFriend(bool value) override { isFriend_ = value; }
    // The ids of the star chests the player has opened, joined by commas.
    const std::string& OpenedStarChests() const override { return openedStarChests_; }
    void SetOpenedStarChests(const std::string& value) override { openedStarChests_ = value; }
    bool HasOpenedStarChest(const std::string& chestId) const;

    // Level from experience against the database's player table, cached until the experience (or
    // the database) changes: screens read these every frame.
    int Level() const override;
    int CollectExp() const override;
    int NextExp() const override;
    // The database's playerMaxLevel, never below 1 (the level itself never is), 1 without one.
    int MaxLevel() const override;

    // Copies every stored property in declaration order; the level cache is not copied.
    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayer>> Fields();
    static void CloneTo(const IPlayer& from, IPlayer& to);
    std::shared_ptr<Player> Clone() const;

    // The logged-in player's id; empty when nobody is logged in.
    static const std::string& CurrentPlayerId();
    static void SetCurrentPlayerId(const std::string& id);
    // The table's record of CurrentPlayerId, or nullptr.
    static std::shared_ptr<Player> CurrentPlayer();
    // Stores the record (SetData) and makes it current; an absent record or one with an empty id
    // leaves nobody current.
    static void SetCurrentPlayer(std::shared_ptr<Player> player);

private:
    void CalculateLevelAndRemainExp() const;

    std::string id_;
    std::string profileName_;
    std::string loginToken_;
    int exp_ = 0;
    std::string selectedFormation_;
    std::string mainCharacter_;
    int mainCharacterExp_ = 0;
    bool isFriend_ = false;
    std::string openedStarChests_;

    // Level cache, keyed by the experience and the database it was worked out against.
    mutable int level_ = -1;
    mutable int collectExp_ = -1;
    mutable int dirtyExp_ = -1;
    mutable int nextExp_ = 0;
    mutable const data::GameDatabase* levelDatabase_ = nullptr;
};

}  // namespace vantorra::player
