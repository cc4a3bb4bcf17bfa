// A player's credentials of one type ("NORMAL" or "GUEST"), and their table.
#pragma once

#include <memory>
#include <string>

#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"
#include "player/PlayerTable.h"

namespace vantorra::player {

class PlayerAuth final : public BasePlayerData, public IPlayerAuth, public PlayerTable<PlayerAuth> {
public:
    std::string Id() const override { return CompositeId(playerId_, type_); }
    void SetId(const std::string&) override {}
    const std::string& PlayerId() const override { return playerId_; }
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    const std::string& Type() const override { return type_; }
    void SetType(const std::string& value) override { type_ = value; }
    const std::string& Username() const override { return username_; }
    void SetUsername(const std::string& value) override { username_ = value; }
    // The service never hands the stored hash out, so on the client this stays empty.
    const std::string& Password() const override { return password_; }
    void SetPassword(const std::string& value) override { password_ = value; }

    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerAuth>> Fields();
    static void CloneTo(const IPlayerAuth& from, IPlayerAuth& to);
    std::shared_ptr<PlayerAuth> Clone() const;

    static bool TryGetData(const std::string& playerId, const std::string& type,
                           std::shared_ptr<PlayerAuth>& out);
    static bool TryGetData(const std::string& type, std::shared_ptr<PlayerAuth>& out);

private:
    std::string playerId_;
    std::string type_;
    std::string username_;
    std::string password_;
};

}  // namespace vantorra::player
