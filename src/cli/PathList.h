// `vantorra play --list-paths`: the object paths a script can reach, one a line after the scene
// they belong to ("ManageScene<TAB>Canvas/Nav/Shop"), for the login, manage and battle scenes and
// the overlay above them. It plays a new guest's way from the login to the first stage's battle
// headless, on a scratch data directory it removes afterwards. List entries are named by record
// ids, so their names differ from run to run (reach them with click-nth or click-item).
#pragma once

#include <iosfwd>

#include "scenes/app/GameScenes.h"

namespace vantorra::cli {

// Exit code: 0 when every scene was reached, 1 otherwise (what was reached is still printed).
int ListPaths(scenes::GameOptions game, std::ostream& out, std::ostream& errors);

}  // namespace vantorra::cli
