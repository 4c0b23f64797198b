#pragma once

#include "gui/widgets/buttons/ButtonBase.h"

namespace Gui {

/// A button that is selected or not; a tap toggles it.
class Checkbox : public ButtonBase {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventCheckStateChanged;

    Checkbox(const String& type, const String& name);

    bool isSelected() const { return mSelected; }
    void setSelected(bool selected);

    /// The subscribers of the click see the new state.
    void onMouseClicked(MouseEventArgs& e) override;

protected:
    virtual void onSelectStateChange(WindowEventArgs& e);
    bool testClassName_impl(const String& className) const override;

private:
    bool mSelected = false;
};

}  // namespace Gui
