// A friend or friend-request relation from one player to another. The service keeps these; the
// client has no table of them.
#pragma once

#include <memory>
#include <string>

#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"

namespace vantorra::player {

class PlayerPair final : public BasePlayerData, public IPlayerPair {
public:
    std::string Id() const override { return CompositeId(playerId_, pairPlayerId_); }
    void SetId(const std::string&) override {}
    const std::string& PlayerId() const override { return playerId_; }
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    const std::string& PairPlayerId() const override { return pairPlayerId_; }
    void SetPairPlayerId(const std::string& value) override { pairPlayerId_ = value; }

    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerPair>> Fields() {
        static const RecordField<IPlayerPair> fields[] = {
            MakeField<&IPlayerPair::Id, &IPlayerPair::SetId>("id", kInDocument),
            MakeField<&IPlayerPair::PlayerId, &IPlayerPair::SetPlayerId>("playerId", kInDocument),
            MakeField<&IPlayerPair::PairPlayerId, &IPlayerPair::SetPairPlayerId>("pairPlayerId",
                                                                                 kInDocument),
        };
        return fields;
    }
    static void CloneTo(const IPlayerPair& from, IPlayerPair& to) {
        CopyFields(Fields(), from, to);
    }
    std::shared_ptr<PlayerPair> Clone() const {
        auto copy = std::make_shared<PlayerPair>();
        CloneTo(*this, *copy);
        return copy;
    }

private:
    std::string playerId_;
    std::string pairPlayerId_;
};

}  // namespace vantorra::player
