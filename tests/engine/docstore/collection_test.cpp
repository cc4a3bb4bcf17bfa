// Collections: writes by key, finds and deletes by condition, bad input, damaged documents, and
// the guards against misuse of transactions.
#include <functional>
#include <string>
#include <vector>

#include "DocStoreTestSupport.h"

namespace vantorra::engine::testing {
namespace {

using ::testing::HasSubstr;

// Gives each test an open store with an empty "heroes" collection. Tests that need other files or
// types open them themselves.
class DocStoreCollectionTest : public DocStoreFixture {
protected:
    void SetUp() override {
        DocStoreFixture::SetUp();
        // The base SetUp must come first, since it empties the directory and sets the path and
        // options that OpenStore uses. The collection follows outside any transaction, because
        // opening one inside is refused.
        store_ = OpenStore();
        heroes_.emplace(*store_, "heroes");
    }
    // Heroes h1..h5: h1, h3, h5 of player "a", h2, h4 of "b", level = number.
    void AddFive() {
        store_->Write([&](WriteTxn& txn) {
            for (int i = 1; i <= 5; ++i) {
                heroes_->Insert(txn, MakeHero("h" + std::to_string(i), i % 2 ? "a" : "b", i));
            }
        });
    }
    // Lists the ids in key order. FindAll decodes every document, so this throws when even one of
    // them is damaged.
    std::vector<std::string> AllIds() {
        std::vector<std::string> ids;
        for (const auto& hero :
             store_->Read([&](const Txn& txn) { return heroes_->FindAll(txn); })) {
            ids.push_back(hero.id);
        }
        return ids;
    }

    // Declared before the collection, so it is destroyed after it and the collection never
    // outlives its store.
    std::unique_ptr<DocStore> store_;
    std::optional<Collection<Hero>> heroes_;
};

TEST_F(DocStoreCollectionTest, WritesByKeyAnswerWhetherTheDocumentWasThere) {
    const Hero knight = MakeHero("h1", "a", 3);
    store_->Write([&](WriteTxn& txn) {
        heroes_->Insert(txn, knight);
        Hero stronger = knight;
        stronger.level = 4;
        EXPECT_TRUE(heroes_->Update(txn, stronger));
        EXPECT_FALSE(heroes_->Update(txn, MakeHero("missing", "a")));
        // Upsert answers true when the document is new, whereas Update and Delete answer true when
        // it was already there. That is why the second upsert of h2 expects false.
        EXPECT_TRUE(heroes_->Upsert(txn, MakeHero("h2", "a")));
        EXPECT_FALSE(heroes_->Upsert(txn, MakeHero("h2", "a", 9)));
        EXPECT_TRUE(heroes_->Delete(txn, "h2"));
        EXPECT_FALSE(heroes_->Delete(txn, "h2"));
    });
    store_->Read([&](const Txn& txn) {
        ASSERT_TRUE(heroes_->FindByKey(txn, "h1"));
        EXPECT_EQ(heroes_->FindByKey(txn, "h1")->level, 4);
        EXPECT_FALSE(heroes_->FindByKey(txn, "h2"));
        EXPECT_FALSE(heroes_->FindByKey(txn, "missing"));
        // Only h1 is left: h2 was deleted again, and the failed update of "missing" must not have
        // created it.
        EXPECT_EQ(heroes_->Count(txn), 1u);
    });
}

TEST_F(DocStoreCollectionTest, DuplicateInsertFailsClearlyAndLeavesTheWriteUsable) {
    AddFive();
    store_->Write([&](WriteTxn& txn) {
        // The error is caught inside the write, so it does not leave the callback and the
        // transaction can go on to commit h6. An exception that escapes the callback discards the
        // whole write.
        try {
            heroes_->Insert(txn, MakeHero("h1", "b", 99));
            ADD_FAILURE() << "a second h1 was accepted";
        } catch (const DuplicateKeyError& error) {
            EXPECT_THAT(error.what(), HasSubstr("'heroes'"));
            EXPECT_THAT(error.what(), HasSubstr("'h1'"));
            EXPECT_THAT(error.what(), HasSubstr("already exists"));
        }
        heroes_->Insert(txn, MakeHero("h6", "b"));
    });
    store_->Read([&](const Txn& txn) {
        // The refused insert carried level 99 and player "b", so level 1 and player "a" show that
        // the stored hero was not overwritten.
        EXPECT_EQ(heroes_->FindByKey(txn, "h1")->level, 1);
        EXPECT_EQ(heroes_->FindByKey(txn, "h1")->playerId, "a");
        EXPECT_TRUE(heroes_->FindByKey(txn, "h6"));
    });
}

TEST_F(DocStoreCollectionTest, ConditionsSelectInKeyOrder) {
    AddFive();
    struct Case {
        const char* name;
        std::function<bool(const Hero&)> condition;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"none", [](const Hero&) { return false; }, {}},
        {"all", [](const Hero&) { return true; }, {"h1", "h2", "h3", "h4", "h5"}},
        {"level above 2", [](const Hero& h) { return h.level > 2; }, {"h3", "h4", "h5"}},
        {"player b", [](const Hero& h) { return h.playerId == "b"; }, {"h2", "h4"}},
    };
    store_->Read([&](const Txn& txn) {
        for (const auto& c : cases) {
            std::vector<std::string> ids;
            for (const auto& hero : heroes_->FindAll(txn, c.condition)) ids.push_back(hero.id);
            EXPECT_EQ(ids, c.expected) << c.name;
            const auto first = heroes_->FindOne(txn, c.condition);
            // FindOne must give the first match in key order, the same as the head of FindAll: h3
            // for "level above 2".
            EXPECT_EQ(first ? first->id : "", c.expected.empty() ? "" : c.expected.front())
                << c.name;
        }
    });
}

TEST_F(DocStoreCollectionTest, DeleteWhereRemovesOnlyTheMatchesAndTheirIndexEntries) {
    AddFive();
    // Write hands back what the callback returns, here the number of deleted documents. Levels 1,
    // 3 and 5 are odd, so it is 3.
    const auto deleted = store_->Write([&](WriteTxn& txn) {
        return heroes_->DeleteWhere(txn, [](const Hero& h) { return h.level % 2 == 1; });
    });
    EXPECT_EQ(deleted, 3u);
    EXPECT_EQ(AllIds(), (std::vector<std::string>{"h2", "h4"}));
    store_->Read([&](const Txn& txn) {
        // The three deleted heroes were all of player "a", so an entry left behind in the player
        // index would show up here.
        EXPECT_TRUE(heroes_->FindAllByPlayerId(txn, "a").empty());
        EXPECT_EQ(heroes_->FindAllByPlayerId(txn, "b").size(), 2u);
    });
}

TEST_F(DocStoreCollectionTest, ReadsInsideAWriteSeeItsOwnChanges) {
    AddFive();
    store_->Write([&](WriteTxn& txn) {
        heroes_->Delete(txn, "h1");
        heroes_->Insert(txn, MakeHero("h0", "a", 7));
        EXPECT_FALSE(heroes_->FindByKey(txn, "h1"));
        // The uncommitted h0 sorts before h3 and h5, so it is found first now that h1 is gone.
        EXPECT_EQ(heroes_->FindOne(txn, [](const Hero& h) { return h.playerId == "a"; })->id, "h0");
        // h0, h3 and h5: the index lookup has to reflect both the delete and the insert of this
        // same transaction.
        EXPECT_EQ(heroes_->FindAllByPlayerId(txn, "a").size(), 3u);
    });
}

TEST_F(DocStoreCollectionTest, CollectionsOfOneStoreKeepTheirKeysApart) {
    Collection<Setting> settings(*store_, "settings");
    store_->Write([&](WriteTxn& txn) {
        // Both collections use the key "same", so a shared key space would make the second insert
        // fail or overwrite the first.
        heroes_->Insert(txn, MakeHero("same", "a"));
        settings.Insert(txn, {"same", "on"});
    });
    store_->Read([&](const Txn& txn) {
        EXPECT_EQ(heroes_->FindByKey(txn, "same")->playerId, "a");
        EXPECT_EQ(settings.FindByKey(txn, "same")->value, "on");
        EXPECT_EQ(settings.Count(txn), 1u);
    });
}

// Bad input is refused with a message that says what was wrong, and the write it came in leaves
// nothing behind.
TEST_F(DocStoreCollectionTest, BadDocumentsAreRefusedAndTheirWriteLeavesNothing) {
    // One byte over the limit, the shortest key that must be refused. The case list also uses it
    // as a player id, which has a length check with a message of its own.
    const std::string tooLong(store_->MaxKeySize() + 1, 'k');
    struct Case {
        const char* name;
        Hero hero;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty key", MakeHero("", "a"), "the key is empty"},
        {"key too long", MakeHero(tooLong, "a"), "more than the"},
        {"player id too long", MakeHero("h1", tooLong), "the player id is"},
        {"text that is not UTF-8", {"h1", "a", "\xff\xfe", 1}, "cannot be written as JSON"},
    };
    for (const auto& c : cases) {
        try {
            store_->Write([&](WriteTxn& txn) {
                // A valid insert ahead of the bad one. The exception leaves the callback, so this
                // document must vanish too; if it stayed, the next case would fail on a duplicate
                // "before" instead of its own fault.
                heroes_->Insert(txn, MakeHero("before", "a"));
                heroes_->Insert(txn, c.hero);
            });
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const DocStoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("insert in collection 'heroes'")) << c.name;
            EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.name;
            EXPECT_THAT(error.what(), HasSubstr(path_.string())) << c.name;
        }
        EXPECT_TRUE(AllIds().empty()) << c.name;
    }
    // As look-ups, the same keys simply miss.
    store_->Read([&](const Txn& txn) {
        EXPECT_FALSE(heroes_->FindByKey(txn, ""));
        EXPECT_FALSE(heroes_->FindByKey(txn, tooLong));
        EXPECT_TRUE(heroes_->FindAllByPlayerId(txn, tooLong).empty());
    });
}

// A document that cannot be read back is a fault naming the document; the others stay readable
// and the damaged one can still be deleted, index entry and all.
TEST_F(DocStoreCollectionTest, DamagedDocumentsAreFaultsThatNameTheDocument) {
    AddFive();
    // LMDB does not allow one process to have the same file open twice, so the store must be
    // closed before RawLmdb opens it.
    store_.reset();
    heroes_.reset();
    {
        // The block ends the raw environment before the store is opened again below.
        RawLmdb raw(path_);
        // A stored hero here is the bytes 01 00, the player id and then the JSON body. The
        // explicit length keeps the zero byte. The literal is split because "b" is a hex digit and
        // would be read as part of the \x00 escape.
        raw.Put("heroes", "h2", std::string("\x01\x00", 2) + "b{\"id\":");         // cut short
        raw.Put("heroes", "h4", std::string("\x01\x00", 2) + "b{\"id\":\"h4\"}");  // no fields
        raw.Put("heroes", "h5", std::string("\x09", 1));                           // no body
        raw.Commit();
    }
    store_ = OpenStore();
    heroes_.emplace(*store_, "heroes");
    struct Case {
        const char* key;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{{"h2", "not valid JSON"},
                                           {"h4", "does not fit its type"},
                                           {"h5", "stored value is damaged"}}) {
        try {
            // The result is ignored on purpose: a damaged document must throw, not come back as
            // missing.
            store_->Read([&](const Txn& txn) { heroes_->FindByKey(txn, c.key); });
            ADD_FAILURE() << c.key << " read as if whole";
        } catch (const DocStoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("collection 'heroes' (key '" + std::string(c.key)))
                << c.key;
            EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.key;
        }
    }
    // A scan fails on a damaged document and does not skip it, while a lookup by key still reaches
    // the healthy ones.
    EXPECT_THROW(AllIds(), DocStoreError);
    store_->Read([&](const Txn& txn) { EXPECT_EQ(heroes_->FindByKey(txn, "h3")->level, 3); });
    // Neither deleting nor overwriting may depend on decoding the old body. h5 is the hardest
    // case, as its single stored byte holds no player id from which to find the index entry.
    store_->Write([&](WriteTxn& txn) {
        EXPECT_TRUE(heroes_->Delete(txn, "h2"));
        EXPECT_TRUE(heroes_->Update(txn, MakeHero("h4", "a", 4)));
        EXPECT_TRUE(heroes_->Delete(txn, "h5"));
    });
    EXPECT_EQ(AllIds(), (std::vector<std::string>{"h1", "h3", "h4"}));
    store_->Read([&](const Txn& txn) {
        // h4 was moved from player "b" to "a" by the update, so "a" has h1, h3 and h4. Nothing may
        // be left under "b", whose two heroes were h2 and h4.
        EXPECT_EQ(heroes_->FindAllByPlayerId(txn, "a").size(), 3u);
        EXPECT_TRUE(heroes_->FindAllByPlayerId(txn, "b").empty());
    });
}

// Each misuse is refused with a hint of what to do instead.
TEST_F(DocStoreCollectionTest, MisuseIsRefusedWithAHint) {
    AddFive();
    struct Case {
        const char* name;
        // Holds the misuse back until the loop runs it inside its try block.
        std::function<void()> misuse;
        const char* hint;
    };
    // The nested cases throw through the outer callback as well, so the outer transaction ends
    // too. The file opened twice is spelled with an extra "." in its path, so comparing the path
    // texts would not be enough to notice it.
    const std::vector<Case> cases = {
        {"write inside a write",
         [&] { store_->Write([&](WriteTxn&) { store_->Write([](WriteTxn&) {}); }); },
         "pass the WriteTxn down"},
        {"read inside a write",
         [&] { store_->Write([&](WriteTxn&) { store_->Read([](const Txn&) {}); }); },
         "read through the WriteTxn"},
        {"write inside a read",
         [&] { store_->Read([&](const Txn&) { store_->Write([](WriteTxn&) {}); }); },
         "finish the read first"},
        {"collection opened inside a transaction",
         [&] { store_->Read([&](const Txn&) { Collection<Setting>(*store_, "settings"); }); },
         "open collections outside"},
        {"write from inside a condition",
         [&] {
             // The condition runs while FindAll is still walking the collection, so a delete here
             // would change the data under the walk, even though it uses the right transaction.
             store_->Write([&](WriteTxn& txn) {
                 heroes_->FindAll(txn, [&](const Hero& h) { return heroes_->Delete(txn, h.id); });
             });
         },
         "collect the documents first"},
        {"bad collection name", [&] { Collection<Setting>(*store_, "__meta"); },
         "starts with a letter"},
        {"one name, two kinds of document", [&] { Collection<UnindexedHero>(*store_, "heroes"); },
         "one name holds one document type"},
        {"the same file opened twice",
         [&] { DocStore again(directory_ / "." / "store.db", options_); },
         "already open in this process"},
        {"transaction of another store",
         [&] {
             // A second store on a different file is allowed. The fault is using its transaction
             // with a collection that belongs to the first store.
             DocStore other(directory_ / "other.db", options_);
             other.Write([&](WriteTxn& txn) { heroes_->Insert(txn, MakeHero("x", "a")); });
         },
         "belongs to another store"},
    };
    for (const auto& c : cases) {
        try {
            c.misuse();
            ADD_FAILURE() << c.name << " was allowed";
        } catch (const DocStoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.hint)) << c.name;
        }
    }
    // Nothing of it was written, and the store still works.
    EXPECT_EQ(AllIds(), (std::vector<std::string>{"h1", "h2", "h3", "h4", "h5"}));
    // This write would be refused if one of the misuses had left a transaction open.
    store_->Write([&](WriteTxn& txn) { heroes_->Insert(txn, MakeHero("h6", "a")); });
}

}  // namespace
}  // namespace vantorra::engine::testing
