#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

/// A one-line text to tap. The press fires "LinkTextClicked"; the release hands a positive user id to the
/// application's link handler, when one is installed.
class LinkText : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    /// With the MouseEventArgs of the press.
    static const String EventLinkTextClicked;

    LinkText(const String& type, const String& name);

    int getUserID() const { return mUserId; }
    void setUserID(int id) { mUserId = id; }
    bool isHovering() const { return mHovering; }
    bool isPushed() const { return mPushed; }

    void onMouseEnters(MouseEventArgs& e) override;
    void onMouseLeaves(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;

protected:
    void onCaptureLost(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    void setLook(bool hovering);

    bool mHovering = false;
    bool mPushed = false;
    int mUserId = 0;
    bool mReportLink = true;
};

}  // namespace Gui
