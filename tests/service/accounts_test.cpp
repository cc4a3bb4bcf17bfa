// Accounts and new players on both backends, and what the file keeps of passwords and tokens.
#include "ServiceFixture.h"

#include "player/PlayerCurrency.h"
#include "player/PlayerStamina.h"

namespace vantorra::service::testing {
namespace {

using Code = GameServiceErrorCode;

// Turns the account calls that answer through callbacks into plain Answer values, so a test can
// compare one login with another or list calls in a table. The members are public because the
// table lambdas reach the fixture from outside, through a reference.
class AccountsTest : public ServiceTest {
public:
    Answer<PlayerResult> Register(const std::string& user, const std::string& password) {
        return Ask<PlayerResult>([&](auto ok, auto fail) { service_->Register(user, password, ok, fail); });
    }
    Answer<PlayerResult> Login(const std::string& user, const std::string& password) {
        return Ask<PlayerResult>([&](auto ok, auto fail) { service_->Login(user, password, ok, fail); });
    }
    // How many stored records of a table or collection.
    int Count(const std::string& table) {
        // Counts the lines of the dump that begin with the table name and a bar. A match counts at
        // position 0 or right after a newline, so the same text inside another field is passed
        // over; the search resumes one character further on.
        const std::string dump = Dump();
        int count = 0;
        for (size_t at = dump.find(table + "|"); at != std::string::npos; at = dump.find(table + "|", at + 1)) {
            count += at == 0 || dump[at - 1] == '\n';
        }
        return count;
    }
};

TEST_P(AccountsTest, RegisterAndLoginFollowTheirChecksInOrder) {
    struct Case {
        const char* name;
        std::function<Answer<PlayerResult>(AccountsTest&)> call;
        const char* error;
    };
    // The account must exist before the table runs: the taken name and both wrong-password cases
    // are measured against it, and the last login shows that the refusals left it usable.
    ASSERT_TRUE(Register("ann", "secret").Ok());
    // The lambdas capture nothing and are handed the fixture when the loop runs them. Each case
    // expects an error code, so a call that wrongly succeeds shows up as an empty error.
    const Case cases[] = {
        {"register empty name", [](auto& t) { return t.Register("", "x"); }, Code::EMPTY_USERNAME_OR_PASSWORD},
        {"register empty password", [](auto& t) { return t.Register("bob", ""); }, Code::EMPTY_USERNAME_OR_PASSWORD},
        {"register taken name", [](auto& t) { return t.Register("ann", "other"); }, Code::EXISTED_USERNAME},
        {"login empty", [](auto& t) { return t.Login("ann", ""); }, Code::EMPTY_USERNAME_OR_PASSWORD},
        {"login wrong password", [](auto& t) { return t.Login("ann", "wrong"); }, Code::INVALID_USERNAME_OR_PASSWORD},
        {"login unknown", [](auto& t) { return t.Login("zed", "secret"); }, Code::INVALID_USERNAME_OR_PASSWORD},
        {"register-or-login wrong password",
         [](auto& t) {
             // The type of t depends on the generic lambda's parameter, so the template keyword is
             // needed for the compiler to read the angle bracket as the start of template
             // arguments and not as a comparison.
             return t.template Ask<PlayerResult>(
                 [&](auto ok, auto fail) { t.service_->RegisterOrLogin("ann", "nope", ok, fail); });
         },
         Code::INVALID_USERNAME_OR_PASSWORD},
    };
    for (const Case& c : cases) {
        // Taken afresh for each case, so that a write is blamed on the call that made it and not
        // on a later one.
        const std::string before = Dump();
        const auto answer = c.call(*this);
        EXPECT_EQ(answer.error, c.error) << c.name;
        EXPECT_EQ(Dump(), before) << c.name << " wrote nothing";
    }
    // The one record is from the first Register. In particular, RegisterOrLogin with a known name
    // and a wrong password must not fall back to making another account.
    EXPECT_EQ(Count("playerAuth"), 1) << "never a second account";
    EXPECT_TRUE(Login("ann", "secret").Ok());
}

TEST_P(AccountsTest, UserNamesAreUniquePerAccountType) {
    // A guest's device id takes the place of a user name, so the same text is used here once under
    // the guest type and once under the normal type. It must give two separate players.
    const auto guest = Ask<PlayerResult>([&](auto ok, auto fail) { service_->GuestLogin("ann", ok, fail); });
    ASSERT_TRUE(guest.Ok());
    const auto normal = Register("ann", "pw");
    ASSERT_TRUE(normal.Ok());
    EXPECT_NE(guest.result->player->Id(), normal.result->player->Id());
}

TEST_P(AccountsTest, GuestLoginsKeepThePlayerAndRenewTheToken) {
    const auto first = Ask<PlayerResult>([&](auto ok, auto fail) { service_->GuestLogin("phone", ok, fail); });
    const auto second = Ask<PlayerResult>([&](auto ok, auto fail) { service_->GuestLogin("phone", ok, fail); });
    ASSERT_TRUE(first.Ok() && second.Ok());
    EXPECT_EQ(first.result->player->Id(), second.result->player->Id());
    EXPECT_NE(first.result->player->LoginToken(), second.result->player->LoginToken());

    // ValidateLoginToken takes no id or token: it checks the pair set with SetPrefsLogin. The
    // older pair is tried first, after the second login has replaced its token.
    service_->SetPrefsLogin(first.result->player->Id(), first.result->player->LoginToken());
    auto stale = Ask<PlayerResult>([&](auto ok, auto fail) { service_->ValidateLoginToken(false, ok, fail); });
    EXPECT_EQ(stale.error, Code::INVALID_LOGIN_TOKEN) << "only the newest token is valid";
    service_->SetPrefsLogin(second.result->player->Id(), second.result->player->LoginToken());
    auto fresh = Ask<PlayerResult>([&](auto ok, auto fail) { service_->ValidateLoginToken(false, ok, fail); });
    ASSERT_TRUE(fresh.Ok());
    EXPECT_EQ(fresh.result->player->LoginToken(), second.result->player->LoginToken())
        << "the client gets its own token back, not what the file keeps";
    // The false above left the token as it was, so the pair in the preferences still passes here.
    // With true the same check also hands out a new token.
    auto renewed = Ask<PlayerResult>([&](auto ok, auto fail) { service_->ValidateLoginToken(true, ok, fail); });
    ASSERT_TRUE(renewed.Ok());
    EXPECT_NE(renewed.result->player->LoginToken(), second.result->player->LoginToken());
    EXPECT_EQ(Ask<PlayerResult>([&](auto ok, auto fail) { service_->GuestLogin("", ok, fail); }).error,
              Code::EMPTY_USERNAME_OR_PASSWORD);
}

TEST_P(AccountsTest, TheFileKeepsHashesNotSecrets) {
    const auto registered = Register("ann", "secret");
    ASSERT_TRUE(registered.Ok());
    // This is the plain token as the client holds it. What the store keeps is compared with it
    // below, first in the player's own row and then across the whole dump.
    const std::string token = registered.result->player->LoginToken();
    auto auth = Store().FindAuth(BaseGameService::AUTH_NORMAL, "ann");
    ASSERT_TRUE(auth);
    // With a start position of 0, rfind can match nowhere but at the front, so a result of 0 means
    // the text begins with this prefix. The later hash checks use the same idiom.
    EXPECT_EQ(auth->Password().rfind("$argon2id$", 0), 0u);
    auto stored = Store().FindPlayer(registered.result->player->Id());
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->LoginToken(), token);
    EXPECT_EQ(Dump().find(token), std::string::npos) << "the token is nowhere in the file";
    EXPECT_EQ(Dump().find("secret"), std::string::npos);

    // Auth records leave the service without the password.
    player::Player::SetCurrentPlayer(registered.result->player);
    // The call names no player, so the registered one had to be made current first. The list shows
    // the record with its password blanked, though the store was just seen to hold a hash.
    const auto auths = Ask<AuthListResult>([&](auto ok, auto fail) { service_->GetAuthList(ok, fail); });
    ASSERT_TRUE(auths.Ok());
    ASSERT_EQ(auths.result->list.size(), 1u);
    EXPECT_EQ(auths.result->list[0]->Password(), "");
}

TEST_P(AccountsTest, AnEarlierStoresPlainValuesWorkOnceAndAreRewritten) {
    const auto registered = Register("ann", "secret");
    ASSERT_TRUE(registered.Ok());
    const std::string playerId = registered.result->player->Id();
    // What a file written by an earlier store holds: the typed password and the token itself.
    auto auth = Store().FindAuth(BaseGameService::AUTH_NORMAL, "ann");
    // Overwrites the hash that Register stored with plain text. From here on the account's
    // password is "typed" and no longer "secret".
    auth->SetPassword("typed");
    Store().UpdateAuthPassword(*auth);
    // Reads the row again on each call, so that only the token changes and whatever the calls in
    // between wrote to the player is kept.
    auto writeOldToken = [&](const std::string& token = "old-token") {
        auto row = Store().FindPlayer(playerId);
        row->SetLoginToken(token);
        Store().UpdatePlayer(*row);
    };
    writeOldToken();

    // The first login has to match the plain text and replace it with a hash; the second then has
    // to match that hash with the same typed password.
    const auto login = Login("ann", "typed");
    ASSERT_TRUE(login.Ok()) << login.error;
    EXPECT_EQ(Store().FindAuth(BaseGameService::AUTH_NORMAL, "ann")->Password().rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(Login("ann", "typed").Ok());

    // Put back because the logins above may have replaced the token. The validation asks for no
    // renewal, yet the row must stop holding the plain token afterwards.
    writeOldToken();
    service_->SetPrefsLogin(playerId, "old-token");
    ASSERT_TRUE(Ask<PlayerResult>([&](auto ok, auto fail) { service_->ValidateLoginToken(false, ok, fail); }).Ok());
    EXPECT_NE(Store().FindPlayer(playerId)->LoginToken(), "old-token");
    service_->SetPrefsLogin(playerId, "");
    EXPECT_EQ(Ask<PlayerResult>([&](auto ok, auto fail) { service_->ValidateLoginToken(false, ok, fail); }).error,
              Code::INVALID_LOGIN_TOKEN)
        << "an empty token matches nothing";
    // Not even a row that keeps no token at all, as an earlier store's row may.
    writeOldToken("");
    EXPECT_EQ(Ask<PlayerResult>([&](auto ok, auto fail) { service_->ValidateLoginToken(false, ok, fail); }).error,
              Code::INVALID_LOGIN_TOKEN)
        << "an empty token matches nothing, not even an empty one";
}

TEST_P(AccountsTest, GuestsLogInWhateverFormTheirSecretIsStoredIn) {
    auto guest = [&] {
        return Ask<PlayerResult>(
            [&](auto ok, auto fail) { service_->GuestLogin("phone", ok, fail); });
    };
    const auto first = guest();
    ASSERT_TRUE(first.Ok());
    // Looks the record up anew on every call, so it shows what the latest login left behind and
    // not an earlier copy.
    auto stored = [&] {
        return Store().FindAuth(BaseGameService::AUTH_GUEST, "phone")->Password();
    };
    EXPECT_EQ(stored().rfind("g1$", 0), 0u)
        << "a new guest's random secret takes the fast keyed hash";
    ASSERT_TRUE(Register("ann", "chosen").Ok());
    EXPECT_EQ(
        Store().FindAuth(BaseGameService::AUTH_NORMAL, "ann")->Password().rfind("$argon2id$", 0),
        0u)
        << "a chosen password keeps the slow one";

    struct Case {
        const char* name;
        std::string password;  // what the auth record holds before the login
        const char* error;
        const char* keptAs;  // how the record begins afterwards
    };
    // A login that matches keeps an Argon2id or keyed hash in its form and turns the bare device
    // id into a keyed hash. The two refused values already begin with "g1$", so that prefix is
    // also what an untouched record shows. The cut one must be refused as a damaged hash.
    const Case cases[] = {
        {"Argon2id, as every older file keeps a guest",
         Credentials(PasswordCost::Minimum()).HashPassword("phone"), "", "$argon2id$"},
        {"keyed hash", Credentials::HashGuestSecret("phone"), "", "g1$"},
        {"the device id itself, from an earlier store", "phone", "", "g1$"},
        {"another device's keyed hash", Credentials::HashGuestSecret("tablet"),
         Code::INVALID_USERNAME_OR_PASSWORD, "g1$"},
        {"a keyed hash cut short", Credentials::HashGuestSecret("phone").substr(0, 60),
         Code::INVALID_USERNAME_OR_PASSWORD, "g1$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the password of the same guest record, so no case depends on what
        // the one before it left.
        auto auth = Store().FindAuth(BaseGameService::AUTH_GUEST, "phone");
        auth->SetPassword(c.password);
        Store().UpdateAuthPassword(*auth);
        const auto answer = guest();
        EXPECT_EQ(answer.error, c.error);
        // A refused login has no result to look into. An accepted one must lead to the original
        // player, whatever form the secret had.
        if (answer.Ok()) {
            EXPECT_EQ(answer.result->player->Id(), first.result->player->Id());
        }
        EXPECT_EQ(stored().rfind(c.keptAs, 0), 0u) << stored();
    }
}

TEST_P(AccountsTest, ProfileNames) {
    const auto other = Register("bob", "pw");
    ASSERT_TRUE(other.Ok());
    // SetProfileName acts on the current player, so "Bob" goes to this account. LoginGuest then
    // makes the guest current, and the cases below rename the guest.
    player::Player::SetCurrentPlayer(other.result->player);
    ASSERT_TRUE(Ask<PlayerResult>([&](auto ok, auto fail) { service_->SetProfileName("Bob", ok, fail); }).Ok());
    auto me = LoginGuest();
    ASSERT_TRUE(me);
    struct Case {
        const char* name;
        const char* error;
    };
    // The order matters. The fourth case gives the guest "bob", which is free because names differ
    // by case and bob's user name does not count as a profile name. The fifth asks for it again
    // and is refused, even though the holder is the guest itself.
    for (const Case& c : {Case{"", Code::EMPTY_PROFILE_NAME}, Case{"   ", Code::EMPTY_PROFILE_NAME},
                          Case{"Bob", Code::EXISTED_PROFILE_NAME},
                          Case{"bob", ""}, Case{"bob", Code::EXISTED_PROFILE_NAME}}) {
        const auto answer = Ask<PlayerResult>([&](auto ok, auto fail) { service_->SetProfileName(c.name, ok, fail); });
        EXPECT_EQ(answer.error, c.error) << "\"" << c.name << "\"";
    }
}

TEST_P(AccountsTest, ANewPlayerStartsWithTheAuthoredData) {
    auto me = LoginGuest();
    ASSERT_TRUE(me);
    EXPECT_EQ(me->SelectedFormation(), "F1");
    auto currencies = Ask<CurrencyListResult>([&](auto ok, auto fail) { service_->GetCurrencyList(ok, fail); });
    ASSERT_TRUE(currencies.Ok());
    std::map<std::string, int> amounts;
    for (const auto& currency : currencies.result->list) amounts[currency->DataId()] = currency->Amount();
    // The one difference of the document store: the start amounts as authored.
    const auto expected = IsSql() ? std::map<std::string, int>{{"GOLD", 500}, {"GEM", 50}}
                                  : std::map<std::string, int>{{"GOLD", 100}, {"GEM", 10}};
    EXPECT_EQ(amounts, expected) << (IsSql() ? "five times the start amounts" : "the start amounts");

    auto staminas = Ask<StaminaListResult>([&](auto ok, auto fail) { service_->GetStaminaList(ok, fail); });
    ASSERT_TRUE(staminas.Ok());
    ASSERT_EQ(staminas.result->list.size(), 1u);
    EXPECT_EQ(staminas.result->list[0]->Amount(), 10) << "full from the first update";

    std::map<std::string, int> owned;
    // Amounts are summed per kind, so the check does not depend on how the ore is split into
    // stacks. LoginGuest has already loaded the item and formation tables read here.
    for (const auto& item : player::PlayerItem::DataMap().Values()) owned[item->DataId()] += item->Amount();
    EXPECT_EQ(owned, (std::map<std::string, int>{{"SWORD", 1}, {"ORE", 3}, {"KNIGHT", 1}, {"ARCHER", 1}}));
    std::map<int, std::string> slots;
    for (const auto& slot : player::PlayerFormation::DataMap().Values()) {
        // A slot holds the id of an owned item, not its kind, so the kind is looked up in the item
        // table. The start heroes fill the slots in their authored order.
        slots[slot->Position()] = player::PlayerItem::DataMap().Find(slot->ItemId())->DataId();
    }
    EXPECT_EQ(slots, (std::map<int, std::string>{{0, "KNIGHT"}, {1, "ARCHER"}}));
    auto unlocks = Ask<UnlockItemListResult>([&](auto ok, auto fail) { service_->GetUnlockItemList(ok, fail); });
    ASSERT_TRUE(unlocks.Ok());
    // One unlock for each kind owned: sword, ore, knight and archer. The three ore count once.
    EXPECT_EQ(unlocks.result->list.size(), 4u);
}

TEST_P(AccountsTest, AHeroListedTwiceAtTheStartGivesTwoHeroesInTheirOwnSlots) {
    // Changed before the guest is made, since the start heroes are handed out when the player is
    // created.
    content_.db.startCharacters = {content_.knight, content_.knight};
    auto me = LoginGuest();
    ASSERT_TRUE(me);
    std::map<int, std::string> slots;
    // Compares item ids and not kinds: both slots hold a KNIGHT, and the point is that they are
    // two separate items.
    for (const auto& slot : player::PlayerFormation::DataMap().Values()) slots[slot->Position()] = slot->ItemId();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_NE(slots[0], slots[1]);
}

TEST_P(AccountsTest, NoFormationsAuthoredStillMakesAPlayer) {
    content_.db.stageFormations.clear();
    content_.db.Setup();
    auto me = LoginGuest();
    ASSERT_TRUE(me);
    EXPECT_EQ(me->SelectedFormation(), "");
}

TEST_P(AccountsTest, StaminaRecoversWithTheClockUpToItsMaximum) {
    auto me = LoginGuest();
    ASSERT_TRUE(me);
    auto stamina = [&] {
        auto list = Ask<StaminaListResult>([&](auto ok, auto fail) { service_->GetStaminaList(ok, fail); });
        return list.result->list.at(0);
    };
    // The stage costs 5 of the full 10. Dropping below the maximum starts the recovery clock, and
    // the steps below count from that moment.
    auto start = Ask<StartStageResult>([&](auto ok, auto fail) { service_->StartStage("MEADOW", ok, fail); });
    ASSERT_TRUE(start.Ok());
    EXPECT_EQ(start.result->stamina->Amount(), 5);
    const int64_t spentAt = start.result->stamina->RecoveredTime();

    // The steps add up, as the clock is never put back. After 4 minutes nothing is due; at 6 one
    // point comes in and the count restarts there. The next 9 minutes give one point, making 7,
    // where carrying the odd minute over would have given 8. An hour is worth 12 points but stops
    // at 10.
    struct Step {
        int minutes;  // the clock moves on by this much
        int amount;   // stamina after a login-time recovery
    };
    // 5 minutes per point: 4 minutes give nothing, and the part of an interval that has run is not
    // carried over once a point comes in.
    for (const Step& step : {Step{4, 5}, Step{2, 6}, Step{9, 7}, Step{60, 10}, Step{600, 10}}) {
        engine::Device::AdvanceClock(int64_t{step.minutes} * 60 * engine::kTicksPerSecond);
        // Validating the login is what brings stamina up to date here. Passing false keeps the
        // token, so the same stored login serves each step.
        ASSERT_TRUE(Ask<PlayerResult>([&](auto ok, auto fail) { service_->ValidateLoginToken(false, ok, fail); }).Ok())
            << "the stored login is set by the fixture";
        EXPECT_EQ(stamina()->Amount(), step.amount) << "after " << step.minutes << " more minutes";
    }
    EXPECT_GT(stamina()->RecoveredTime(), spentAt);
}

// A TEST_P body does not run until its suite is instantiated. This runs each test above once per
// store, and BackendName ends the test's name with the store it ran on.
INSTANTIATE_TEST_SUITE_P(Backends, AccountsTest, ::testing::Values(Backend::Sql, Backend::DocumentStore),
                         BackendName);

}  // namespace
}  // namespace vantorra::service::testing
