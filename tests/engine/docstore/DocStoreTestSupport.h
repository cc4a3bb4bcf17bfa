// Shared by the document-store tests: a small document type, a fresh directory per test, and raw
// LMDB access for building the foreign and damaged files a store must refuse.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lmdb.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/docstore/Collection.h"
#include "engine/docstore/DocStore.h"

namespace vantorra::engine::testing {

// A player's hero. Its FromJson reads a JSON value or the fields of a stored body alike; decodes
// are counted, so a test can tell which documents a find has read.
struct Hero {
    std::string id;
    std::string playerId;
    std::string dataId;
    int level = 1;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const {
        return {{"id", id}, {"playerId", playerId}, {"dataId", dataId}, {"level", level}};
    }
    template <class Json>
    static Hero FromJson(const Json& json) {
        ++decodes;
        return {Field<std::string>(json, "id"), Field<std::string>(json, "playerId"),
                Field<std::string>(json, "dataId"), Field<int>(json, "level")};
    }
    bool operator==(const Hero&) const = default;

    static inline int decodes = 0;
};

// The same JSON without a player id, as a build that did not index heroes would have stored it.
struct UnindexedHero {
    Hero hero;
    const std::string& Id() const { return hero.id; }
    nlohmann::json ToJson() const { return hero.ToJson(); }
    static UnindexedHero FromJson(const nlohmann::json& json) { return {Hero::FromJson(json)}; }
};

// A document that belongs to nobody: no index, and read through a JSON value only.
struct Setting {
    std::string id;
    std::string value;
    const std::string& Id() const { return id; }
    nlohmann::json ToJson() const { return {{"id", id}, {"value", value}}; }
    static Setting FromJson(const nlohmann::json& json) {
        return {json.at("id").get<std::string>(), json.at("value").get<std::string>()};
    }
    bool operator==(const Setting&) const = default;
};

inline void PrintTo(const Hero& hero, std::ostream* out) {
    *out << hero.ToJson().dump();
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An LMDB environment opened straight through LMDB, with one write transaction, for tests that
// need a file the store itself would never write.
class RawLmdb {
public:
    explicit RawLmdb(const std::filesystem::path& path) {
        Check(mdb_env_create(&env_));
        Check(mdb_env_set_maxdbs(env_, 16));
        Check(mdb_env_open(env_, path.c_str(), MDB_NOSUBDIR, 0600));
        Check(mdb_txn_begin(env_, nullptr, 0, &txn_));
    }
    ~RawLmdb() {
        if (txn_) mdb_txn_abort(txn_);
        mdb_env_close(env_);
    }
    // Puts a raw value into a named database (nullptr: the main database).
    void Put(const char* database, std::string_view key, std::string_view value) {
        MDB_dbi dbi = 0;
        Check(mdb_dbi_open(txn_, database, database ? MDB_CREATE : 0, &dbi));
        MDB_val k{key.size(), const_cast<char*>(key.data())};
        MDB_val v{value.size(), const_cast<char*>(value.data())};
        Check(mdb_put(txn_, dbi, &k, &v, 0));
    }
    void Commit() {
        Check(mdb_txn_commit(txn_));
        txn_ = nullptr;
    }

private:
    static void Check(int code) { ASSERT_EQ(code, 0) << mdb_strerror(code); }
    MDB_env* env_ = nullptr;
    MDB_txn* txn_ = nullptr;
};

// A fresh directory per test, and options that skip the fsync (durability has its own test).
class DocStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-docstore-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                      "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        path_ = directory_ / "store.db";
        options_.durable = false;
        Hero::decodes = 0;
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::unique_ptr<DocStore> OpenStore() { return std::make_unique<DocStore>(path_, options_); }

    static Hero MakeHero(std::string id, std::string playerId, int level = 1) {
        return {std::move(id), std::move(playerId), "knight", level};
    }

    std::filesystem::path directory_;
    std::filesystem::path path_;
    DocStoreOptions options_;
    ScopedLogCapture log_;
};

}  // namespace vantorra::engine::testing
