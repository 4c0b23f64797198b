/*
 * Joins an edit box, a button and a drop-down list into one combo box. A press on the button, or
 * on a read-only edit box, selects the item matching the text, shows the list and lets it capture
 * the input. The open list selects what lies under the pointer; a release accepts it, and
 * itemAccepted copies its text to the edit box and closes the list. Losing the capture also closes
 * the list and brings back the last accepted item. Event handlers may destroy the combo box
 * midway, hence the repeated isDestructionStarted tests.
 */
#include "gui/widgets/lists/Combobox.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/input/MouseCursor.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/buttons/PushButton.h"
#include "gui/widgets/lists/ListParts.h"
#include "gui/widgets/lists/ListboxItem.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "gui/widgets/text/Editbox.h"

namespace Gui {

// ---- ComboDropList ----

const String ComboDropList::WidgetTypeName("Gui/ComboDropList");
const String ComboDropList::EventNamespace("ComboDropList");
// Only the list's half of a choice: Combobox::itemAccepted answers it, and fires the combo box's
// event of the same name when the text is in place.
const String ComboDropList::EventListSelectionAccepted("ListSelectionAccepted");

ComboDropList::ComboDropList(const String& type, const String& name) : Listbox(type, name) {
    hide();
    setDistributesCapturedInputs(true);
}

void ComboDropList::initialiseComponents() {
    Listbox::initialiseComponents();
    // The list hides as soon as it loses the capture, see onCaptureLost. The scrollbars therefore
    // have to hand back the capture that they take for a drag.
    getVertScrollbar()->setRestoreCapture(true);
    getHorzScrollbar()->setRestoreCapture(true);
}

bool ComboDropList::testClassName_impl(const String& className) const {
    return className == "ComboDropList" || Listbox::testClassName_impl(className);
}

// False over a child such as a scrollbar, so that moving there does not change the selection.
bool ComboDropList::isOverOwnArea(const Vector2& position) const {
    return isHit(position) && !getChildAtPosition(position);
}

// Selects by hovering, but only once the list is armed. Auto-arming does that on the first move
// over the list, so a single press, drag and release can choose an item; without it the first
// release or a press inside arms the list. Armed and over an empty part, nothing stays selected.
void ComboDropList::onMouseMove(MouseEventArgs& e) {
    Listbox::onMouseMove(e);
    if (isOverOwnArea(e.position)) {
        if (mAutoArm) mArmed = true;
        if (mArmed) {
            if (ListboxItem* item = getItemUnder(e.position)) {
                setItemSelectState(item, true);
            } else {
                clearAllSelections();
            }
        }
        ++e.handled;
    } else if (e.sysKeys & LeftMouse) {
        clearAllSelections();
    }
}

// As the list holds the capture, presses outside it arrive here too. Such a press gives up the
// capture, and onCaptureLost then hides the list and restores the accepted item. The call goes to
// Window, past the press handling of Listbox.
void ComboDropList::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    if (isHit(e.position)) {
        mArmed = true;
    } else {
        clearAllSelections();
        releaseInput();
    }
    ++e.handled;
}

void ComboDropList::onMouseButtonUp(MouseEventArgs& e) {
    // Not the window's own handling, which would let the input go at every release and so close the list.
    setHovered(nullptr);
    fireEvent(EventMouseButtonUp, e, Window::EventNamespace);
    ++e.handled;
    if (e.button != LeftButton) return;
    // The release that belongs to the opening press finds the list not yet armed. It only arms the
    // list; otherwise the list would close again as soon as the button came up.
    if (!mArmed) {
        mArmed = true;
        return;
    }
    // A release over a scrollbar ends a scroll, not a choice, so the list stays open.
    if (getChildAtPosition(e.position)) return;
    // Accepting comes before the capture goes: onCaptureLost restores mLastAccepted, which by then
    // has to be the new item.
    if (getSelectedCount() > 0) notify(&ComboDropList::onListSelectionAccepted);
    releaseInput();
}

// Handlers of the key event come first and can keep the key for themselves. The arrows step from
// the last accepted item, not from the one under the pointer. At either end they change nothing,
// yet the key still counts as handled, as does the numpad's Enter. With no items, the key is left
// alone and not even announced.
void ComboDropList::onKeyDown(KeyEventArgs& e) {
    if (getItemCount() == 0) return;
    fireEvent(EventKeyDown, e, Window::EventNamespace);
    if (e.handled) return;
    switch (e.scancode) {
        case Key::ArrowUp:
            if (mLastAccepted && getItemIndex(mLastAccepted) > 0) {
                setItemSelectState(getItemIndex(mLastAccepted) - 1, true);
            }
            break;
        case Key::ArrowDown:
            if (!mLastAccepted) {
                // The typed zero selects the overload that takes an index; a plain 0 would fit a
                // null item pointer just as well and not compile.
                setItemSelectState(size_t{0}, true);
            } else if (const size_t next = getItemIndex(mLastAccepted) + 1; next < getItemCount()) {
                setItemSelectState(next, true);
            }
            break;
        case Key::NumpadEnter: break;
        default: return;
    }
    ++e.handled;
}

void ComboDropList::onListSelectionAccepted(WindowEventArgs& e) {
    mLastAccepted = getFirstSelectedItem();
    fireEvent(EventListSelectionAccepted, e, EventNamespace);
}

// Every way of closing that gives up the capture ends here. Whatever hovering had selected is
// replaced by the accepted item: with A accepted and B under the pointer, a press outside leaves A
// selected. If nothing was ever accepted, the selection stays as it is.
void ComboDropList::onCaptureLost(WindowEventArgs& e) {
    Listbox::onCaptureLost(e);
    mArmed = false;
    hide();
    ++e.handled;
    if (mLastAccepted && !mLastAccepted->isSelected()) {
        clearAllSelections_impl();
        setItemSelectState(mLastAccepted, true);
    }
}

void ComboDropList::onListContentsChanged(WindowEventArgs& e) {
    // The pointer is dropped before the base class tells the handlers, so none of them can meet an
    // accepted item that has left the list.
    if (mLastAccepted && !isListboxItemInList(mLastAccepted)) mLastAccepted = nullptr;
    Listbox::onListContentsChanged(e);
}

void ComboDropList::onSelectionChanged(WindowEventArgs& e) {
    // A change while the list is not active comes from code rather than from hovering, so it
    // counts as accepted at once. While the list is active the choice stays provisional until a
    // release.
    if (!isActive()) mLastAccepted = getFirstSelectedItem();
    Listbox::onSelectionChanged(e);
}

// Keeps mLastAccepted from outliving the item that it points to.
void ComboDropList::forgetItem(const ListboxItem* item) {
    Listbox::forgetItem(item);
    if (mLastAccepted == item) mLastAccepted = nullptr;
}

// ---- Combobox ----

namespace {

using Box = Combobox;

// The rows for the edit selection change one end and keep the other measure. With characters 2 to
// 5 selected, a start of 4 gives 4 to 7, since the length of 3 stays; a length of 1 gives 2 to 3,
// since the start stays. The casts narrow size_t to the unsigned type that these rows use.
const PropertyTable<Box> kProperties{
    {"SortList", "False", &Box::isSortEnabled, &Box::setSortingEnabled},
    {"ForceHorzScrollbar", "False", &Box::isHorzScrollbarAlwaysShown, &Box::setShowHorzScrollbar},
    {"ForceVertScrollbar", "False", &Box::isVertScrollbarAlwaysShown, &Box::setShowVertScrollbar},
    {"ReadOnly", "False", &Box::isReadOnly, &Box::setReadOnly},
    {"ValidationString", ".*", &Box::getValidationString, &Box::setValidationString},
    {"MaxEditTextLength", "1073741824", [](const Box& b) { return static_cast<unsigned>(b.getMaxTextLength()); },
     [](Box& b, unsigned length) { b.setMaxTextLength(length); }},
    {"EditSelectionStart", "0", [](const Box& b) { return static_cast<unsigned>(b.getSelectionStartIndex()); },
     [](Box& b, unsigned start) { b.setSelection(start, start + b.getSelectionLength()); }},
    {"EditSelectionLength", "0", [](const Box& b) { return static_cast<unsigned>(b.getSelectionLength()); },
     [](Box& b, unsigned length) { b.setSelection(b.getSelectionStartIndex(), b.getSelectionStartIndex() + length); }},
    {"CaratIndex", "0", [](const Box& b) { return static_cast<unsigned>(b.getCaratIndex()); },
     [](Box& b, unsigned index) { b.setCaratIndex(index); }},
    {"SingleClickMode", "False", &Box::getSingleClickEnabled, &Box::setSingleClickEnabled},
};

}  // namespace

const String Combobox::WidgetTypeName("Gui/Combobox");
const String Combobox::EventNamespace("Combobox");
const String Combobox::EventReadOnlyModeChanged("ReadOnlyChanged");
const String Combobox::EventValidationStringChanged("ValidationStringChanged");
const String Combobox::EventMaximumTextLengthChanged("MaximumTextLengthChanged");
const String Combobox::EventTextInvalidated("TextInvalidatedEvent");
const String Combobox::EventInvalidEntryAttempted("InvalidEntryAttempted");
const String Combobox::EventCaratMoved("CaratMoved");
const String Combobox::EventTextSelectionChanged("TextSelectionChanged");
const String Combobox::EventEditboxFull("EditboxFullEvent");
const String Combobox::EventTextAccepted("TextAcceptedEvent");
const String Combobox::EventListContentsChanged("ListContentsChanged");
const String Combobox::EventListSelectionChanged("ListSelectionChanged");
const String Combobox::EventSortModeChanged("SortModeChanged");
const String Combobox::EventVertScrollbarModeChanged("VertScrollbarModeChanged");
const String Combobox::EventHorzScrollbarModeChanged("HorzScrollbarModeChanged");
const String Combobox::EventDropListDisplayed("DropListDisplayed");
const String Combobox::EventDropListRemoved("DropListRemoved");
const String Combobox::EventListSelectionAccepted("ListSelectionAccepted");
// The three parts are found by these suffixes, so whatever creates them has to use the same names.
const String Combobox::EditboxNameSuffix("__auto_editbox__");
const String Combobox::DropListNameSuffix("__auto_droplist__");
const String Combobox::ButtonNameSuffix("__auto_button__");

// The parts are not touched here; initialiseComponents looks them up and wires them, and handlers
// that may run before that test for a missing part.
Combobox::Combobox(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
}

bool Combobox::testClassName_impl(const String& className) const {
    return className == "Combobox" || Window::testClassName_impl(className);
}

Editbox* Combobox::getEditbox() const {
    return RequirePart<Editbox>(*this, EditboxNameSuffix, "Combobox::getEditbox");
}

ComboDropList* Combobox::getDropList() const {
    return RequirePart<ComboDropList>(*this, DropListNameSuffix, "Combobox::getDropList");
}

PushButton* Combobox::getPushButton() const {
    return RequirePart<PushButton>(*this, ButtonNameSuffix, "Combobox::getPushButton");
}

// Needs all three parts to exist. It hands them the font and then subscribes to their events,
// which is how a change in a part reaches the combo box. Subscribing twice would relay each event
// twice, so this has to run once for a set of parts.
void Combobox::initialiseComponents() {
    Editbox* editbox = getEditbox();
    ComboDropList* list = getDropList();
    PushButton* button = getPushButton();
    list->setFont(getFont());
    editbox->setFont(getFont());
    editbox->disable();

    button->subscribeEvent(EventMouseButtonDown, {&Box::buttonPressed, this});
    list->subscribeEvent(ComboDropList::EventListSelectionAccepted, {&Box::itemAccepted, this});
    // Tied to the hiding itself, so the removal is announced whichever way the list was closed.
    list->subscribeEvent(EventHidden, Relay(this, &Box::onDroplistRemoved));
    // Notes where the pointer was if the capture went while it was over the button. buttonPressed
    // compares that place with its own, to tell a press that closed the list from one that should
    // open it.
    list->subscribeEvent(EventInputCaptureLost, [this](const EventArgs&) {
        const MouseCursor* cursor = MouseCursor::getSingletonPtr();
        const PushButton* button = FindComponent<PushButton>(*this, ButtonNameSuffix);
        if (cursor && button && button->isHit(cursor->getPosition())) mClosedByPressAt = cursor->getPosition();
        return false;
    });
    editbox->subscribeEvent(EventMouseButtonDown, {&Box::editboxPressed, this});

    const std::pair<const String&, void (Box::*)(WindowEventArgs&)> editboxRelays[] = {
        {Editbox::EventReadOnlyModeChanged, &Box::onReadOnlyChanged},
        {Editbox::EventValidationStringChanged, &Box::onValidationStringChanged},
        {Editbox::EventMaximumTextLengthChanged, &Box::onMaximumTextLengthChanged},
        {Editbox::EventTextInvalidated, &Box::onTextInvalidatedEvent},
        {Editbox::EventInvalidEntryAttempted, &Box::onInvalidEntryAttempted},
        {Editbox::EventCaratMoved, &Box::onCaratMoved},
        {Editbox::EventTextSelectionChanged, &Box::onTextSelectionChanged},
        {Editbox::EventEditboxFull, &Box::onEditboxFullEvent},
        {Editbox::EventTextAccepted, &Box::onTextAcceptedEvent},
    };
    for (const auto& [event, handler] : editboxRelays) editbox->subscribeEvent(event, Relay(this, handler));
    // Carries typing from the edit box to the combo box's own text. onTextChanged then finds both
    // texts equal and stops, so the two do not call each other without end.
    editbox->subscribeEvent(EventTextChanged, [this](const EventArgs&) {
        if (const Editbox* box = FindComponent<Editbox>(*this, EditboxNameSuffix)) setText(box->getText());
        return true;
    });

    const std::pair<const String&, void (Box::*)(WindowEventArgs&)> listRelays[] = {
        {Listbox::EventListContentsChanged, &Box::onListContentsChanged},
        {Listbox::EventSelectionChanged, &Box::onListSelectionChanged},
        {Listbox::EventSortModeChanged, &Box::onSortModeChanged},
        {Listbox::EventVertScrollbarModeChanged, &Box::onVertScrollbarModeChanged},
        {Listbox::EventHorzScrollbarModeChanged, &Box::onHorzScrollbarModeChanged},
    };
    for (const auto& [event, handler] : listRelays) list->subscribeEvent(event, Relay(this, handler));
    performChildWindowLayout();
}

// ---- Opening and closing ----

void Combobox::openOnText() {
    ComboDropList* list = getDropList();
    if (ListboxItem* item = list->findItemWithText(getEditbox()->getText(), nullptr)) {
        // The list is not active yet, so a change of selection here also becomes the accepted one,
        // and closing without a choice returns to it.
        list->setItemSelectState(item, true);
        if (isDestructionStarted()) return;
        list->ensureItemIsVisible(item);
    } else {
        list->clearAllSelections();
    }
    if (!isDestructionStarted()) showDropList();
}

bool Combobox::buttonPressed(const EventArgs& e) {
    // A handler of the press may have destroyed the combo box.
    if (isDestructionStarted()) return true;
    // The press takes the input before it is announced, and so has closed an open list already.
    const bool closedByThisPress = mClosedByPressAt == static_cast<const MouseEventArgs&>(e).position;
    // Cleared at every press, so that it counts for one press only. A first press on the button of
    // an open list closes it and stops here; a second at the same spot finds no note and opens the
    // list again.
    mClosedByPressAt.reset();
    if (getDropList()->isVisible()) {
        hideDropList();
    } else if (!closedByThisPress) {
        openOnText();
    }
    return true;
}

bool Combobox::editboxPressed(const EventArgs& e) {
    if (isDestructionStarted()) return true;
    // Only a left press on a read-only edit box opens the list. In an editable one the press is
    // reported as not handled, since the user may be placing the carat.
    if (static_cast<const MouseEventArgs&>(e).button != LeftButton || !getEditbox()->isReadOnly()) return false;
    openOnText();
    return true;
}

// The list must be visible before it takes the capture, and it needs the capture to notice presses
// outside itself. The event comes last, so its handlers find the list fully open.
void Combobox::showDropList() {
    ComboDropList* list = getDropList();
    // Each step tells the handlers of the list's events, which may destroy the combo box.
    list->show();
    if (!isDestructionStarted()) list->activate();
    if (!isDestructionStarted()) list->captureInput();
    if (!isDestructionStarted()) notify(&Box::onDropListDisplayed);
}

// Hiding announces the removal; giving up the input afterwards runs the list's onCaptureLost,
// which disarms it for the next opening.
void Combobox::hideDropList() {
    ComboDropList* list = getDropList();
    list->hide();
    if (!isDestructionStarted()) list->releaseInput();
}

bool Combobox::isDropDownListVisible() const {
    return getDropList()->isVisible();
}

// Ends a choice made in the list. The edit box gets the text first and passes it on to the combo
// box, then the list closes, and only then is the choice announced, so a handler finds everything
// in its final state.
bool Combobox::itemAccepted(const EventArgs&) {
    if (isDestructionStarted()) return true;
    const ListboxItem* item = getDropList()->getFirstSelectedItem();
    if (!item) return true;
    // A copy, because the handlers called by the next steps may remove the item.
    const String text = item->getText();
    Editbox* editbox = getEditbox();
    editbox->activate();
    if (isDestructionStarted()) return true;
    editbox->setText(text);
    if (isDestructionStarted()) return true;
    // A read-only text is shown from its start; in an editable one the carat goes to the end,
    // ready for typing.
    editbox->setCaratIndex(isReadOnly() ? 0 : text.length());
    if (isDestructionStarted()) return true;
    hideDropList();
    if (!isDestructionStarted()) notify(&Box::onListSelectionAccepted);
    return true;
}

// With auto-arming the list follows the pointer without waiting for the first release.
void Combobox::setSingleClickEnabled(bool enabled) {
    mSingleClick = enabled;
    getDropList()->setAutoArmEnabled(enabled);
}

// ---- Selection ----

void Combobox::selectionChangedFor(ListboxItem* item, bool wasSelected, bool state) {
    // Selecting an item that was selected already leaves the text alone, so what the user typed
    // since then survives. Deselecting clears the text only if it is still the item's: deselecting
    // "Red" empties a box that reads "Red", but not one that reads "Blue".
    if (state && !wasSelected) {
        setText(item->getText());
    } else if (!state && item->getText() == getText()) {
        setText(String());
    }
}

void Combobox::setItemSelectState(ListboxItem* item, bool state) {
    ComboDropList* list = getDropList();
    // The old state has to be read before the list changes it, and only an item of this list
    // counts as selected.
    const bool wasSelected = list->isListboxItemInList(item) && item->isSelected();
    list->setItemSelectState(item, state);
    selectionChangedFor(item, wasSelected, state);
}

void Combobox::setItemSelectState(size_t index, bool state) {
    ComboDropList* list = getDropList();
    // The range is tested first, so the list is not asked about the state of an index beyond its
    // end.
    const bool wasSelected = index < list->getItemCount() && list->isItemSelected(index);
    list->setItemSelectState(index, state);
    selectionChangedFor(list->getListboxItemFromIndex(index), wasSelected, state);
}

void Combobox::resetList() {
    // A user cannot type over a read-only text, so it goes together with the items. Text in an
    // editable box stays.
    if (getEditbox()->isReadOnly()) setText(String());
    getDropList()->resetList();
}

// ---- Text, font and activation ----

void Combobox::onTextChanged(WindowEventArgs& e) {
    Editbox* editbox = FindComponent<Editbox>(*this, EditboxNameSuffix);
    // The text may be set before the parts exist; then there is nothing to keep in step.
    if (!editbox) {
        Window::onTextChanged(e);
        return;
    }
    // Equal texts mean that the change came from the edit box, or back from it after the line
    // below. Returning here ends the round trip.
    if (editbox->getText() == getText()) return;
    editbox->setText(getText());
    ++e.handled;
    Window::onTextChanged(e);
}

void Combobox::onFontChanged(WindowEventArgs& e) {
    if (Editbox* editbox = FindComponent<Editbox>(*this, EditboxNameSuffix)) editbox->setFont(getFont());
    if (ComboDropList* list = FindComponent<ComboDropList>(*this, DropListNameSuffix)) list->setFont(getFont());
    Window::onFontChanged(e);
}

void Combobox::onActivated(ActivationEventArgs& e) {
    // An active combo box does not pass the activation on again. Otherwise it ends at the edit
    // box, where typing belongs.
    if (d_active) return;
    Window::onActivated(e);
    if (Editbox* editbox = FindComponent<Editbox>(*this, EditboxNameSuffix)) editbox->activate();
}

// ---- Passed on to the parts ----

bool Combobox::hasInputFocus() const {
    return getEditbox()->hasInputFocus();
}
bool Combobox::isReadOnly() const {
    return getEditbox()->isReadOnly();
}
void Combobox::setReadOnly(bool readOnly) {
    getEditbox()->setReadOnly(readOnly);
}
bool Combobox::isTextValid() const {
    return getEditbox()->isTextValid();
}
const String& Combobox::getValidationString() const {
    return getEditbox()->getValidationString();
}
void Combobox::setValidationString(const String& pattern) {
    getEditbox()->setValidationString(pattern);
}
size_t Combobox::getCaratIndex() const {
    return getEditbox()->getCaratIndex();
}
void Combobox::setCaratIndex(size_t index) {
    getEditbox()->setCaratIndex(index);
}
size_t Combobox::getSelectionStartIndex() const {
    return getEditbox()->getSelectionStartIndex();
}
size_t Combobox::getSelectionEndIndex() const {
    return getEditbox()->getSelectionEndIndex();
}
size_t Combobox::getSelectionLength() const {
    return getEditbox()->getSelectionLength();
}
// The end lies one past the last selected character, so 2 and 5 select three of them.
void Combobox::setSelection(size_t start, size_t end) {
    getEditbox()->setSelection(start, end);
}
size_t Combobox::getMaxTextLength() const {
    return getEditbox()->getMaxTextLength();
}
void Combobox::setMaxTextLength(size_t length) {
    getEditbox()->setMaxTextLength(static_cast<Editbox::Index>(length));
}
void Combobox::activateEditbox() {
    if (Editbox* editbox = getEditbox(); !editbox->isActive()) editbox->activate();
}

size_t Combobox::getItemCount() const {
    return getDropList()->getItemCount();
}
// While the list is open this is the item under the pointer, which may still be given up. Wait for
// EventListSelectionAccepted to learn the final choice.
ListboxItem* Combobox::getSelectedItem() const {
    return getDropList()->getFirstSelectedItem();
}
ListboxItem* Combobox::getListboxItemFromIndex(size_t index) const {
    return getDropList()->getListboxItemFromIndex(index);
}
size_t Combobox::getItemIndex(const ListboxItem* item) const {
    return getDropList()->getItemIndex(item);
}
bool Combobox::isSortEnabled() const {
    return getDropList()->isSortEnabled();
}
void Combobox::setSortingEnabled(bool enabled) {
    getDropList()->setSortingEnabled(enabled);
}
bool Combobox::isItemSelected(size_t index) const {
    return getDropList()->isItemSelected(index);
}
ListboxItem* Combobox::findItemWithText(const String& text, const ListboxItem* start) const {
    return getDropList()->findItemWithText(text, start);
}
bool Combobox::isListboxItemInList(const ListboxItem* item) const {
    return getDropList()->isListboxItemInList(item);
}
// Adding or inserting an item does not change the text of the combo box.
void Combobox::addItem(ListboxItem* item) {
    getDropList()->addItem(item);
}
void Combobox::insertItem(ListboxItem* item, const ListboxItem* position) {
    getDropList()->insertItem(item, position);
}
void Combobox::removeItem(const ListboxItem* item) {
    getDropList()->removeItem(item);
}
// Unlike setItemSelectState with false, this leaves the text as it is, since it does not pass
// through selectionChangedFor.
void Combobox::clearAllSelections() {
    getDropList()->clearAllSelections();
}
bool Combobox::isVertScrollbarAlwaysShown() const {
    return getDropList()->isVertScrollbarAlwaysShown();
}
void Combobox::setShowVertScrollbar(bool shown) {
    getDropList()->setShowVertScrollbar(shown);
}
bool Combobox::isHorzScrollbarAlwaysShown() const {
    return getDropList()->isHorzScrollbarAlwaysShown();
}
void Combobox::setShowHorzScrollbar(bool shown) {
    getDropList()->setShowHorzScrollbar(shown);
}
void Combobox::handleUpdatedListItemData() {
    getDropList()->handleUpdatedItemData();
}

// ---- Events, each relayed under the combo box's name ----

void Combobox::onReadOnlyChanged(WindowEventArgs& e) {
    fireEvent(EventReadOnlyModeChanged, e, EventNamespace);
}
void Combobox::onValidationStringChanged(WindowEventArgs& e) {
    fireEvent(EventValidationStringChanged, e, EventNamespace);
}
void Combobox::onMaximumTextLengthChanged(WindowEventArgs& e) {
    fireEvent(EventMaximumTextLengthChanged, e, EventNamespace);
}
void Combobox::onTextInvalidatedEvent(WindowEventArgs& e) {
    fireEvent(EventTextInvalidated, e, EventNamespace);
}
void Combobox::onInvalidEntryAttempted(WindowEventArgs& e) {
    fireEvent(EventInvalidEntryAttempted, e, EventNamespace);
}
void Combobox::onCaratMoved(WindowEventArgs& e) {
    fireEvent(EventCaratMoved, e, EventNamespace);
}
void Combobox::onTextSelectionChanged(WindowEventArgs& e) {
    fireEvent(EventTextSelectionChanged, e, EventNamespace);
}
void Combobox::onEditboxFullEvent(WindowEventArgs& e) {
    fireEvent(EventEditboxFull, e, EventNamespace);
}
void Combobox::onTextAcceptedEvent(WindowEventArgs& e) {
    fireEvent(EventTextAccepted, e, EventNamespace);
}
void Combobox::onListContentsChanged(WindowEventArgs& e) {
    fireEvent(EventListContentsChanged, e, EventNamespace);
}
// Hovering over the open list changes its selection too, so this can fire many times before one
// choice is made.
void Combobox::onListSelectionChanged(WindowEventArgs& e) {
    fireEvent(EventListSelectionChanged, e, EventNamespace);
}
void Combobox::onSortModeChanged(WindowEventArgs& e) {
    fireEvent(EventSortModeChanged, e, EventNamespace);
}
void Combobox::onVertScrollbarModeChanged(WindowEventArgs& e) {
    fireEvent(EventVertScrollbarModeChanged, e, EventNamespace);
}
void Combobox::onHorzScrollbarModeChanged(WindowEventArgs& e) {
    fireEvent(EventHorzScrollbarModeChanged, e, EventNamespace);
}
// Called by showDropList directly, not by an event of the list.
void Combobox::onDropListDisplayed(WindowEventArgs& e) {
    fireEvent(EventDropListDisplayed, e, EventNamespace);
}
void Combobox::onDroplistRemoved(WindowEventArgs& e) {
    fireEvent(EventDropListRemoved, e, EventNamespace);
}
// Called by itemAccepted once the edit box has the text and the list is hidden, so it is not a
// plain relay of the list's own event.
void Combobox::onListSelectionAccepted(WindowEventArgs& e) {
    fireEvent(EventListSelectionAccepted, e, EventNamespace);
}

}  // namespace Gui
