#pragma once

#include "gui/core/modules/WindowRendererModule.h"

namespace Gui {

/// Every "Skin/..." window renderer type. Schemes register them from here.
class SkinWRModule : public WindowRendererModule {
public:
    SkinWRModule();
};

}  // namespace Gui

/// The one module, made on first use. Exported from the library.
extern "C" [[gnu::visibility("default")]] Gui::WindowRendererModule* getWindowRendererModule();
