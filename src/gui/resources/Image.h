#pragma once

#include "gui/core/support/WeakRef.h"
#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"

namespace Gui {

class GeometryBuffer;
class Imageset;
class XMLSerializer;

/// The diagonal along which a quad is cut into two triangles.
enum QuadSplitMode : int { TopLeftToBottomRight, BottomLeftToTopRight };

/// A named rectangle on the texture of its Imageset, which owns it.
class Image : public Watchable {
public:
    /// The area is in texture pixels, the rotation in degrees. Throws NullObjectException without an owner.
    Image(const Imageset* owner, const String& name, const Rect& area, const Vector2& renderOffset,
          float horzScaling = 1, float vertScaling = 1, float rotation = 0);
    ~Image();

    const String& getName() const { return mName; }
    const Imageset* getImageset() const { return mOwner; }
    const String& getImagesetName() const;
    const Rect& getSourceTextureArea() const { return mArea; }

    /// Scaled, in whole pixels.
    Size getSize() const { return mScaledSize; }
    float getWidth() const { return mScaledSize.width; }
    float getHeight() const { return mScaledSize.height; }
    Vector2 getOffsets() const { return mScaledOffset; }
    float getOffsetX() const { return mScaledOffset.x; }
    float getOffsetY() const { return mScaledOffset.y; }
    void setHorzScaling(float factor);
    void setVertScaling(float factor);

    /// Appends the image, stretched over the destination and moved by its offset. A null clip does not clip.
    void draw(GeometryBuffer& buffer, const Rect& destination, const Rect* clip, const ColourRect& colours,
              QuadSplitMode splitMode = TopLeftToBottomRight) const;
    void draw(GeometryBuffer& buffer, const Vector2& position, const Size& size, const Rect* clip,
              const ColourRect& colours, QuadSplitMode splitMode = TopLeftToBottomRight) const {
        draw(buffer, Rect(position, size), clip, colours, splitMode);
    }
    void draw(GeometryBuffer& buffer, const Vector2& position, const Size& size, const Rect* clip,
              const colour& topLeft, const colour& topRight, const colour& bottomLeft, const colour& bottomRight,
              QuadSplitMode splitMode = TopLeftToBottomRight) const {
        draw(buffer, position, size, clip, ColourRect(topLeft, topRight, bottomLeft, bottomRight), splitMode);
    }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    const Imageset* mOwner;
    Rect mArea;
    Vector2 mOffset;
    Size mScaledSize;
    Vector2 mScaledOffset;
    float mRotation;
    String mName;
};

}  // namespace Gui
