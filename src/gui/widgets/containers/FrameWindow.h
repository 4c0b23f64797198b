#pragma once

#include <array>

#include "gui/core/window/Window.h"
#include "gui/resources/ImageRef.h"

namespace Gui {

class PushButton;
class Titlebar;

/// A window with a frame, a title bar and a close button, the last two made by its look. It can be rolled up to its
/// title, and may be moved and sized by finger.
class FrameWindow : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String TitlebarNameSuffix, CloseButtonNameSuffix;
    static const String EventRollupToggled, EventDragSizingStarted;
    /// The window does not close itself.
    static const String EventCloseClicked;
    /// Fired whenever the frame loses the capture, sized or not.
    static const String EventDragSizingEnded;

    enum SizingLocation : int {
        SizingNone,
        SizingTopLeft,
        SizingTopRight,
        SizingBottomLeft,
        SizingBottomRight,
        SizingTop,
        SizingLeft,
        SizingBottom,
        SizingRight,
    };

    FrameWindow(const String& type, const String& name);

    void initialiseComponents() override;
    /// Also the title, in dark blue unless the text has a colour tag.
    void setText(const String& text, unsigned textColour = 0, bool fireTextChanged = true) override;

    // ---- Components. The getters and setters throw UnknownObjectException when the look has made none. ----

    Titlebar* getTitlebar() const;
    PushButton* getCloseButton() const;
    bool isTitleBarEnabled() const { return isComponentEnabled(TitlebarNameSuffix); }
    void setTitleBarEnabled(bool enabled);
    bool isCloseButtonEnabled() const { return isComponentEnabled(CloseButtonNameSuffix); }
    void setCloseButtonEnabled(bool enabled);
    bool isFrameEnabled() const { return mFrameEnabled; }
    void setFrameEnabled(bool enabled);

    // ---- Rolling up ----

    bool isRollupEnabled() const { return mRollupEnabled; }
    /// Switching it off unrolls the window.
    void setRollupEnabled(bool enabled);
    bool isRolledup() const { return mRolledUp; }
    void toggleRollup();
    bool isHit(const Vector2& position, bool allowDisabled = false) const override;

    // ---- Moving ----

    bool isDragMovingEnabled() const { return mDragMovingEnabled; }
    /// Whether a drag that starts on the frame or its title moves it.
    void setDragMovingEnabled(bool enabled);
    void onDragMove(const Vector2& delta) override;
    void onDrag(MouseEventArgs& e) override;

    // ---- Sizing, which needs the frame ----

    bool isSizingEnabled() const { return mSizingEnabled && mFrameEnabled; }
    void setSizingEnabled(bool enabled) { mSizingEnabled = enabled; }
    float getSizingBorderThickness() const { return mBorderThickness; }
    void setSizingBorderThickness(float pixels) { mBorderThickness = pixels; }
    /// The rectangle whose border sizes the window; both are in the window's own pixels.
    virtual Rect getSizingRect() const { return {{}, d_pixelSize}; }
    SizingLocation getSizingBorderAtPoint(const Vector2& point) const;

    // The cursors over the border. By name they throw UnknownObjectException.
    const Image* getNSSizingCursorImage() const { return mCursors[kNS]; }
    const Image* getEWSizingCursorImage() const { return mCursors[kEW]; }
    const Image* getNWSESizingCursorImage() const { return mCursors[kNWSE]; }
    const Image* getNESWSizingCursorImage() const { return mCursors[kNESW]; }
    void setNSSizingCursorImage(const Image* image) { mCursors[kNS] = image; }
    void setEWSizingCursorImage(const Image* image) { mCursors[kEW] = image; }
    void setNWSESizingCursorImage(const Image* image) { mCursors[kNWSE] = image; }
    void setNESWSizingCursorImage(const Image* image) { mCursors[kNESW] = image; }
    void setNSSizingCursorImage(const String& imageset, const String& image) { setCursor(kNS, imageset, image); }
    void setEWSizingCursorImage(const String& imageset, const String& image) { setCursor(kEW, imageset, image); }
    void setNWSESizingCursorImage(const String& imageset, const String& image) { setCursor(kNWSE, imageset, image); }
    void setNESWSizingCursorImage(const String& imageset, const String& image) { setCursor(kNESW, imageset, image); }

    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;

protected:
    virtual void onRollupToggled(WindowEventArgs& e);
    virtual void onCloseClicked(WindowEventArgs& e);
    virtual void onDragSizingStarted(WindowEventArgs& e);
    virtual void onDragSizingEnded(WindowEventArgs& e);

    void onTextChanged(WindowEventArgs& e) override;
    void onCaptureLost(WindowEventArgs& e) override;
    void onActivated(ActivationEventArgs& e) override;
    void onDeactivated(ActivationEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

    // Each moves one edge within `area` as far as the size limits allow, and answers whether that edge is the one that
    // the window is aligned by.
    bool moveLeftEdge(float delta, URect& area);
    bool moveRightEdge(float delta, URect& area);
    bool moveTopEdge(float delta, URect& area);
    bool moveBottomEdge(float delta, URect& area);

private:
    enum Cursor { kNS, kEW, kNWSE, kNESW, kCursorCount };
    struct Axis;

    static const PropertyList& properties();
    template <Cursor cursor>
    static auto cursorRow(const char* name);

    Window* findComponent(const String& suffix) const;
    bool isComponentEnabled(const String& suffix) const;
    void invalidateTitlebar() const;
    void refreshClientArea();

    Axis horizontalAxis(URect& area);
    Axis verticalAxis(URect& area);
    void sizeTowards(const Vector2& point);
    void setCursor(Cursor cursor, const String& imageset, const String& image);
    const Image* getCursorFor(SizingLocation location) const;

    bool mFrameEnabled = true;
    bool mRollupEnabled = true;
    bool mRolledUp = false;
    bool mDragMovingEnabled = false;
    bool mSizingEnabled = false;
    bool mBeingSized = false;
    float mBorderThickness = 8;
    Vector2 mDragPoint;  ///< Where the border is held, in the window's own pixels.
    std::array<ImageRef, kCursorCount> mCursors;
};

}  // namespace Gui
