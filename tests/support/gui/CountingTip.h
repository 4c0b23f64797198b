#pragma once

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/core/system/System.h"
#include "gui/core/window/WindowManager.h"
#include "gui/widgets/indicators/Tooltip.h"

namespace Gui {

/// A tooltip that counts how often it is given a target.
class CountingTip : public Tooltip {
public:
    static constexpr const char* WidgetTypeName = "Test/CountingTip";
    using Tooltip::Tooltip;

    /// A new one, made the System's default tooltip.
    static CountingTip& MakeDefault() {
        WindowFactoryManager::addFactory<CountingTip>();
        auto* tip = static_cast<CountingTip*>(WindowManager::getSingleton().createWindow(WidgetTypeName, "Tip"));
        System::getSingleton().setDefaultTooltip(tip);
        return *tip;
    }

    void setTargetWindow(Window* window) override {
        ++targetings;
        Tooltip::setTargetWindow(window);
    }

    int targetings = 0;
};

}  // namespace Gui
