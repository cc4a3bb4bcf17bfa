// A player's progress on one daily quest for one day, or (under kLoginCalendarId) where the
// player stands in the login calendar. The service counts and pays them
// (src/service/rules/RulesQuests.cpp); the client only shows what the quest list answers.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"

namespace vantorra::player {

class PlayerQuest final : public BasePlayerData, public IPlayerQuest {
public:
    // The record of the login calendar; no quest may take this id.
    static constexpr const char* kLoginCalendarId = "LOGIN_CALENDAR";

    std::string Id() const override { return CompositeId(playerId_, dataId_); }
    void SetId(const std::string&) override {}
    const std::string& PlayerId() const override { return playerId_; }
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    // The quest id, or kLoginCalendarId.
    const std::string& DataId() const override { return dataId_; }
    void SetDataId(const std::string& value) override { dataId_ = value; }
    // The service day the progress belongs to (a quest), or the day last claimed (the calendar).
    int64_t Day() const override { return day_; }
    void SetDay(int64_t value) override { day_ = value; }
    // What the day's play has done towards the target (a quest), or the calendar day last
    // claimed, 1 for the first (the calendar).
    int Progress() const override { return progress_; }
    void SetProgress(int value) override { progress_ = value; }
    // Whether the day's reward has been paid.
    bool Claimed() const override { return claimed_; }
    void SetClaimed(bool value) override { claimed_ = value; }

    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerQuest>> Fields();
    static void CloneTo(const IPlayerQuest& from, IPlayerQuest& to);
    std::shared_ptr<PlayerQuest> Clone() const;

private:
    std::string playerId_;
    std::string dataId_;
    int64_t day_ = 0;
    int progress_ = 0;
    bool claimed_ = false;
};

}  // namespace vantorra::player
