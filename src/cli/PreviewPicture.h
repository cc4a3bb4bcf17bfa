// The picture of `vantorra preview --item ... --screenshot`: the item's card as the inventories
// show it, its details (the preview's text) and its battle figure, side by side at 1280x720.
#pragma once

#include <memory>
#include <string>

namespace vantorra::data {
class GameDatabase;
}
namespace vantorra::player {
class PlayerItem;
}

namespace vantorra::cli {

// "" when the PNG was written, else why not.
std::string DrawItemPreview(const data::GameDatabase& database,
                            const std::shared_ptr<player::PlayerItem>& item,
                            const std::string& details, const std::string& path);

}  // namespace vantorra::cli
