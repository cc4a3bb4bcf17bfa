// The gallery's selectable list: made-up hero records, a row view bound to one, and the list that
// lets the player pick up to three.
#pragma once

#include <memory>
#include <string>

#include "engine/Prefab.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "ui/UIDataItemList.h"

namespace vantorra::scenes {

struct GalleryHero {
    std::string id;
    std::string name;
    std::string role;
    std::string glyph;
    engine::Color color;
};
using GalleryHeroPtr = std::shared_ptr<const GalleryHero>;

class GalleryHeroView : public ui::UIDataItem<GalleryHeroPtr> {
public:
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textRole;
    engine::Ref<engine::Image> imageIcon;

    void UpdateData() override;
    void Clear() override;
    bool IsEmpty() const override { return !data || data->id.empty(); }
};

class GalleryHeroList : public ui::UIDataItemList<GalleryHeroView, GalleryHeroPtr> {};

// One row: a rounded card with an icon, the name and the role; a ring shows while selected.
engine::Prefab GalleryHeroRow();

}  // namespace vantorra::scenes
