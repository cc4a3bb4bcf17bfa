// DocumentStoreGameService: the game service over the embedded document store. The same rules as
// the SQL service apart from three: start currencies without the factor of five, every definition
// can be granted, and a win's character experience is shared over the slots that hold a hero.
#pragma once

#include <filesystem>
#include <string>

#include "service/docstore/DocPlayerStore.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::service {

class DocumentStoreGameService : public RulesGameService {
public:
    static constexpr const char* kDefaultDbPath = "./QelmarDb.db";

    explicit DocumentStoreGameService(const std::string& dbPath = kDefaultDbPath,
                                      engine::DocStoreOptions options = {});

    DocPlayerStore& DocStore() { return store_; }

    PlayerStore& Store() override { return store_; }

private:
    DocPlayerStore store_;
};

}  // namespace vantorra::service
