#pragma once

#include "gui/widgets/menus/ItemListBase.h"

namespace Gui {

class MenuItem;
class PopupMenu;

/// The common part of menu bars and popup menus: which of the menu's items has its popup open. Unless several popups
/// are allowed, opening one closes the other.
class MenuBase : public ItemListBase {
public:
    static const String EventNamespace, EventPopupOpened, EventPopupClosed;

    MenuBase(const String& type, const String& name);

    float getItemSpacing() const { return mItemSpacing; }
    void setItemSpacing(float spacing);
    bool isMultiplePopupsAllowed() const { return mAllowMultiplePopups; }
    /// Leaves open popups as they are.
    void setAllowMultiplePopups(bool allow) { mAllowMultiplePopups = allow; }
    MenuItem* getPopupMenuItem() const { return mPopupItem; }
    /// Opens the item's popup, closing the present one first unless several are allowed; null only closes.
    void changePopupMenuItem(MenuItem* item);

protected:
    virtual void onPopupOpened(WindowEventArgs& e);
    virtual void onPopupClosed(WindowEventArgs& e);
    void onChildRemoved(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

    float mItemSpacing = 0;

private:
    MenuItem* mPopupItem = nullptr;
    bool mAllowMultiplePopups = false;
};

/// Menu items in a row.
class Menubar : public MenuBase {
public:
    static const String WidgetTypeName, EventNamespace;

    Menubar(const String& type, const String& name);

protected:
    Size getContentSize() const override;
    void layoutItemWidgets() override;
    bool testClassName_impl(const String& className) const override;
};

/// Menu items in a column, hidden until its item opens it; it can fade in and out. Times are seconds.
class PopupMenu : public MenuBase {
public:
    static const String WidgetTypeName, EventNamespace;

    PopupMenu(const String& type, const String& name);

    float getFadeInTime() const { return mFadeInTime; }
    void setFadeInTime(float seconds) { mFadeInTime = seconds; }
    float getFadeOutTime() const { return mFadeOutTime; }
    void setFadeOutTime(float seconds) { mFadeOutTime = seconds; }
    /// With `notify` and a menu item for a parent, the item does it.
    void openPopupMenu(bool notify = true);
    void closePopupMenu(bool notify = true);
    bool isPopupMenuOpen() const { return mOpen; }

    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;

protected:
    Size getContentSize() const override;
    void layoutItemWidgets() override;
    void updateSelf(float elapsed) override;
    void onAlphaChanged(WindowEventArgs& e) override;
    void onShown(WindowEventArgs& e) override;
    void onHidden(WindowEventArgs& e) override;
    void onDestructionStarted(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    /// Sets the alpha without making it the base.
    void fadeTo(float alpha);

    float mBaseAlpha;
    float mFadeElapsed = 0;
    float mFadeOutTime = 0;
    float mFadeInTime = 0;
    bool mFading = false;
    bool mFadingOut = false;
    bool mOpen = false;
    bool mSettingFade = false;
};

/// An entry of a menu, which may own a popup menu that it opens and closes. A tap fires "Clicked" and closes the
/// popups that led to it.
class MenuItem : public ItemEntry {
public:
    static const String WidgetTypeName, EventNamespace, EventClicked;

    MenuItem(const String& type, const String& name);

    bool isHovering() const { return mHovering; }
    bool isPushed() const { return mPushed; }
    bool isOpened() const { return mPopupOpen; }
    PopupMenu* getPopupMenu() const { return mPopup; }
    /// The old popup is destroyed if its parent destroys it.
    void setPopupMenu(PopupMenu* popup);
    void openPopupMenu(bool notify = true);
    void closePopupMenu(bool notify = true);
    /// Whether it opened.
    bool togglePopupMenu();

    void onMouseLeaves(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;

protected:
    friend class PopupMenu;

    virtual void onClicked(WindowEventArgs& e);
    void onTextChanged(WindowEventArgs& e) override;
    void onCaptureLost(WindowEventArgs& e) override;
    void addChild_impl(Window* child) override;
    bool testClassName_impl(const String& className) const override;

private:
    void updateInternalState(const Vector2& pointer);
    void closeAllMenuItemPopups();
    /// Its own popup, told by the popup as it goes.
    void forgetPopup() { mPopup = nullptr, mPopupOpen = false; }

    bool mPushed = false;
    bool mHovering = false;
    bool mPopupOpen = false;
    PopupMenu* mPopup = nullptr;
    bool mPopupJustClosed = false;
};

}  // namespace Gui
