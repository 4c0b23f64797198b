#include "gui/renderers/SkinWRModule.h"

#include "gui/renderers/SkinButton.h"
#include "gui/renderers/SkinDefault.h"
#include "gui/renderers/SkinEditbox.h"
#include "gui/renderers/SkinRadar.h"
#include "gui/renderers/SkinStaticText.h"

namespace Gui {

SkinWRModule::SkinWRModule() {
    // Plain windows
    addRenderers<SkinDefault, SkinStatic, SkinStaticImage, SkinStaticText, SkinRadar>();

    // Buttons
    addRenderers<SkinButton, SkinSystemButton, SkinToggleButton, SkinSwitch>();
    addRenderers<SkinAnimationButton, SkinIrregularButton, SkinIrregularFigure>();

    // Frame windows and progress bars

    // Scrolling and tabs

    // Text entry
    addRenderers<SkinEditbox>();
}

WindowRendererModule& getWindowRendererModule() {
    static SkinWRModule module;
    return module;
}

}  // namespace Gui
