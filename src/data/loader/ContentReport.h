// What `vantorra content check` and `content export-json` print about a loaded database.
#pragma once

#include <string>
#include <vector>

#include "data/GameDatabase.h"

namespace vantorra::data::loader {

// "12 heroes, 9 equipment, 14 stages, ..." on one line.
std::string ContentSummary(const GameDatabase& db);

// "looks: 19 models, 310 images resolved, 0 missing".
std::string LooksSummary(const GameDatabase& db);

// "sounds: 52 clips resolved, 0 missing" (sound files, each counted once).
std::string SoundsSummary(const GameDatabase& db);

// One line per definition of the lookup maps, in the database's order (items, currencies,
// staminas, formations, stages, loot boxes, packages, then the model looks and item portraits):
// kind, tab, id, tab, its JSON form.
std::vector<std::string> ExportLines(const GameDatabase& db);

}  // namespace vantorra::data::loader
