// The player-id index: one player's finds and deletes read that player's documents only, and every
// write keeps the index in step, also across builds that stored the type without it.
#include <string>
#include <vector>

#include "DocStoreTestSupport.h"

namespace vantorra::engine::testing {
namespace {

class DocStoreIndexTest : public DocStoreFixture {
protected:
    void SetUp() override {
        DocStoreFixture::SetUp();
        store_ = OpenStore();
        heroes_.emplace(*store_, "heroes");
        // Ten players of ten heroes each; hero "p3-h7" is the eighth hero of player "p3".
        store_->Write([&](WriteTxn& txn) {
            for (int p = 0; p < 10; ++p) {
                for (int h = 0; h < 10; ++h) {
                    const std::string player = "p" + std::to_string(p);
                    heroes_->Insert(txn, MakeHero(player + "-h" + std::to_string(h), player, h));
                }
            }
        });
        Hero::decodes = 0;
    }

    std::vector<std::string> IdsOf(const std::string& playerId) {
        std::vector<std::string> ids;
        for (const auto& hero : store_->Read(
                 [&](const Txn& txn) { return heroes_->FindAllByPlayerId(txn, playerId); })) {
            ids.push_back(hero.id);
        }
        return ids;
    }
    // Every document, grouped by the player id it holds, read without the index.
    std::map<std::string, std::vector<std::string>> ScanByPlayer() {
        std::map<std::string, std::vector<std::string>> players;
        for (const auto& hero :
             store_->Read([&](const Txn& txn) { return heroes_->FindAll(txn); })) {
            players[hero.playerId].push_back(hero.id);
        }
        return players;
    }
    // The index agrees with the documents, player by player.
    void ExpectIndexMatchesDocuments() {
        for (const auto& [player, ids] : ScanByPlayer()) EXPECT_EQ(IdsOf(player), ids) << player;
    }

    std::unique_ptr<DocStore> store_;
    std::optional<Collection<Hero>> heroes_;
};

TEST_F(DocStoreIndexTest, FindsByPlayerReadOnlyThatPlayersDocuments) {
    int visited = 0;
    const auto strong = store_->Read([&](const Txn& txn) {
        return heroes_->FindAllByPlayerId(txn, "p3", [&](const Hero& h) {
            ++visited;
            return h.level >= 7;
        });
    });
    ASSERT_EQ(strong.size(), 3u);
    EXPECT_EQ(strong.front().id, "p3-h7");
    EXPECT_EQ(visited, 10);
    EXPECT_EQ(Hero::decodes, 10);

    Hero::decodes = 0;
    const auto first = store_->Read([&](const Txn& txn) {
        return heroes_->FindOneByPlayerId(txn, "p3", [](const Hero& h) { return h.level == 2; });
    });
    EXPECT_EQ(first->id, "p3-h2");
    EXPECT_EQ(Hero::decodes, 3);  // stops at the match

    Hero::decodes = 0;
    EXPECT_TRUE(IdsOf("nobody").empty());
    EXPECT_TRUE(IdsOf("p3-h1").empty());  // a key is not a player id
    EXPECT_EQ(Hero::decodes, 0);
}

TEST_F(DocStoreIndexTest, WritesKeepTheIndexInStep) {
    store_->Write([&](WriteTxn& txn) {
        heroes_->Update(txn, MakeHero("p1-h0", "p2", 50));  // moves to another player
        heroes_->Update(txn, MakeHero("p1-h1", "p1", 51));  // stays
        heroes_->Upsert(txn, MakeHero("p1-h2", "p3", 52));  // moves through an upsert
        heroes_->Upsert(txn, MakeHero("new", "p1", 53));
        heroes_->Delete(txn, "p1-h3");
        heroes_->Insert(txn, MakeHero("orphan", "", 54));  // belongs to nobody, still indexed
    });
    ExpectIndexMatchesDocuments();
    EXPECT_EQ(IdsOf("p1"), (std::vector<std::string>{"new", "p1-h1", "p1-h4", "p1-h5", "p1-h6",
                                                     "p1-h7", "p1-h8", "p1-h9"}));
    EXPECT_EQ(IdsOf("p2").front(), "p1-h0");
    EXPECT_EQ(IdsOf("p3").front(), "p1-h2");
    EXPECT_EQ(IdsOf(""), (std::vector<std::string>{"orphan"}));
}

TEST_F(DocStoreIndexTest, DeletingOnePlayersDocumentsLeavesTheOthersUntouched) {
    const auto before = ScanByPlayer();
    Hero::decodes = 0;
    const auto deleted = store_->Write([&](WriteTxn& txn) {
        return heroes_->DeleteWhereByPlayerId(txn, "p4", [](const Hero& h) {
            return h.level < 5;
        }) + heroes_->DeleteByPlayerId(txn, "p5");
    });
    EXPECT_EQ(deleted, 15u);
    EXPECT_EQ(Hero::decodes, 10);  // the conditional delete reads p4's; deleting p5's reads none

    auto after = ScanByPlayer();
    EXPECT_EQ(after["p4"], (std::vector<std::string>{"p4-h5", "p4-h6", "p4-h7", "p4-h8", "p4-h9"}));
    EXPECT_FALSE(after.contains("p5"));
    after.erase("p4");
    auto untouched = before;
    untouched.erase("p4");
    untouched.erase("p5");
    EXPECT_EQ(after, untouched);
    ExpectIndexMatchesDocuments();
    EXPECT_TRUE(IdsOf("p5").empty());
}

TEST_F(DocStoreIndexTest, AnAbortedWriteLeavesTheIndexAsItWas) {
    EXPECT_THROW(store_->Write([&](WriteTxn& txn) {
        heroes_->Update(txn, MakeHero("p1-h0", "p2"));
        heroes_->DeleteByPlayerId(txn, "p6");
        throw std::runtime_error("a rule failed half way");
    }),
                 std::runtime_error);
    EXPECT_EQ(IdsOf("p1").front(), "p1-h0");
    EXPECT_EQ(IdsOf("p6").size(), 10u);
    ExpectIndexMatchesDocuments();
}

// A build whose type had no player id stored the documents without index entries; when the type
// gains one, the index is built from the documents. And when it loses it again, the index is
// dropped rather than left to go stale.
TEST_F(DocStoreIndexTest, AnIndexNewToTheFileIsBuiltFromItsDocuments) {
    heroes_.reset();
    store_.reset();
    for (int round = 0; round < 2; ++round) {
        {
            DocStore store(path_, options_);
            Collection<UnindexedHero> unindexed(store, "heroes");
            store.Write([&](WriteTxn& txn) {
                // Each round moves one more hero from p0 to p9 while nothing indexes them.
                const std::string id = "p0-h" + std::to_string(round);
                unindexed.Update(txn, {MakeHero(id, "p9", 99)});
                unindexed.Insert(txn, {MakeHero("late" + std::to_string(round), "p0")});
            });
        }
        store_ = OpenStore();
        heroes_.emplace(*store_, "heroes");
        ExpectIndexMatchesDocuments();
        EXPECT_EQ(IdsOf("p9").size(), 11u + round);
        heroes_.reset();
        store_.reset();
    }
}

// One damaged document must not keep a whole collection from opening while its index is built:
// it is indexed under the player id it carries, with a warning, and stays a fault to read.
TEST_F(DocStoreIndexTest, ADamagedDocumentDoesNotStopTheIndexBeingBuilt) {
    heroes_.reset();
    store_.reset();
    {
        DocStore store(path_, options_);
        Collection<UnindexedHero> unindexed(store, "heroes");  // drops the index
    }
    {
        RawLmdb raw(path_);
        raw.Put("heroes", "p2-h0", std::string("\x02\x00p2", 4) + "{\"id\":");
        raw.Commit();
    }
    store_ = OpenStore();
    heroes_.emplace(*store_, "heroes");
    const auto warnings = log_.Sink().Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings.front().find("'p2-h0'"), std::string::npos) << warnings.front();
    EXPECT_EQ(IdsOf("p1").size(), 10u);
    EXPECT_THROW(IdsOf("p2"), DocStoreError);
    store_->Write([&](WriteTxn& txn) { heroes_->Delete(txn, "p2-h0"); });
    EXPECT_EQ(IdsOf("p2").size(), 9u);
}

}  // namespace
}  // namespace vantorra::engine::testing
