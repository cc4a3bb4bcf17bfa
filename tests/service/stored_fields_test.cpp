// The stores read and write each record through its field list: a file written before a field
// existed opens, reads the field's empty value and takes the new field from then on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/docstore/Collection.h"
#include "engine/docstore/DocStore.h"
#include "service/docstore/DocPlayerStore.h"
#include "service/sqlite/SqliteConnection.h"
#include "service/sqlstore/SqlPlayerStore.h"

namespace vantorra::service {
namespace {

// Checks that both player stores accept data written before the purchasedAmount field existed.
// Each test first writes a currency in the old shape through the lower layer, a raw SQL table or a
// document collection, and closes it. It then opens the real store on the same file, expects the
// old amount with a purchased amount of 0, and saves 7 to show that the new field is kept. The old
// writer must be gone before the store opens, hence the inner scopes.
class StoredFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-fields-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path directory_;
};

TEST_F(StoredFieldsTest, AnSqliteTableWithoutALaterColumnGainsItWhenTheFileOpens) {
    const auto path = directory_ / "old.sqlite3";
    {
        // The currency table as a version without purchasedAmount made it.
        SqliteConnection old(path);
        old.ExecuteNonQuery(
            "CREATE TABLE playerCurrency (id TEXT NOT NULL PRIMARY KEY, playerId TEXT NOT NULL, "
            "dataId TEXT NOT NULL, amount INTEGER NOT NULL)");
        // No columns are named, so the values follow the order of the CREATE TABLE above: id,
        // playerId, dataId, amount.
        old.ExecuteNonQuery("INSERT INTO playerCurrency VALUES ('P_GOLD', 'P', 'GOLD', 120)");
    }
    // Opening the store is what adds the missing column; the row already there then reads 0 for
    // it.
    SqlPlayerStore store(path);
    auto gold = store.FindCurrency("P", "GOLD");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Amount(), 120);
    EXPECT_EQ(gold->PurchasedAmount(), 0);

    gold->SetPurchasedAmount(7);
    store.UpdateCurrency(*gold);
    // The currency is looked up again after the update, so the 7 is the store's answer and not
    // read from `gold`.
    EXPECT_EQ(store.FindCurrency("P", "GOLD")->PurchasedAmount(), 7);
}

// A currency document as a version without purchasedAmount wrote it.
struct OldCurrencyDocument {
    // The member order matters: the braces in FromJson and in the Insert below fill id, playerId,
    // dataId and amount by position.
    std::string id, playerId, dataId;
    int amount = 0;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    // The key purchasedAmount is left out altogether, not written as 0, which is what makes the
    // document an old one.
    nlohmann::json ToJson() const {
        return {{"id", id}, {"playerId", playerId}, {"dataId", dataId}, {"amount", amount}};
    }
    // at() throws on a missing key, so this old shape needs all four.
    static OldCurrencyDocument FromJson(const nlohmann::json& json) {
        return {json.at("id"), json.at("playerId"), json.at("dataId"), json.at("amount")};
    }
};

TEST_F(StoredFieldsTest, ADocumentWithoutALaterFieldReadsItsEmptyValue) {
    const auto path = directory_ / "old.db";
    {
        engine::DocStore old(path);
        // The collection name has to be the one DocPlayerStore reads currencies from, or the
        // lookup below would find nothing.
        engine::Collection<OldCurrencyDocument> currencies(old, "playerCurrency");
        old.Write([&](engine::WriteTxn& txn) {
            currencies.Insert(txn, {"P_GOLD", "P", "GOLD", 120});
        });
    }
    DocPlayerStore store(path);
    auto gold = store.FindCurrency("P", "GOLD");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Amount(), 120);
    EXPECT_EQ(gold->PurchasedAmount(), 0);

    gold->SetPurchasedAmount(7);
    // Here the update runs inside RunTransaction, while the SQL test calls UpdateCurrency
    // directly.
    store.RunTransaction([&] { store.UpdateCurrency(*gold); });
    EXPECT_EQ(store.FindCurrency("P", "GOLD")->PurchasedAmount(), 7);
}

}  // namespace
}  // namespace vantorra::service
