#pragma once

#include <vector>

#include "gui/widgets/buttons/ButtonBase.h"

namespace Gui {

/// A button whose selection deselects its siblings of the same kind and group id.
class ExclusiveButton : public ButtonBase {
public:
    static const String EventSelectStateChanged;

    ExclusiveButton(const String& type, const String& name);

    bool isSelected() const { return mSelected; }
    void setSelected(bool selected);
    unsigned long getGroupID() const { return mGroupID; }
    /// A selected button stays so, at the cost of the one in its new group.
    void setGroupID(unsigned long id);
    /// May be this button; null when none is selected or there is no parent.
    ExclusiveButton* getSelectedButtonInGroup() const;

protected:
    virtual void onSelectStateChanged(WindowEventArgs& e) = 0;
    /// Whether being deselected is announced too.
    virtual bool announcesDeselection() const = 0;
    virtual bool isSameKind(const Window& sibling) const = 0;
    bool testClassName_impl(const String& className) const override;

private:
    std::vector<ExclusiveButton*> findSelectedInGroup() const;
    void deselectOthersInGroup();

    bool mSelected = false;
    unsigned long mGroupID = 0;
};

/// One choice among the siblings of its window type and group id; a tap selects it.
class RadioButton : public ExclusiveButton {
public:
    static const String WidgetTypeName, EventNamespace;

    using ExclusiveButton::ExclusiveButton;

    void onMouseClicked(MouseEventArgs& e) override;

protected:
    void onSelectStateChanged(WindowEventArgs& e) override;
    bool announcesDeselection() const override { return true; }
    bool isSameKind(const Window& sibling) const override { return sibling.getType() == getType(); }
};

}  // namespace Gui
