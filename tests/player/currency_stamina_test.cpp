// The current player's currencies and stage stamina, the definitions behind records, and stamina
// recovery over time with the injectable clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

#include "PlayerFixture.h"
#include "engine/Device.h"
#include "player/Player.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerStamina.h"
#include "player/ServiceClock.h"

namespace vantorra::player {
namespace {

using testing::PlayerTest;

// Each test builds records by hand, some of them stored in the process-wide tables, and reads them
// back through accessors that depend on the current player id and the current GameDatabase.
// GoogleTest makes a new fixture for each test, so a test may change `content.db` without
// affecting the next. The recovery tests mostly pass the time in as an argument; one reads it from
// the device clock, fixed beforehand. All times are milliseconds, built from the constants below.
constexpr int64_t kSecond = 1'000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

class Currencies : public PlayerTest {};

// The records stay the same while the current player and then the database change under them, so
// differing answers come from that state alone. p2 has GOLD but no GEM, which gives the case of a
// missing record.
TEST_F(Currencies, SoftAndHardCurrencyAreTheCurrentPlayersRecords) {
    for (const auto& [playerId, dataId, amount] :
         {std::tuple{"p1", "GOLD", 100}, std::tuple{"p1", "GEM", 5}, std::tuple{"p2", "GOLD", 9}}) {
        auto record = std::make_shared<PlayerCurrency>();
        record->SetPlayerId(playerId);
        record->SetDataId(dataId);
        // SetAmount answers the very record it was called on, compared by address, so that calls
        // can be chained.
        EXPECT_EQ(&record->SetAmount(amount, 1), record.get());
        PlayerCurrency::SetData(record);
    }
    EXPECT_EQ(PlayerCurrency::SoftCurrency(), nullptr);  // nobody logged in
    // Without a record even a price of 0 is refused: a missing record is not treated as a balance
    // of 0.
    EXPECT_FALSE(PlayerCurrency::HaveEnoughSoftCurrency(0));

    Player::SetCurrentPlayerId("p1");
    ASSERT_NE(PlayerCurrency::SoftCurrency(), nullptr);
    EXPECT_EQ(PlayerCurrency::SoftCurrency()->Amount(), 100);
    EXPECT_EQ(PlayerCurrency::HardCurrency()->Amount(), 5);
    // The definition is the object inside the database, not a copy of it, hence the comparison by
    // address.
    EXPECT_EQ(PlayerCurrency::SoftCurrency()->CurrencyData(), &content.db.softCurrency);
    EXPECT_TRUE(PlayerCurrency::HaveEnoughSoftCurrency(100));
    EXPECT_FALSE(PlayerCurrency::HaveEnoughSoftCurrency(101));
    EXPECT_TRUE(PlayerCurrency::HaveEnoughHardCurrency(5));
    EXPECT_FALSE(PlayerCurrency::HaveEnoughHardCurrency(6));

    Player::SetCurrentPlayerId("p2");
    EXPECT_EQ(PlayerCurrency::HardCurrency(), nullptr);
    EXPECT_FALSE(PlayerCurrency::HaveEnoughHardCurrency(0));
    // Any currency by id, the named two included.
    for (const auto& [dataId, amount, enough] :
         {std::tuple{"GOLD", 9, true}, std::tuple{"GOLD", 10, false}, std::tuple{"GEM", 0, false},
          std::tuple{"STAR", 0, false}}) {
        SCOPED_TRACE(dataId);
        // p2 is still current, so GOLD is measured against its 9: 9 is enough and 10 is not. GEM
        // and STAR have no record for p2, so 0 fails too.
        EXPECT_EQ(PlayerCurrency::HaveEnough(dataId, amount), enough);
    }
    EXPECT_EQ(PlayerCurrency::Of("GOLD"), PlayerCurrency::SoftCurrency());
    EXPECT_EQ(PlayerCurrency::Of("STAR"), nullptr);

    data::GameDatabase::SetCurrent(nullptr);
    EXPECT_EQ(PlayerCurrency::SoftCurrency(), nullptr);
    // The table key is the player id and the data id joined by an underscore. The record is still
    // found without a database; just its definition is gone.
    EXPECT_EQ(PlayerCurrency::DataMap().Find("p1_GOLD")->CurrencyData(), nullptr);
}

// These records never enter a table: a definition is found from the data id and the current
// database alone, and an unknown id gives nullptr instead of failing.
TEST_F(Currencies, DefinitionsOfRecordsMissSoftly) {
    PlayerCurrency currency;
    EXPECT_EQ(currency.CurrencyData(), nullptr);  // empty dataId
    currency.SetDataId("SHELLS");
    EXPECT_EQ(currency.CurrencyData(), nullptr);
    PlayerStamina stamina;
    stamina.SetDataId("STAGE_STAMINA");
    EXPECT_EQ(stamina.StaminaData(), &content.db.stageStamina);
    PlayerFormation slot;
    // The fixture adds no formations, so this one is provided by GameDatabase itself.
    slot.SetDataId("STAGE_FORMATION_B");
    ASSERT_NE(slot.FormationData(), nullptr);
    EXPECT_EQ(slot.FormationData()->id, "STAGE_FORMATION_B");
    slot.SetDataId("NOPE");
    EXPECT_EQ(slot.FormationData(), nullptr);
}

class StaminaRecovery : public PlayerTest {
protected:
    // Amount `amount` counted from t0; the stage stamina recovers a point every 5 minutes.
    static PlayerStamina At(int amount, int64_t t0) {
        PlayerStamina stamina;
        stamina.SetPlayerId("p1");
        stamina.SetDataId("STAGE_STAMINA");
        // The second argument becomes the record's RecoveredTime, the moment from which recovery
        // is counted.
        stamina.SetAmount(amount, t0);
        return stamina;
    }
    // The value lands in 2025 when counted from year 1, as DateTime ticks are, and not from 1970.
    static constexpr int64_t kT0 = 63'900'000'000'000;  // some day in 2025, in milliseconds
};

TEST_F(StaminaRecovery, WholePointsRecoverUpToTheMaximum) {
    // In the first row 14:59 holds two whole intervals of 5 minutes, so 3 becomes 5. In the
    // fourth, 10 hours would give 120 points, but the amount stops at 10.
    const struct {
        const char* name;
        data::StaminaUnit unit;
        int duration;
        int amount;
        int64_t elapsed;
        int expectAmount;
        bool expectStamped;  // recoveredTime moved to now
    } cases[] = {
        {"two points and most of a third", data::StaminaUnit::Minutes, 5, 3,
         14 * kMinute + 59 * kSecond, 5, true},
        {"not yet a point", data::StaminaUnit::Minutes, 5, 3, 4 * kMinute + 59 * kSecond, 3,
         false},
        {"exactly one point", data::StaminaUnit::Minutes, 5, 3, 5 * kMinute, 4, true},
        {"capped at the maximum", data::StaminaUnit::Minutes, 5, 3, 10 * kHour, 10, true},
        {"already full", data::StaminaUnit::Minutes, 5, 10, 10 * kHour, 10, false},
        {"above the maximum", data::StaminaUnit::Minutes, 5, 12, 10 * kHour, 12, false},
        {"clock went back", data::StaminaUnit::Minutes, 5, 3, -30 * kMinute, 3, false},
        {"seconds", data::StaminaUnit::Seconds, 30, 0, 61 * kSecond, 2, true},
        {"hours", data::StaminaUnit::Hours, 1, 0, 3 * kHour + kMinute, 3, true},
        {"days", data::StaminaUnit::Days, 1, 0, 2 * kDay, 2, true},
        {"unknown unit counts milliseconds", static_cast<data::StaminaUnit>(9), 1000, 0,
         2500, 2, true},
        {"duration 0 counts as one unit", data::StaminaUnit::Minutes, 0, 0, 3 * kMinute, 3, true},
        {"negative duration counts as one unit", data::StaminaUnit::Minutes, -4, 0, 3 * kMinute,
         3, true},
    };
    for (const auto& c : cases) {
        content.db.stageStamina.recoverUnit = c.unit;
        content.db.stageStamina.recoverDuration = c.duration;
        PlayerStamina stamina = At(c.amount, kT0);
        // The 10 is the maximum amount itself, not a player level: level 10 would allow 19.
        const bool changed = stamina.Recover(content.db.stageStamina, 10, kT0 + c.elapsed);
        EXPECT_EQ(stamina.Amount(), c.expectAmount) << c.name;
        // A recovery moves the stamp to now, not to the moment the last whole point was due.
        EXPECT_EQ(stamina.RecoveredTime(), c.expectStamped ? kT0 + c.elapsed : kT0) << c.name;
        EXPECT_EQ(changed, c.expectStamped) << c.name;
    }
}

TEST_F(StaminaRecovery, TheRestOfAnIntervalIsNotCarriedOver) {
    PlayerStamina stamina = At(3, kT0);
    int64_t now = kT0 + 14 * kMinute + 59 * kSecond;
    stamina.Recover(content.db.stageStamina, 10, now);
    ASSERT_EQ(stamina.Amount(), 5);
    // The next point needs a full 5 minutes from the last recovery, not the 1 second left over.
    stamina.Recover(content.db.stageStamina, 10, now + 4 * kMinute + 59 * kSecond);
    // A call that comes too early must leave the stamp alone as well; if it restamped the record,
    // frequent calls would keep a point from ever being reached.
    EXPECT_EQ(stamina.Amount(), 5);
    EXPECT_EQ(stamina.RecoveredTime(), now);
    stamina.Recover(content.db.stageStamina, 10, now + 5 * kMinute);
    EXPECT_EQ(stamina.Amount(), 6);
}

// From stamp 0 to kT0 at one point per second is 63.9 billion points, far beyond a 32-bit int, so
// the count has to be capped before it is narrowed.
TEST_F(StaminaRecovery, ARecordNeverStampedRecoversWithoutOverflow) {
    PlayerStamina stamina = At(0, 0);
    content.db.stageStamina.recoverUnit = data::StaminaUnit::Seconds;
    content.db.stageStamina.recoverDuration = 1;
    EXPECT_TRUE(stamina.Recover(content.db.stageStamina, 10, kT0));
    EXPECT_EQ(stamina.Amount(), 10);
}

TEST_F(StaminaRecovery, TheMaximumFollowsThePlayersLevel) {
    EXPECT_EQ(PlayerStamina::MaxAmount(content.db.stageStamina, 1), 10);
    EXPECT_EQ(PlayerStamina::MaxAmount(content.db.stageStamina, 4), 13);
    EXPECT_EQ(PlayerStamina::MaxAmount(content.db.stageStamina, 10), 19);

    // The client form reads the owner's level from the Player table: level 4 here.
    auto player = std::make_shared<Player>();
    player->SetId("p1");
    // 300 experience at 100 per level is level 4, whose maximum is 13. A whole day would recover
    // 288 points, but there is room for just one above 12.
    player->SetExp(300);
    Player::SetData(player);
    PlayerStamina stamina = At(12, kT0);
    EXPECT_TRUE(stamina.Recover(kT0 + kDay));
    EXPECT_EQ(stamina.Amount(), 13);

    // Without the player's record the level counts as 1, whose maximum 10 is already passed.
    Player::ClearData();
    stamina = At(12, kT0);
    EXPECT_FALSE(stamina.Recover(kT0 + kDay));
    // An amount above the maximum is kept, not cut down to 10.
    EXPECT_EQ(stamina.Amount(), 12);

    stamina.SetDataId("NO_SUCH_STAMINA");
    // With 0 the record is not full, so a full record cannot be the reason for the refusal below.
    stamina.SetAmount(0);
    EXPECT_FALSE(stamina.Recover(kT0 + kDay));
    EXPECT_EQ(stamina.Amount(), 0);
}

TEST_F(StaminaRecovery, TheClientCountsInServiceTimeFromTheDeviceClock) {
    engine::Device::SetFixedNow(engine::TicksFromDateTime(2025, 6, 1, 12, 0, 0));
    const int64_t deviceNow = ServiceClock::DeviceTime();
    // A tick is 100 nanoseconds, so 10,000 of them make a millisecond.
    EXPECT_EQ(deviceNow, engine::TicksFromDateTime(2025, 6, 1, 12, 0, 0) / 10'000);
    EXPECT_EQ(ServiceClock::ServiceTime(), deviceNow);
    // The service's clock runs 2 minutes ahead of this device.
    ServiceClock::SetServiceTimeOffset(2 * kMinute);
    EXPECT_EQ(ServiceClock::ServiceTime(), deviceNow + 2 * kMinute);

    PlayerStamina stamina = At(3, deviceNow);
    // The device moves 3 minutes and the offset adds 2, which makes exactly the 5 minutes of one
    // point. Counted in device time alone, nothing would recover.
    engine::Device::AdvanceClock(3 * kMinute * engine::kTicksPerMillisecond);
    EXPECT_TRUE(stamina.Recover(ServiceClock::ServiceTime()));
    EXPECT_EQ(stamina.Amount(), 4);
    EXPECT_EQ(stamina.RecoveredTime(), deviceNow + 5 * kMinute);
}

TEST_F(StaminaRecovery, StageStaminaIsTheCurrentPlayersRecord) {
    auto stamina = std::make_shared<PlayerStamina>(At(6, kT0));
    PlayerStamina::SetData(stamina);
    EXPECT_EQ(PlayerStamina::StageStamina(), nullptr);
    Player::SetCurrentPlayerId("p1");
    // The table hands back the same shared object that was stored, so a change made through either
    // pointer is seen by both.
    EXPECT_EQ(PlayerStamina::StageStamina(), stamina);
    EXPECT_TRUE(PlayerStamina::HaveEnoughStageStamina(6));
    EXPECT_FALSE(PlayerStamina::HaveEnoughStageStamina(7));
    EXPECT_EQ(stamina->RecoveryingTime(), 0);
}

}  // namespace
}  // namespace vantorra::player
