#pragma once

#include "gui/core/modules/WindowRendererModule.h"

namespace Gui {

/// Every "Skin/..." window renderer type. Schemes register them from here.
class SkinWRModule : public WindowRendererModule {
public:
    SkinWRModule();
};

/// The one module, made on first use.
WindowRendererModule& getWindowRendererModule();

}  // namespace Gui
