#pragma once

#include "gui/widgets/buttons/ButtonBase.h"

namespace Gui {

/// An on/off switch. A tap toggles it; a slide to the left turns it on, one to the right off.
class Switch : public ButtonBase {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventStatusChanged;

    enum SwitchStatus : int { ON, OFF };

    Switch(const String& type, const String& name);

    SwitchStatus getStatus() const { return mStatus; }
    void setStatus(SwitchStatus status);
    /// "ON" or "OFF"; setting any other text changes nothing.
    String getStatusString() const { return mStatus == OFF ? "OFF" : "ON"; }
    void setStatus(const String& status);

    /// Subscribed to the switch's own EventDrag, which it keeps from the parent.
    bool HandleDrag(const EventArgs& e);
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;

protected:
    virtual void onStatusChange(WindowEventArgs& e);
    bool testClassName_impl(const String& className) const override;

private:
    bool isUnderCursor() const;

    SwitchStatus mStatus = ON;
    Vector2 mPressPoint;
    bool mSlid = false;  ///< The present touch has slid, so lifting it must not toggle.
};

}  // namespace Gui
