#pragma once

#include <optional>

#include "gui/widgets/lists/Listbox.h"

namespace Gui {

class Editbox;
class PushButton;

/// The list that a combo box opens. While open it takes all input; a release after it was armed accepts the item that
/// is selected. Losing the input closes it and brings back the item last accepted.
class ComboDropList : public Listbox {
public:
    static const String WidgetTypeName, EventNamespace, EventListSelectionAccepted;

    ComboDropList(const String& type, const String& name);

    void initialiseComponents() override;

    /// Arms the list as soon as the pointer moves over it: the combo box's single-click mode.
    bool isAutoArmEnabled() const { return mAutoArm; }
    void setAutoArmEnabled(bool enabled) { mAutoArm = enabled; }
    bool isArmed() const { return mArmed; }
    void setArmed(bool armed) { mArmed = armed; }

    void onMouseMove(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onKeyDown(KeyEventArgs& e) override;

protected:
    virtual void onListSelectionAccepted(WindowEventArgs& e);

    void onCaptureLost(WindowEventArgs& e) override;
    void onListContentsChanged(WindowEventArgs& e) override;
    void onSelectionChanged(WindowEventArgs& e) override;
    void forgetItem(const ListboxItem* item) override;
    bool testClassName_impl(const String& className) const override;

private:
    /// Over the list itself, not over one of its bars.
    bool isOverOwnArea(const Vector2& position) const;

    bool mAutoArm = false;
    bool mArmed = false;
    ListboxItem* mLastAccepted = nullptr;
};

/// A pick list: an edit box that shows the chosen text, a button that opens and closes the drop list, and the drop
/// list. It passes most of its operations on to those, and their events out under its own names.
class Combobox : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventReadOnlyModeChanged, EventValidationStringChanged, EventMaximumTextLengthChanged;
    static const String EventTextInvalidated, EventInvalidEntryAttempted, EventCaratMoved, EventTextSelectionChanged;
    static const String EventEditboxFull, EventTextAccepted, EventListContentsChanged, EventListSelectionChanged;
    static const String EventSortModeChanged, EventVertScrollbarModeChanged, EventHorzScrollbarModeChanged;
    static const String EventDropListDisplayed, EventDropListRemoved, EventListSelectionAccepted;
    static const String EditboxNameSuffix, DropListNameSuffix, ButtonNameSuffix;

    Combobox(const String& type, const String& name);

    void initialiseComponents() override;
    /// Only the parts take input.
    bool isHit(const Vector2& /*position*/, bool /*allowDisabled*/ = false) const override { return false; }

    Editbox* getEditbox() const;
    ComboDropList* getDropList() const;
    PushButton* getPushButton() const;

    // ---- The edit box's ----

    bool hasInputFocus() const;
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    bool isTextValid() const;
    const String& getValidationString() const;
    void setValidationString(const String& pattern);
    size_t getCaratIndex() const;
    void setCaratIndex(size_t index);
    size_t getSelectionStartIndex() const;
    size_t getSelectionEndIndex() const;
    size_t getSelectionLength() const;
    void setSelection(size_t start, size_t end);
    size_t getMaxTextLength() const;
    void setMaxTextLength(size_t length);
    void activateEditbox();

    // ---- The drop list's ----

    size_t getItemCount() const;
    ListboxItem* getSelectedItem() const;
    ListboxItem* getListboxItemFromIndex(size_t index) const;
    size_t getItemIndex(const ListboxItem* item) const;
    bool isSortEnabled() const;
    void setSortingEnabled(bool enabled);
    bool isItemSelected(size_t index) const;
    ListboxItem* findItemWithText(const String& text, const ListboxItem* start) const;
    bool isListboxItemInList(const ListboxItem* item) const;
    void addItem(ListboxItem* item);
    void insertItem(ListboxItem* item, const ListboxItem* position);
    void removeItem(const ListboxItem* item);
    void clearAllSelections();
    bool isVertScrollbarAlwaysShown() const;
    void setShowVertScrollbar(bool shown);
    bool isHorzScrollbarAlwaysShown() const;
    void setShowHorzScrollbar(bool shown);
    void handleUpdatedListItemData();

    // ---- Its own ----

    void showDropList();
    void hideDropList();
    bool isDropDownListVisible() const;
    bool getSingleClickEnabled() const { return mSingleClick; }
    void setSingleClickEnabled(bool enabled);
    /// Empties the text too when the edit box is read-only.
    void resetList();
    /// Selecting an item shows its text; deselecting the item whose text is shown empties it.
    void setItemSelectState(ListboxItem* item, bool state);
    void setItemSelectState(size_t index, bool state);

protected:
    virtual void onReadOnlyChanged(WindowEventArgs& e);
    virtual void onValidationStringChanged(WindowEventArgs& e);
    virtual void onMaximumTextLengthChanged(WindowEventArgs& e);
    virtual void onTextInvalidatedEvent(WindowEventArgs& e);
    virtual void onInvalidEntryAttempted(WindowEventArgs& e);
    virtual void onCaratMoved(WindowEventArgs& e);
    virtual void onTextSelectionChanged(WindowEventArgs& e);
    virtual void onEditboxFullEvent(WindowEventArgs& e);
    virtual void onTextAcceptedEvent(WindowEventArgs& e);
    virtual void onListContentsChanged(WindowEventArgs& e);
    virtual void onListSelectionChanged(WindowEventArgs& e);
    virtual void onSortModeChanged(WindowEventArgs& e);
    virtual void onVertScrollbarModeChanged(WindowEventArgs& e);
    virtual void onHorzScrollbarModeChanged(WindowEventArgs& e);
    virtual void onDropListDisplayed(WindowEventArgs& e);
    virtual void onDroplistRemoved(WindowEventArgs& e);
    virtual void onListSelectionAccepted(WindowEventArgs& e);

    void onTextChanged(WindowEventArgs& e) override;
    void onFontChanged(WindowEventArgs& e) override;
    void onActivated(ActivationEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    /// Selects the item that shows the edit box's text, or nothing, and opens the list.
    void openOnText();
    bool buttonPressed(const EventArgs& e);
    bool editboxPressed(const EventArgs& e);
    bool itemAccepted(const EventArgs& e);
    void selectionChangedFor(ListboxItem* item, bool wasSelected, bool state);

    bool mSingleClick = false;
    /// Where a press on the button took the input from the open list, which closed it: that press must not open
    /// the list again.
    std::optional<Vector2> mClosedByPressAt;
};

}  // namespace Gui
