/*
 * Gives the WindowFactoryManager a factory for the widget classes, from plain buttons to trees and
 * menus. AddWidgetFactories holds the one list of classes and passes it as template arguments to
 * AddFactories, which turns it into one addFactory call a class. The list is fixed at compile
 * time, and no state is held here. Bases such as PictureButton, which has a pure virtual method,
 * cannot be instantiated and so have no place in the list.
 */
#include "gui/widgets/WidgetFactories.h"

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/widgets/buttons/AnimationButton.h"
#include "gui/widgets/buttons/Checkbox.h"
#include "gui/widgets/buttons/GroupButton.h"
#include "gui/widgets/buttons/IrregularButton.h"
#include "gui/widgets/buttons/PushButton.h"
#include "gui/widgets/buttons/Switch.h"
#include "gui/widgets/containers/DragContainer.h"
#include "gui/widgets/containers/FrameWindow.h"
#include "gui/widgets/containers/GroupBox.h"
#include "gui/widgets/containers/Titlebar.h"
#include "gui/widgets/game/SkillBox.h"
#include "gui/widgets/indicators/CompnentTip.h"
#include "gui/widgets/indicators/ProgressBar.h"
#include "gui/widgets/indicators/Tooltip.h"
#include "gui/widgets/lists/Combobox.h"
#include "gui/widgets/lists/ListHeader.h"
#include "gui/widgets/lists/MultiColumnList.h"
#include "gui/widgets/menus/ItemListbox.h"
#include "gui/widgets/menus/Menus.h"
#include "gui/widgets/newrichedit/NewRichEditbox.h"
#include "gui/widgets/richedit/HintEditbox.h"
#include "gui/widgets/richedit/MessageTip.h"
#include "gui/widgets/richedit/RichEditbox.h"
#include "gui/widgets/scrolling/ScrollablePane.h"
#include "gui/widgets/scrolling/ScrolledContainer.h"
#include "gui/widgets/tabs/TabButton.h"
#include "gui/widgets/tabs/TabControl.h"
#include "gui/widgets/text/AnimateText.h"
#include "gui/widgets/text/AutoScrollStaticText.h"
#include "gui/widgets/text/Editbox.h"
#include "gui/widgets/text/LinkText.h"
#include "gui/widgets/text/MultiLineEditbox.h"
#include "gui/widgets/trees/GroupBtnTree.h"
#include "gui/widgets/trees/Panelbox.h"
#include "gui/widgets/trees/SpecialTree.h"
#include "gui/widgets/trees/Tree.h"
#include "gui/widgets/values/Slider.h"
#include "gui/widgets/values/Spinner.h"
#include "gui/widgets/values/Thumb.h"

namespace Gui {
namespace {

// The fold over the comma operator runs the calls from left to right, so AddFactories<Slider,
// Spinner>() registers Slider first and Spinner second. An empty list is valid and does nothing.
template <typename... Widgets>
void AddFactories() {
    (WindowFactoryManager::addFactory<Widgets>(), ...);
}

}  // namespace

// A new widget needs its header included above and its class named in the list. Some headers bring
// in more than one listed class: IrregularFigure comes with IrregularButton.h, and RadioButton is
// reached through GroupButton.h. Removing an include can therefore break a line that seems
// unrelated to it.
void AddWidgetFactories() {
    // One class a line. The GUI sheet is not among them: the System registers it itself.
    // clang-format off
    AddFactories<
        PushButton,
        Checkbox,
        RadioButton,
        GroupButton,
        Switch,
        AnimationButton,
        IrregularButton,
        IrregularFigure,
        FrameWindow,
        Titlebar,
        GroupBox,
        DragContainer,
        ProgressBar,
        ProgressBarTwoValue,
        ProgressBarTriValue,
        Tooltip,
        Editbox,
        Scrollbar,
        ScrollablePane,
        ScrolledContainer,
        ClippedContainer,
        Thumb,
        Slider,
        Spinner,
        TabButton,
        TabControl,
        MultiLineEditbox,
        NewRichEditbox,
        RichEditbox,
        HintEditbox,
        MessageTip,
        Listbox,
        ListHeaderSegment,
        ListHeader,
        MultiColumnList,
        ComboDropList,
        Combobox,
        AnimateText,
        LinkText,
        AutoScrollStaticText,
        CompnentTip,
        SkillBox,
        GameBox,
        SkillCell,
        ItemCell,
        Tree,
        SpecialTree,
        ItemEntry,
        MenuItem,
        Menubar,
        PopupMenu,
        GroupBtnTree,
        Panelbox,
        ItemListbox
    >();
    // clang-format on
}

}  // namespace Gui
