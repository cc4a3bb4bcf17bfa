// Preview records of items at a level.
#include "data/PreviewItem.h"

#include "data/BaseItem.h"
#include "data/ItemTier.h"

namespace vantorra::data {

PreviewItem PreviewItem::AtLevel(const BaseItem& item, int level) {
    PreviewItem preview;
    preview.dataId = item.Id();
    preview.item = &item;
    preview.exp = item.itemTier != nullptr ? item.itemTier->ExpToReachLevel(level) : 0;
    return preview;
}

}  // namespace vantorra::data
