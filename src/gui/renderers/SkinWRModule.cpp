/*
 * Collects the renderer classes in one module and hands that module out through a single function.
 * The constructor names the classes in groups, and the function builds the module once and returns
 * the same object from then on. A new renderer has to be included above and named in one of the
 * groups to be part of it.
 */
#include "gui/renderers/SkinWRModule.h"

#include "gui/renderers/SkinButton.h"
#include "gui/renderers/SkinDefault.h"
#include "gui/renderers/SkinEditbox.h"
#include "gui/renderers/SkinFrameWindow.h"
#include "gui/renderers/SkinGameBoxes.h"
#include "gui/renderers/SkinIndicators.h"
#include "gui/renderers/SkinLists.h"
#include "gui/renderers/SkinMenus.h"
#include "gui/renderers/SkinMultiLineEditbox.h"
#include "gui/renderers/SkinNewRichEditbox.h"
#include "gui/renderers/SkinProgressBar.h"
#include "gui/renderers/SkinRadar.h"
#include "gui/renderers/SkinRichEditbox.h"
#include "gui/renderers/SkinScrolling.h"
#include "gui/renderers/SkinSlider.h"
#include "gui/renderers/SkinStaticText.h"
#include "gui/renderers/SkinTabs.h"
#include "gui/renderers/SkinTexts.h"
#include "gui/renderers/SkinTooltip.h"
#include "gui/renderers/SkinTrees.h"

namespace Gui {

// A class and its type string can differ in spelling: SkinCompnenttip carries "Skin/CompnentTip".
SkinWRModule::SkinWRModule() {
    // Plain windows
    addRenderers<SkinDefault, SkinStatic, SkinStaticImage, SkinStaticText, SkinRadar>();

    // Buttons
    addRenderers<SkinButton, SkinSystemButton, SkinToggleButton, SkinSwitch>();
    addRenderers<SkinAnimationButton, SkinIrregularButton, SkinIrregularFigure>();

    // Frame windows and progress bars
    addRenderers<SkinFrameWindow, SkinTitlebar, SkinTooltip>();
    addRenderers<SkinProgressBar, SkinProgressBarTwoValue, SkinProgressBarTriValue>();

    // Scrolling and tabs
    addRenderers<SkinScrollbar, SkinScrollablePane, SkinPagePoint, SkinTableScrollBar>();
    addRenderers<SkinSlider, SkinTabButton, SkinTabControl>();

    // Text entry
    addRenderers<SkinEditbox, SkinMultiLineEditbox>();
    addRenderers<SkinNewRichEditbox>();
    addRenderers<SkinRichEditbox, SkinHintEditbox>();

    // Lists
    addRenderers<SkinListbox, SkinMultiColumnList, SkinListHeader, SkinListHeaderSegment>();

    // Game widgets
    addRenderers<SkinAnimateText, SkinAutoScrollStaticText, SkinLinkText, SkinCompnenttip>();
    addRenderers<SkinSkillBox, SkinGameBox, SkinItemCell, SkinSkillCell>();

    // Trees and menus
    addRenderers<SkinTree, SkinSpecialTree, SkinGroupBtnTree>();
    addRenderers<SkinItemEntry, SkinMenuItem, SkinMenubar, SkinPopupMenu, SkinItemListbox>();
}

}  // namespace Gui

// Gets its C linkage from the declaration in the header, so the include is needed for the exported
// name to stay unmangled.
Gui::WindowRendererModule* getWindowRendererModule() {
    // Built on the first call, with other threads waiting until it is done. An object at namespace
    // scope could be built before the TypeName strings of other source files.
    static Gui::SkinWRModule module;
    // The static keeps ownership; callers must not delete it.
    return &module;
}
