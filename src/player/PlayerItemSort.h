// Orders of owned-item lists for the item screens: items in use first, then free ones, each group
// by a key, largest first.
#pragma once

#include <memory>
#include <vector>

namespace vantorra::player {

class PlayerItem;

class PlayerItemSort {
public:
    using List = std::vector<std::shared_ptr<PlayerItem>>;

    // Each sorts the list in place. Absent entries go first; then the records in a formation
    // slot or worn by a character; then the free ones (those CanSell answers true for). Within a
    // group the key decides, largest first; equal keys keep their order.
    static void SortLevel(List& items);
    static void SortSellPrice(List& items);
    static void SortRewardExp(List& items);
    // By one field of Attributes(). A record without attributes (neither a character nor
    // equipment) counts as lower than every other in its group.
    static void SortHp(List& items);
    static void SortPAtk(List& items);
    static void SortPDef(List& items);
    static void SortMAtk(List& items);
    static void SortMDef(List& items);
    static void SortSpd(List& items);
    static void SortEva(List& items);
    static void SortAcc(List& items);
};

}  // namespace vantorra::player
