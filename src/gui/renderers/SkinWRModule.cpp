#include "gui/renderers/SkinWRModule.h"

#include "gui/renderers/SkinDefault.h"
#include "gui/renderers/SkinRadar.h"
#include "gui/renderers/SkinStaticText.h"

namespace Gui {

SkinWRModule::SkinWRModule() {
    // Plain windows
    addRenderers<SkinDefault, SkinStatic, SkinStaticImage, SkinStaticText, SkinRadar>();
}

WindowRendererModule& getWindowRendererModule() {
    static SkinWRModule module;
    return module;
}

}  // namespace Gui
