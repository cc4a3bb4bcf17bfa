// The widget gallery: every widget of the toolkit in the default theme, a hero list that allows
// three picks, the message and input dialogs and a draggable window. Its texts report what the
// player did ("Canvas/Header/Status"), which the scripted gallery test reads. The dialogs are on
// a second canvas drawn on top ("Overlay/MessageDialog", "Overlay/InputDialog").
#pragma once

namespace vantorra::engine {
class World;
}

namespace vantorra::scenes {

inline constexpr const char* kGalleryScene = "gallery";

void RegisterGalleryScene(engine::World& world);
void BuildGallery(engine::World& world);

}  // namespace vantorra::scenes
