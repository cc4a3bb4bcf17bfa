// An item as the stage screens preview it (a foe at a level, a possible drop): the stored fields of
// an owned item record, which the player layer turns into a PlayerItem.
#pragma once

#include <string>

namespace vantorra::data {

class BaseItem;

struct PreviewItem {
    std::string id;
    std::string dataId;
    int amount = 1;
    // Total experience; for a foe, exactly what its level needs, so the level rule gives that
    // level with nothing collected (capped at the tier's maximum level, surplus collected).
    int exp = 0;
    const BaseItem* item = nullptr;

    // A record of `item` standing at `level` (exp 0 at level 1 or below, or without a tier).
    static PreviewItem AtLevel(const BaseItem& item, int level);
};

}  // namespace vantorra::data
