// The store's file: creation, reopening, surviving a crash, refusing foreign and damaged files,
// growing a full map, and aborting a write that fails.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DocStoreTestSupport.h"

namespace vantorra::engine::testing {
namespace {

using ::testing::HasSubstr;

// Exercises the store against a real file. The tests open a DocStore at path_ with options_,
// change it through Write, and look at the outcome through Read, often after closing and opening
// again so that the answer comes from the file. MakeStore stages a closed store for the tests that
// need one to damage or reopen. A store is closed before the same path is opened again, and a
// Collection is used no longer than the store it was made on.
class DocStoreFileTest : public DocStoreFixture {
protected:
    // A store of ours with some heroes in it, closed again.
    void MakeStore(int heroes) {
        DocStore store(path_, options_);
        Collection<Hero> collection(store, "heroes");
        // All inserts share one transaction. The function keeps no state of its own, so a rerun
        // after the map grows gives the same heroes: for 3, hero-0 to hero-2 with levels 0 to 2.
        store.Write([&](WriteTxn& txn) {
            for (int i = 0; i < heroes; ++i) {
                collection.Insert(txn, MakeHero("hero-" + std::to_string(i), "p", i));
            }
        });
    }
    std::size_t HeroCount() {
        DocStore store(path_, options_);
        Collection<Hero> heroes(store, "heroes");
        return store.Read([&](const Txn& txn) { return heroes.Count(txn); });
    }
};

unsigned ModeOf(const std::filesystem::path& path) {
    // Zeroed first, because a failed EXPECT does not return: if stat fails, the mode comes back as
    // 0 instead of as an indeterminate value.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // Drops the file-type bits and keeps the permissions: a regular file's 0100600 becomes 0600.
    return info.st_mode & 0777;
}

TEST_F(DocStoreFileTest, CreatesTheFileOwnerOnlyWithItsDirectories) {
    // Two nested directories the test does not make itself, so opening the store has to create
    // both on the way to the file.
    path_ = directory_ / "saves" / "slot" / "store.db";
    { DocStore store(path_, options_); }
    EXPECT_TRUE(std::filesystem::is_regular_file(path_));
    EXPECT_EQ(ModeOf(path_), 0600u);
    EXPECT_EQ(ModeOf(directory_ / "saves"), 0700u);
    EXPECT_EQ(ModeOf(directory_ / "saves" / "slot"), 0700u);
}

TEST_F(DocStoreFileTest, ReopeningKeepsEveryCollection) {
    {
        DocStore store(path_, options_);
        Collection<Hero> heroes(store, "heroes");
        Collection<Setting> settings(store, "settings");
        store.Write([&](WriteTxn& txn) {
            heroes.Insert(txn, MakeHero("h1", "a", 5));
            settings.Insert(txn, {"music", "off"});
        });
    }
    DocStore store(path_, options_);
    Collection<Hero> heroes(store, "heroes");
    Collection<Setting> settings(store, "settings");
    store.Read([&](const Txn& txn) {
        EXPECT_EQ(heroes.FindByKey(txn, "h1"), MakeHero("h1", "a", 5));
        // This lookup goes through the player index, so it shows that the index entries came back
        // along with the documents.
        EXPECT_EQ(heroes.FindAllByPlayerId(txn, "a").size(), 1u);
        EXPECT_EQ(settings.FindByKey(txn, "music")->value, "off");
    });
}

// A durable commit is on the file when Write returns: a process that dies right after, without
// closing anything, loses none of it.
TEST_F(DocStoreFileTest, ACommittedWriteSurvivesTheProcessDying) {
    // The block runs in a child process, so this process has not opened the store yet. std::_Exit
    // skips destructors and exit handlers, which leaves the store unclosed, and status 7 proves
    // that the block got to its last line.
    EXPECT_EXIT(
        {
            DocStore store(path_);  // durable, as the game opens it
            Collection<Hero> heroes(store, "heroes");
            store.Write([&](WriteTxn& txn) { heroes.Insert(txn, MakeHero("h1", "a", 3)); });
            try {
                // The fault leaves Write as an exception, so h2 must not be found later. It is
                // caught here because the child still has to reach its exit call.
                store.Write([&](WriteTxn& txn) {
                    heroes.Insert(txn, MakeHero("h2", "a", 4));
                    throw std::runtime_error("fault");
                });
            } catch (const std::runtime_error&) {
            }
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7), "");
    DocStore store(path_, options_);
    Collection<Hero> heroes(store, "heroes");
    store.Read([&](const Txn& txn) {
        EXPECT_EQ(heroes.FindByKey(txn, "h1"), MakeHero("h1", "a", 3));
        EXPECT_FALSE(heroes.FindByKey(txn, "h2"));
    });
}

// Anything at the path that is not a whole store of ours is refused, with the path and the reason
// in the message, and left exactly as it was.
TEST_F(DocStoreFileTest, RefusesForeignAndDamagedFilesAndLeavesThemAlone) {
    // One bad path: make puts the thing there, reason is the part of the message that tells this
    // case from the others, and name labels a failed check.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // Cuts down a real store of 2000 heroes. The lock file goes too, so that the check after the
    // refused opening can tell whether that opening made a new one.
    const auto truncate = [&](std::size_t bytes) {
        MakeStore(2000);
        std::filesystem::remove(path_.string() + "-lock");
        std::filesystem::resize_file(path_, bytes);
    };
    // Writes the format record past DocStore, so a test can stage records that a current store
    // would not accept.
    const auto ours = [&](const std::string& record) {
        RawLmdb raw(path_);
        raw.Put("__meta", "format", record);
        raw.Commit();
    };
    // The makers run later, one by one in the loop, not while the table is built. They share
    // path_, so two of them could not be staged at once.
    const std::vector<Case> cases = {
        {"empty file", [&] { WriteBytes(path_, ""); }, "the file is empty"},
        {"text file", [&] { WriteBytes(path_, "player,level\nastra,3\n"); }, "not an LMDB file"},
        {"random bytes", [&] { WriteBytes(path_, std::string(20000, '\x5a')); },
         "not an LMDB file"},
        {"cut inside its header", [&] { truncate(100); }, "not an LMDB file"},
        {"cut after its header", [&] { truncate(3 * 4096); }, "the file is truncated"},
        {"another program's LMDB file",
         [&] {
             // A valid LMDB file whose one entry is not a format record: it has to be refused for
             // its content, as its header is in order.
             RawLmdb raw(path_);
             raw.Put(nullptr, "config", "{}");
             raw.Commit();
         },
         "not a document store of ours"},
        {"another format", [&] { ours(R"({"format":"inventory","version":1})"); },
         "another format (\"inventory\")"},
        {"a later version of ours", [&] { ours(R"({"format":"vantorra-docstore","version":2})"); },
         "format version 2"},
        {"a damaged format record", [&] { ours("{\"format\":"); }, "format record is damaged"},
        {"a directory", [&] { std::filesystem::create_directory(path_); },
         "something other than a file"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left. A stale lock file would blur the check on whether
        // the refused opening created one.
        std::filesystem::remove_all(path_);
        std::filesystem::remove(path_.string() + "-lock");
        c.make();
        // A directory has no bytes to compare, so for that case the content check is skipped and
        // the message and lock file checks remain.
        const bool isFile = std::filesystem::is_regular_file(path_);
        const std::string before = isFile ? ReadBytes(path_) : "";
        // Noted after make, since staging may leave a lock file of its own. Opening must neither
        // add one nor take one away.
        const bool lockBefore = std::filesystem::exists(path_.string() + "-lock");
        try {
            DocStore store(path_, options_);
            ADD_FAILURE() << c.name << " was opened";
        } catch (const DocStoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path_.string())) << c.name;
            EXPECT_THAT(error.what(), HasSubstr("cannot open the store")) << c.name;
            EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.name;
        }
        if (isFile) {
            EXPECT_EQ(ReadBytes(path_), before) << c.name << " was changed";
        }
        EXPECT_EQ(std::filesystem::exists(path_.string() + "-lock"), lockBefore) << c.name;
    }
}

// A map too small for the data grows, and the write that filled it is rerun from the start, so
// it lands exactly once.
TEST_F(DocStoreFileTest, AFullMapGrowsAndTheWriteRunsAgainFromTheStart) {
    // 64 KiB is far too little for 3000 heroes, so the first write has to outgrow the map.
    options_.initialMapSize = 64 * 1024;
    auto store = OpenStore();
    Collection<Hero> heroes(*store, "heroes");
    const std::size_t initial = store->MapSize();
    // Lives outside the transaction, so an aborted attempt does not undo it. That is how the
    // reruns become visible.
    int runs = 0;
    const auto inserted = store->Write([&](WriteTxn& txn) {
        ++runs;
        for (int i = 0; i < 3000; ++i)
            heroes.Insert(txn, MakeHero("big-" + std::to_string(i), "a"));
        // The count sees the transaction's own inserts. It is 3000 because a rerun starts from
        // nothing; if an earlier attempt's inserts had stayed, big-0 would be refused as a
        // duplicate.
        return heroes.Count(txn);
    });
    EXPECT_GT(runs, 1);
    EXPECT_EQ(inserted, 3000u);
    EXPECT_GT(store->MapSize(), initial);
    const auto lines = log_.Sink().Texts(LogLevel::Info);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("map grown to") != std::string::npos;
    }));

    // A function that swallows the map-full fault is still rerun, not committed half done.
    runs = 0;
    store->Write([&](WriteTxn& txn) {
        ++runs;
        // With the fault caught here the function returns normally, so a normal return alone must
        // not be enough for Write to commit.
        try {
            for (int i = 0; i < 6000; ++i)
                heroes.Insert(txn, MakeHero("more-" + std::to_string(i), "c"));
        } catch (const DocStoreError&) {
        }
    });
    EXPECT_GT(runs, 1);
    store->Read(
        [&](const Txn& txn) { EXPECT_EQ(heroes.FindAllByPlayerId(txn, "c").size(), 6000u); });

    // Many small writes grow it too, one rerun at a time.
    for (int i = 0; i < 3000; ++i) {
        // Each hero is a commit of its own, so a full map makes just that one insert run again and
        // leaves the earlier ones alone.
        store->Write([&](WriteTxn& txn) {
            heroes.Insert(txn, MakeHero("small-" + std::to_string(i), "b"));
        });
    }
    const std::size_t grown = store->MapSize();
    store.reset();

    // The file keeps its grown size: reopening with the tiny setting still fits the data.
    store = OpenStore();
    // The first collection was made on the store that is now closed, so the reopened one needs its
    // own.
    Collection<Hero> again(*store, "heroes");
    EXPECT_GE(store->MapSize(), grown);
    store->Read([&](const Txn& txn) {
        // 3000 "big", 6000 "more" and 3000 "small" heroes make 12000, so no rerun lost or doubled
        // a document.
        EXPECT_EQ(again.Count(txn), 12000u);
        EXPECT_EQ(again.FindAllByPlayerId(txn, "b").size(), 3000u);
    });
}

TEST_F(DocStoreFileTest, AMapAtItsLimitFailsTheWriteAndKeepsWhatWasThere) {
    options_.initialMapSize = 64 * 1024;
    // Leaves room to grow from 64 to 128 KiB and no further, so 5000 heroes must end in an error,
    // not in endless reruns.
    options_.maxMapSize = 128 * 1024;
    auto store = OpenStore();
    Collection<Hero> heroes(*store, "heroes");
    // Committed in a write of its own, so the failure of the next one must not touch it.
    store->Write([&](WriteTxn& txn) { heroes.Insert(txn, MakeHero("kept", "a")); });
    try {
        store->Write([&](WriteTxn& txn) {
            for (int i = 0; i < 5000; ++i) heroes.Insert(txn, MakeHero(std::to_string(i), "a"));
        });
        ADD_FAILURE() << "the map grew past its limit";
    } catch (const DocStoreError& error) {
        // The message has to name the option that stopped the growth, so the reader knows which
        // setting to raise.
        EXPECT_THAT(error.what(), HasSubstr("maxMapSize"));
    }
    store->Read([&](const Txn& txn) {
        EXPECT_EQ(heroes.Count(txn), 1u);
        EXPECT_TRUE(heroes.FindByKey(txn, "kept"));
    });
}

TEST_F(DocStoreFileTest, AFaultInsideAWriteLeavesNothingWritten) {
    MakeStore(3);
    auto store = OpenStore();
    Collection<Hero> heroes(*store, "heroes");
    Collection<Setting> settings(*store, "settings");
    EXPECT_THROW(store->Write([&](WriteTxn& txn) {
        heroes.Insert(txn, MakeHero("new", "p"));
        // Moves hero-0 from player p to q, so the abort has to restore its index entry as well as
        // the document.
        heroes.Update(txn, MakeHero("hero-0", "q", 40));
        heroes.Delete(txn, "hero-1");
        settings.Insert(txn, {"music", "on"});
        throw std::runtime_error("store fault half way through an operation");
    }),
                 std::runtime_error);
    // A refused key caught inside the write leaves it usable; the duplicate that follows then
    // takes the earlier insert down with it.
    EXPECT_THROW(store->Write([&](WriteTxn& txn) {
        heroes.Insert(txn, MakeHero("new", "p"));
        try {
            // One byte over the longest key the store takes.
            heroes.Insert(txn, MakeHero(std::string(store->MaxKeySize() + 1, 'k'), "p"));
        } catch (const DocStoreError&) {
        }
        heroes.Insert(txn, MakeHero("hero-2", "p"));  // a duplicate: the write fails after all
    }),
                 DuplicateKeyError);
    store.reset();

    // Reopened so that the checks see what is on the file, not what the failed writes may have
    // left in memory.
    store = OpenStore();
    Collection<Hero> reopened(*store, "heroes");
    Collection<Setting> reopenedSettings(*store, "settings");
    store->Read([&](const Txn& txn) {
        EXPECT_EQ(reopened.Count(txn), 3u);
        EXPECT_FALSE(reopened.FindByKey(txn, "new"));
        EXPECT_EQ(reopened.FindByKey(txn, "hero-0"), MakeHero("hero-0", "p", 0));
        EXPECT_TRUE(reopened.FindByKey(txn, "hero-1"));
        // All three heroes are back under p and none under q: the index was rolled back together
        // with the documents.
        EXPECT_EQ(reopened.FindAllByPlayerId(txn, "p").size(), 3u);
        EXPECT_TRUE(reopened.FindAllByPlayerId(txn, "q").empty());
        EXPECT_EQ(reopenedSettings.Count(txn), 0u);
    });
}

}  // namespace
}  // namespace vantorra::engine::testing
