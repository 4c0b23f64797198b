// The names that layouts, looks and scripts know a window's events and components by.

#include "gui/core/window/Window.h"

namespace Gui {

// The namespace that the window handlers pass to fireEvent along with the event name. These
// constants are initialised at run time, so a static initialiser in another source file must not
// rely on them being ready.
const String Window::EventNamespace("Window");
// Appended to the window's name by setTooltipType: a window named `Panel` gets a tip named
// `Panel__auto_tooltip__`.
const String Window::TooltipNameSuffix("__auto_tooltip__");
// The tooltip suffix begins with this same text, so a search for it also matches the names of
// automatic tooltips.
const String Window::AutoWidgetNameSuffix("__auto_");

// Code that subscribes by text must use the quoted string, which often differs from the constant's
// name, as here. Changing a string breaks such subscribers without a compile error.
const String Window::EventWindowUpdated("WindowUpdate");
const String Window::EventParentSized("ParentSized");
const String Window::EventSized("Sized");
const String Window::EventMoved("Moved");
const String Window::EventRotated("Rotated");
const String Window::EventScreenAreaChange("ScreenAreaChange");
const String Window::EventTextChanged("TextChanged");
const String Window::EventFontChanged("FontChanged");
const String Window::EventTextParsingChanged("TextParsingChanged");
const String Window::EventAlphaChanged("AlphaChanged");
const String Window::EventIDChanged("IDChanged");
const String Window::EventActivated("Activated");
const String Window::EventDeactivated("Deactivated");
const String Window::EventShown("Shown");
const String Window::EventHidden("Hidden");
const String Window::EventEnabled("Enabled");
const String Window::EventDisabled("Disabled");
// The string says `ClippingChanged`, with no mention of the parent.
const String Window::EventClippedByParentChanged("ClippingChanged");
const String Window::EventDestroyedByParentChanged("DestroyedByParentChanged");
const String Window::EventInheritsAlphaChanged("InheritAlphaChanged");
const String Window::EventAlwaysOnTopChanged("AlwaysOnTopChanged");
const String Window::EventTopMostChanged("TopMostChanged");
// Fired for all children of a parent when one of them is restacked, not just for the one that
// moved.
const String Window::EventZOrderChanged("ZChanged");
const String Window::EventNonClientChanged("NonClientChanged");
const String Window::EventVerticalAlignmentChanged("VerticalAlignmentChanged");
const String Window::EventHorizontalAlignmentChanged("HorizontalAlignmentChanged");
// The capture pair drops `Input` from its strings.
const String Window::EventInputCaptureGained("CaptureGained");
const String Window::EventInputCaptureLost("CaptureLost");
const String Window::EventRenderingStarted("StartRender");
const String Window::EventRenderingEnded("EndRender");
// The strings of this pair reverse the word order of the constants.
const String Window::EventChildAdded("AddedChild");
const String Window::EventChildRemoved("RemovedChild");
const String Window::EventDestructionStarted("DestructStart");
const String Window::EventWindowRendererAttached("WindowRendererAttached");
const String Window::EventWindowRendererDetached("WindowRendererDetached");
const String Window::EventDieTimeTick("DieTimeTick");
const String Window::EventDisplaySizeChange("DisplaySizeChange");
// These four are fired first on the window that was notified, then on its ancestors until one
// marks them handled.
const String Window::EventDragDropItemEnters("DragDropItemEnters");
const String Window::EventDragDropItemLeaves("DragDropItemLeaves");
const String Window::EventDragDropItemMove("DragDropItemMove");
const String Window::EventDragDropItemDropped("DragDropItemDropped");
const String Window::EventChildDragDropItemStart("ChildDragDropItemStart");
const String Window::EventChildDragDropItemEnd("ChildDragDropItemEnd");
const String Window::EventChildDragDropItemMove("ChildDragDropItemMove");
// Singular in the string, plural in the constant; the same holds for `MouseLeave`.
const String Window::EventMouseEnters("MouseEnter");
const String Window::EventMouseLeaves("MouseLeave");
const String Window::EventMouseMove("MouseMove");
const String Window::EventMouseWheel("MouseWheel");
const String Window::EventMouseButtonDown("MouseButtonDown");
const String Window::EventMouseButtonUp("MouseButtonUp");
const String Window::EventMouseClick("MouseClick");
const String Window::EventMouseDoubleClick("MouseDoubleClick");
const String Window::EventMouseTripleClick("MouseTripleClick");
const String Window::Event3DTouch("3DTouch");
const String Window::EventLongPress("LongPress");
const String Window::EventSlide("Slide");
const String Window::EventDrag("Drag");
// The strings of the two gesture events lack the word `Gesture`. `Rotation` here is a different
// event from `Rotated` above.
const String Window::EventGestureZoom("Zoom");
const String Window::EventGestureRotation("Rotation");
// The three key events climb to the parent while unhandled, with the event's window updated at
// each step.
const String Window::EventKeyDown("KeyDown");
const String Window::EventKeyUp("KeyUp");
const String Window::EventCharacterKey("CharacterKey");

}  // namespace Gui
