#include "gui/widgets/menus/Menus.h"

#include <cmath>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/system/System.h"
#include "gui/core/window/WindowManager.h"
#include "gui/input/MouseCursor.h"

namespace Gui {
namespace {

constexpr float kMenubarSpacing = 10;
constexpr float kPopupSpacing = 2;

const PropertyTable<MenuBase> kMenuProperties{
    {"ItemSpacing", "10.000000", &MenuBase::getItemSpacing, &MenuBase::setItemSpacing},
    {"AllowMultiplePopups", "False", &MenuBase::isMultiplePopupsAllowed, &MenuBase::setAllowMultiplePopups},
};

const PropertyTable<PopupMenu> kPopupProperties{
    {"FadeInTime", "0.000000", &PopupMenu::getFadeInTime, &PopupMenu::setFadeInTime},
    {"FadeOutTime", "0.000000", &PopupMenu::getFadeOutTime, &PopupMenu::setFadeOutTime},
};

float Round(float value) {
    return std::round(value);
}

}  // namespace

// ---- MenuBase ----

const String MenuBase::EventNamespace("MenuBase");
const String MenuBase::EventPopupOpened("PopupOpened");
const String MenuBase::EventPopupClosed("PopupClosed");

MenuBase::MenuBase(const String& type, const String& name) : ItemListBase(type, name) {
    addProperties(kMenuProperties);
}

bool MenuBase::testClassName_impl(const String& className) const {
    return className == "MenuBase" || ItemListBase::testClassName_impl(className);
}

void MenuBase::setItemSpacing(float spacing) {
    mItemSpacing = spacing;
    handleUpdatedItemData();
}

void MenuBase::changePopupMenuItem(MenuItem* item) {
    if (!mAllowMultiplePopups) {
        if (item == mPopupItem) return;
        if (MenuItem* open = mPopupItem) {
            open->closePopupMenu(false);
            mPopupItem = nullptr;
            WindowEventArgs args(open->getPopupMenu());
            onPopupClosed(args);
        }
    }
    if (item) {
        mPopupItem = item;
        item->openPopupMenu(false);
        WindowEventArgs args(item->getPopupMenu());
        onPopupOpened(args);
    }
}

void MenuBase::onChildRemoved(WindowEventArgs& e) {
    if (e.window && e.window == mPopupItem) mPopupItem = nullptr;
    ItemListBase::onChildRemoved(e);
}

void MenuBase::onPopupOpened(WindowEventArgs& e) {
    fireEvent(EventPopupOpened, e, EventNamespace);
}

void MenuBase::onPopupClosed(WindowEventArgs& e) {
    fireEvent(EventPopupClosed, e, EventNamespace);
}

// ---- Menubar ----

const String Menubar::WidgetTypeName("Gui/Menubar");
const String Menubar::EventNamespace("Menubar");

Menubar::Menubar(const String& type, const String& name) : MenuBase(type, name) {
    mItemSpacing = kMenubarSpacing;
}

bool Menubar::testClassName_impl(const String& className) const {
    return className == "Menubar" || MenuBase::testClassName_impl(className);
}

Size Menubar::getContentSize() const {
    Size size;
    for (const ItemEntry* item : mItems) {
        const Size itemSize = item->getItemPixelSize();
        size = {size.width + itemSize.width, std::max(size.height, itemSize.height)};
    }
    if (mItems.size() >= 2) size.width += static_cast<float>(mItems.size() - 1) * mItemSpacing;
    return size;
}

void Menubar::layoutItemWidgets() {
    const Rect area = getItemRenderArea();
    float x = Round(area.left);
    for (ItemEntry* item : mItems) {
        const Size size = item->getItemPixelSize();
        item->setVerticalAlignment(VA_CENTRE);
        item->setArea({{0, x}, {0, 0}, {0, x + Round(size.width)}, {0, Round(size.height)}});
        x += size.width + mItemSpacing;
    }
}

// ---- PopupMenu ----

const String PopupMenu::WidgetTypeName("Gui/PopupMenu");
const String PopupMenu::EventNamespace("PopupMenu");

PopupMenu::PopupMenu(const String& type, const String& name) : MenuBase(type, name), mBaseAlpha(getAlpha()) {
    addProperties(kPopupProperties);
    mItemSpacing = kPopupSpacing;
    startAutoResized();
    setClippedByParent(false);
    hide();
}

bool PopupMenu::testClassName_impl(const String& className) const {
    return className == "PopupMenu" || MenuBase::testClassName_impl(className);
}

Size PopupMenu::getContentSize() const {
    Size size;
    for (const ItemEntry* item : mItems) {
        const Size itemSize = item->getItemPixelSize();
        size = {std::max(size.width, itemSize.width), size.height + itemSize.height};
    }
    if (mItems.size() >= 2) size.height += static_cast<float>(mItems.size() - 1) * mItemSpacing;
    return size;
}

void PopupMenu::layoutItemWidgets() {
    const Rect area = getItemRenderArea();
    float y = Round(area.top);
    for (ItemEntry* item : mItems) {
        const float height = Round(item->getItemPixelSize().height);
        const float left = Round(area.left);
        item->setArea({{0, left}, {0, y}, {0, left + Round(area.getWidth())}, {0, y + height}});
        y += Round(height + mItemSpacing);
    }
}

void PopupMenu::fadeTo(float alpha) {
    mSettingFade = true;
    setAlpha(alpha);
    mSettingFade = false;
}

void PopupMenu::openPopupMenu(bool notify) {
    if (mOpen && !mFadingOut) return;
    if (notify && d_parent && d_parent->testClassName("MenuItem")) {
        static_cast<MenuItem*>(d_parent)->openPopupMenu(true);
        return;
    }
    if (mFading && mFadingOut) {
        mFadeElapsed =
            mFadeOutTime > 0 && mFadeInTime > 0 ? (mFadeOutTime - mFadeElapsed) / mFadeOutTime * mFadeInTime : 0;
        mFadingOut = false;
    } else if (mFadeInTime > 0) {
        mFading = true;
        mFadingOut = false;
        fadeTo(0);
        mFadeElapsed = 0;
    } else {
        mFading = false;
        fadeTo(mBaseAlpha);
    }
    show();
    moveToFront();
}

void PopupMenu::closePopupMenu(bool notify) {
    if (!mOpen) return;
    if (notify && d_parent && d_parent->testClassName("MenuItem")) {
        static_cast<MenuItem*>(d_parent)->closePopupMenu(true);
        return;
    }
    if (mFading && !mFadingOut) {
        mFadeElapsed =
            mFadeInTime > 0 && mFadeOutTime > 0 ? (mFadeInTime - mFadeElapsed) / mFadeInTime * mFadeOutTime : 0;
        mFadingOut = true;
    } else if (mFadeOutTime > 0) {
        mFading = true;
        mFadingOut = true;
        fadeTo(mBaseAlpha);
        mFadeElapsed = 0;
    } else {
        mFading = false;
        hide();
    }
}

void PopupMenu::updateSelf(float elapsed) {
    MenuBase::updateSelf(elapsed);
    if (!mFading) return;
    mFadeElapsed += elapsed;
    if (mFadingOut) {
        if (mFadeElapsed >= mFadeOutTime) {
            hide();
            mFading = false;
            fadeTo(mBaseAlpha);
        } else {
            fadeTo(mBaseAlpha * (mFadeOutTime - mFadeElapsed) / mFadeOutTime);
        }
    } else if (mFadeElapsed >= mFadeInTime) {
        mFading = false;
        fadeTo(mBaseAlpha);
    } else {
        fadeTo(mBaseAlpha * mFadeElapsed / mFadeInTime);
    }
}

void PopupMenu::onAlphaChanged(WindowEventArgs& e) {
    MenuBase::onAlphaChanged(e);
    if (!mFading && !mSettingFade) mBaseAlpha = getAlpha();
}

void PopupMenu::onShown(WindowEventArgs& e) {
    mOpen = true;
    MenuBase::onShown(e);
}

void PopupMenu::onHidden(WindowEventArgs& e) {
    mOpen = false;
    MenuBase::onHidden(e);
}

void PopupMenu::onDestructionStarted(WindowEventArgs& e) {
    if (d_parent && d_parent->testClassName("MenuItem")) {
        auto* item = static_cast<MenuItem*>(d_parent);
        if (item->getPopupMenu() == this) item->forgetPopup();
    }
    MenuBase::onDestructionStarted(e);
}

void PopupMenu::onMouseButtonDown(MouseEventArgs& e) {
    MenuBase::onMouseButtonDown(e);
    ++e.handled;
}

void PopupMenu::onMouseButtonUp(MouseEventArgs& e) {
    MenuBase::onMouseButtonUp(e);
    ++e.handled;
}

// ---- MenuItem ----

const String MenuItem::WidgetTypeName("Gui/MenuItem");
const String MenuItem::EventNamespace("MenuItem");
const String MenuItem::EventClicked("Clicked");

MenuItem::MenuItem(const String& type, const String& name) : ItemEntry(type, name) {}

bool MenuItem::testClassName_impl(const String& className) const {
    return className == "MenuItem" || ItemEntry::testClassName_impl(className);
}

void MenuItem::setPopupMenu(PopupMenu* popup) {
    if (popup == mPopup) return;
    if (PopupMenu* old = std::exchange(mPopup, nullptr)) {
        removeChildWindow(old);
        if (old->isDestroyedByParent()) WindowManager::getSingleton().destroyWindow(old);
    }
    mPopup = popup;
    mPopupOpen = false;
    if (popup) Window::addChild_impl(popup);
    invalidate();
}

void MenuItem::addChild_impl(Window* child) {
    auto* popup = dynamic_cast<PopupMenu*>(child);
    if (!popup) return ItemEntry::addChild_impl(child);
    if (popup == mPopup) return ItemEntry::addChild_impl(child);
    setPopupMenu(popup);
}

void MenuItem::openPopupMenu(bool notify) {
    if (!mPopup || mPopupOpen) return;
    if (notify && mOwner) {
        if (mOwner->testClassName("Menubar")) {
            mPopup->setPosition({{0, 0}, {0, getPixelSize().height}});
        } else if (mOwner->testClassName("PopupMenu")) {
            mPopup->setPosition({{0, getPixelSize().width}, {0, 0}});
        }
        if (auto* menu = dynamic_cast<MenuBase*>(mOwner)) {
            menu->changePopupMenuItem(this);
            return;
        }
    }
    mPopup->openPopupMenu(false);
    mPopupOpen = true;
    invalidate();
}

void MenuItem::closePopupMenu(bool notify) {
    if (!mPopup || !mPopupOpen) return;
    if (notify) {
        if (auto* menu = dynamic_cast<MenuBase*>(mOwner)) {
            if (!menu->isMultiplePopupsAllowed()) {
                menu->changePopupMenuItem(nullptr);
            } else {
                mPopupOpen = false;
                invalidate();
            }
            return;
        }
    }
    mPopup->closePopupMenu(false);
    mPopupOpen = false;
    invalidate();
}

bool MenuItem::togglePopupMenu() {
    if (mPopupOpen) {
        closePopupMenu(true);
        return false;
    }
    openPopupMenu(true);
    return true;
}

void MenuItem::updateInternalState(const Vector2& pointer) {
    const bool was = std::exchange(mHovering, false);
    const Window* captured = getCaptureWindow();
    if (captured) {
        mHovering = captured == this && isHit(pointer);
    } else {
        mHovering = System::getSingleton().getWindowContainingMouse() == this && isHit(pointer);
    }
    if (mHovering == was) return;
    if (mHovering) {
        auto* menu = dynamic_cast<MenuBase*>(mOwner);
        if (menu && menu->getPopupMenuItem() && menu->getPopupMenuItem() != this && !menu->isMultiplePopupsAllowed()) {
            openPopupMenu(true);
        }
    }
    invalidate();
}

void MenuItem::onMouseMove(MouseEventArgs& e) {
    ItemEntry::onMouseMove(e);
    updateInternalState(e.position);
    ++e.handled;
}

void MenuItem::onMouseLeaves(MouseEventArgs& e) {
    ItemEntry::onMouseLeaves(e);
    mHovering = false;
    invalidate();
    ++e.handled;
}

void MenuItem::onMouseButtonDown(MouseEventArgs& e) {
    ItemEntry::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    mPopupJustClosed = false;
    if (captureInput()) {
        mPushed = true;
        updateInternalState(e.position);
        mPopupJustClosed = !togglePopupMenu();
        invalidate();
    }
    ++e.handled;
}

void MenuItem::onMouseButtonUp(MouseEventArgs& e) {
    ItemEntry::onMouseButtonUp(e);
    if (e.button != LeftButton) return;
    // Releasing may destroy this item through a handler of its capture.
    const WindowRef self(this);
    releaseInput();
    if (!self) return;
    if (!mPopupJustClosed) {
        const Window* sheet = System::getSingleton().getGUISheet();
        const Vector2 pointer = MouseCursor::getSingleton().getPosition();
        if (sheet && System::getSingleton().getTargetWindow(pointer, false) == this) {
            WindowEventArgs args(this);
            onClicked(args);
        }
    }
    if (self) ++e.handled;
}

void MenuItem::onCaptureLost(WindowEventArgs& e) {
    ItemEntry::onCaptureLost(e);
    mPushed = false;
    updateInternalState(MouseCursor::getSingleton().getPosition());
    invalidate();
    ++e.handled;
}

void MenuItem::onClicked(WindowEventArgs& e) {
    if (!mPopupOpen && !mPopupJustClosed) closeAllMenuItemPopups();
    mPopupJustClosed = false;
    fireEvent(EventClicked, e, EventNamespace);
}

void MenuItem::closeAllMenuItemPopups() {
    for (MenuItem* item = this; item;) {
        auto* popup = dynamic_cast<PopupMenu*>(item->mOwner);
        if (!popup) return;
        Window* parent = popup->getParent();
        if (parent && parent->testClassName("MenuItem")) {
            item = static_cast<MenuItem*>(parent);
            item->closePopupMenu(true);
        } else {
            popup->closePopupMenu(false);
            return;
        }
    }
}

void MenuItem::onTextChanged(WindowEventArgs& e) {
    ItemEntry::onTextChanged(e);
    if (auto* list = dynamic_cast<ItemListBase*>(d_parent)) list->handleUpdatedItemData();
    ++e.handled;
}

}  // namespace Gui
