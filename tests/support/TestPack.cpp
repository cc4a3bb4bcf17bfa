// Reading the test pack.
#include "support/TestPack.h"

#include <cstdio>
#include <cstdlib>

#include "data/BaseItem.h"
#include "data/BaseStage.h"
#include "data/loader/ContentLoader.h"

namespace vantorra::support {

// Loads the test content pack and hands out its definitions for changing. Any failure goes through
// BrokenPack, which prints the reason and ends the program, so callers get a usable pointer and
// need no null check.
void BrokenPack(const std::string& what) {
    std::fprintf(stderr, "test pack %s: %s\n", TestPackDirectory().string().c_str(), what.c_str());
    std::exit(1);
}

std::filesystem::path TestPackDirectory() {
    return VANTORRA_TEST_PACK_DIR;
}

std::unique_ptr<data::GameDatabase> LoadTestPack() {
    data::loader::ContentLoadResult loaded = data::loader::LoadContentPack(TestPackDirectory());
    if (!loaded.Ok()) {
        // All the load errors are printed first, because BrokenPack doesn't return.
        for (const auto& message : loaded.errors)
            std::fprintf(stderr, "%s\n", message.ToString().c_str());
        BrokenPack("did not load");
    }
    // A member isn't moved implicitly on return, and a unique_ptr can't be copied.
    return std::move(loaded.database);
}

data::BaseItem* EditItem(data::GameDatabase& database, const std::string& id) {
    // Find answers a pointer to the stored pointer: null for an unknown id, while the entry itself
    // may also be null, so both are checked.
    const data::BaseItem* const* found = database.Items().Find(id);
    if (found == nullptr || *found == nullptr) BrokenPack("no item " + id);
    return const_cast<data::BaseItem*>(*found);
}

data::BaseStage* EditStage(data::GameDatabase& database, const std::string& id) {
    const data::BaseStage* const* found = database.Stages().Find(id);
    if (found == nullptr || *found == nullptr) BrokenPack("no stage " + id);
    // The cast changes the definition in place, so whatever reads this database afterwards sees
    // the edit.
    return const_cast<data::BaseStage*>(*found);
}

}  // namespace vantorra::support
