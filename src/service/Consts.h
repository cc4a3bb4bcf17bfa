// Keys of the stored settings the game service reads and writes: the last logged-in player, and
// the battle options that belong to that player.
#pragma once

namespace vantorra::service {

struct Consts {
    static constexpr const char* KeyPlayerId = "PLAYER_ID";
    static constexpr const char* KeyLoginToken = "LOGIN_TOKEN";
    // Set by the battle; forgotten when another player logs in on this device.
    static constexpr const char* KeyIsAutoPlay = "G_IS_AUTO_PLAY";
    static constexpr const char* KeyIsSpeedMultiply = "G_IS_SPEED_MULTIPLY";
    // How auto play chooses: 0 at random, 1 the Smart way; anything else reads as 0.
    static constexpr const char* KeyAutoPolicy = "G_AUTO_POLICY";
};

}  // namespace vantorra::service
