// BaseUIExtension: takes over how a panel shows, hides and answers whether it is visible (for
// example through an animation, see UIAnimatorExtension). The panel finds it on its own object.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace vantorra::ui {

class UIBase;

class BaseUIExtension : public engine::Component {
public:
    // The panel served; filled in by that panel.
    engine::Ref<UIBase> ui;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
};

}  // namespace vantorra::ui
