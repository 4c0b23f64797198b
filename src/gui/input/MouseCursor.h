#pragma once

#include "gui/core/events/EventArgs.h"
#include "gui/core/events/EventSet.h"
#include "gui/core/support/Singleton.h"
#include "gui/core/values/Geometry.h"
#include "gui/core/values/UDim.h"
#include "gui/resources/ImageRef.h"

namespace Gui {

class GeometryBuffer;
class Image;
class MouseCursor;
class Renderer;

class MouseCursorEventArgs : public EventArgs {
public:
    MouseCursorEventArgs(MouseCursor* cursor, const Image* newImage) : mouseCursor(cursor), image(newImage) {}

    MouseCursor* mouseCursor;
    const Image* image;
};

/// The pointer: where the last touch or injected movement left it, in screen pixels, and the image it may show.
/// It starts in the middle of the display and never leaves its constraint area. Owned by the System.
class MouseCursor : public EventSet, public Singleton<MouseCursor> {
public:
    static const String EventNamespace;
    /// With MouseCursorEventArgs.
    static const String EventImageChanged;

    explicit MouseCursor(Renderer& renderer);
    ~MouseCursor() override;

    const Image* getImage() const { return mImage; }
    /// Null for none. The cursor has none while the image's imageset is unloaded.
    void setImage(const Image* image);
    void setImage(const String& imageset, const String& image);
    bool isVisible() const { return mVisible; }
    void setVisible(bool visible) { mVisible = visible; }
    void draw() const;

    const Vector2& getPosition() const { return mPosition; }
    void setPosition(const Vector2& position);
    void offsetPosition(const Vector2& delta) { setPosition(mPosition + delta); }
    /// 0..1 from the first pixel of the display to the last.
    Vector2 getDisplayIndependantPosition() const;

    /// Null means the whole display. A pixel area is cut to the display and then scales with it.
    void setConstraintArea(const Rect* area);
    void setUnifiedConstraintArea(const URect* area);
    Rect getConstraintArea() const;
    const URect& getUnifiedConstraintArea() const { return mConstraints; }

    void notifyDisplaySizeChanged(const Size& size);

protected:
    virtual void onImageChanged(MouseCursorEventArgs& e);

private:
    void drawImageIntoGeometry();

    Renderer& mRenderer;
    GeometryBuffer& mGeometry;
    ImageRef mImage;
    Vector2 mPosition;
    bool mVisible = true;
    URect mConstraints;
};

}  // namespace Gui
