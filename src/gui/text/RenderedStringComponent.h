#pragma once

#include <memory>

#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"
#include "gui/core/window/WindowRef.h"
#include "gui/resources/ImageRef.h"
#include "gui/text/FontRef.h"

namespace Gui {

class GeometryBuffer;
class Image;

/// How something sits in the height that it is given. No component of a rendered string accepts VF_TILED.
enum VerticalFormatting : int { VF_TOP_ALIGNED, VF_CENTRE_ALIGNED, VF_BOTTOM_ALIGNED, VF_STRETCHED, VF_TILED };

inline constexpr colour kOpaqueWhite{argb_t{0xFFFFFFFF}};
inline constexpr colour kTransparentBlack{argb_t{0}};

/// One piece of a line of a RenderedString, which owns it.
class RenderedStringComponent {
public:
    virtual ~RenderedStringComponent() = default;

    /// Only text has a border.
    virtual void SetBorderInf(bool /*enabled*/, const ColourRect& /*colours*/) {}
    /// `verticalSpace` is the height of the line. Throws InvalidRequestException for VF_TILED.
    virtual void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours, const Rect* clip,
                      float verticalSpace, float spaceExtra) const = 0;
    /// Padding included.
    virtual Size getPixelSize() const = 0;
    /// The width; or any above `limit`, when it is above that.
    virtual float getWidthUpTo(float /*limit*/) const { return getPixelSize().width; }
    virtual bool canSplit() const { return false; }
    /// Takes away, and answers, what lies left of `splitPoint`. Throws InvalidRequestException unless canSplit.
    virtual std::unique_ptr<RenderedStringComponent> split(float splitPoint, bool firstComponent) = 0;
    /// Whether splitting has left nothing.
    virtual bool isUsedUp() const { return false; }
    virtual std::unique_ptr<RenderedStringComponent> clone() const = 0;
    virtual size_t getSpaceCount() const { return 0; }

    const Rect& getPadding() const { return mPadding; }
    float getLeftPadding() const { return mPadding.left; }
    float getRightPadding() const { return mPadding.right; }
    float getTopPadding() const { return mPadding.top; }
    float getBottomPadding() const { return mPadding.bottom; }
    void setPadding(const Rect& padding) { mPadding = padding; }
    void setLeftPadding(float padding) { mPadding.left = padding; }
    void setRightPadding(float padding) { mPadding.right = padding; }
    void setTopPadding(float padding) { mPadding.top = padding; }
    void setBottomPadding(float padding) { mPadding.bottom = padding; }
    VerticalFormatting getVerticalFormatting() const { return mVerticalFormatting; }
    void setVerticalFormatting(VerticalFormatting formatting) { mVerticalFormatting = formatting; }
    /// Kept, but no drawing heeds it.
    bool getAspectLock() const { return mAspectLock; }
    void setAspectLock(bool lock) { mAspectLock = lock; }

protected:
    struct Placement {
        Vector2 position;  ///< Of the content, inside the padding.
        float yScale;
    };

    RenderedStringComponent() = default;
    RenderedStringComponent(const RenderedStringComponent&) = default;
    RenderedStringComponent& operator=(const RenderedStringComponent&) = default;

    Size padded(const Size& content) const;
    /// Where content of that height goes in a line at `position`. The class name is for the error message.
    Placement place(VerticalFormatting formatting, const Vector2& position, float contentHeight, float verticalSpace,
                    const char* className) const;

private:
    Rect mPadding;
    VerticalFormatting mVerticalFormatting = VF_BOTTOM_ALIGNED;
    bool mAspectLock = false;
};

/// A run of text in one font and one set of colours. Without a font of its own it uses the System's default font.
class RenderedStringTextComponent : public RenderedStringComponent {
public:
    RenderedStringTextComponent() = default;
    explicit RenderedStringTextComponent(const String& text, const Font* font = nullptr) : mText(text), mFont(font) {}
    /// An unknown name means the default font.
    RenderedStringTextComponent(const String& text, const String& fontName);

    const String& getText() const;
    void setText(const String& text);
    Font* getFont() const { return mFont; }
    void setFont(const Font* font) { mFont = font; }
    /// Throws UnknownObjectException; an empty name means no font.
    void setFont(const String& name);
    const ColourRect& getColours() const { return mColours; }
    void setColours(const ColourRect& colours) { mColours = colours; }

    /// Text with a border is drawn one pixel further right and down.
    void SetBorderInf(bool enabled, const ColourRect& colours) override;
    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours, const Rect* clip,
              float verticalSpace, float spaceExtra) const override;
    Size getPixelSize() const override;
    float getWidthUpTo(float limit) const override;
    bool canSplit() const override { return true; }
    /// Cuts between characters, not words. The first component of a line gives up at least one, so that wrapping
    /// always advances. Throws InvalidRequestException without any font.
    std::unique_ptr<RenderedStringComponent> split(float splitPoint, bool firstComponent) override;
    bool isUsedUp() const override { return remainingText().empty(); }
    std::unique_ptr<RenderedStringComponent> clone() const override;
    size_t getSpaceCount() const override;

private:
    const Font* getEffectiveFont() const;
    std::u16string_view remainingText() const { return mText.view().substr(mSplitOff); }

    /// The first mSplitOff units are gone. Only getText erases them, so that wrapping never moves the rest of a text.
    mutable String mText;
    mutable String::size_type mSplitOff = 0;
    FontRef mFont;
    ColourRect mColours{kOpaqueWhite};
    bool mBorder = false;
    ColourRect mBorderColours{kTransparentBlack};
};

/// An image in a line of text. It is always drawn untinted, whatever its colours.
class RenderedStringImageComponent : public RenderedStringComponent {
public:
    explicit RenderedStringImageComponent(const Image* image = nullptr) : mImage(image) {}
    RenderedStringImageComponent(const String& imageset, const String& image) { setImage(imageset, image); }

    const Image* getImage() const { return mImage; }
    void setImage(const Image* image) { mImage = image; }
    /// No image when either name is empty; throws UnknownObjectException for an unknown one.
    void setImage(const String& imageset, const String& image);
    const ColourRect& getColours() const { return mColours; }
    void setColours(const ColourRect& colours) { mColours = colours; }
    /// A width or height of 0 means the image's own.
    const Size& getSize() const { return mSize; }
    void setSize(const Size& size) { mSize = size; }

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours, const Rect* clip,
              float verticalSpace, float spaceExtra) const override;
    Size getPixelSize() const override;
    std::unique_ptr<RenderedStringComponent> split(float splitPoint, bool firstComponent) override;
    std::unique_ptr<RenderedStringComponent> clone() const override;

private:
    Size getContentSize() const;

    ImageRef mImage;
    ColourRect mColours{kOpaqueWhite};
    Size mSize;
};

/// A window in a line of text: drawing moves the window there. Once the window is destroyed it takes no room.
class RenderedStringWidgetComponent : public RenderedStringComponent {
public:
    explicit RenderedStringWidgetComponent(Window* window = nullptr) : mWindow(window) {}
    /// Names throw UnknownObjectException when there is no such window.
    explicit RenderedStringWidgetComponent(const String& windowName) { setWindow(windowName); }

    Window* getWindow() const { return mWindow; }
    void setWindow(Window* window) { mWindow = window; }
    void setWindow(const String& name);

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours, const Rect* clip,
              float verticalSpace, float spaceExtra) const override;
    Size getPixelSize() const override;
    std::unique_ptr<RenderedStringComponent> split(float splitPoint, bool firstComponent) override;
    std::unique_ptr<RenderedStringComponent> clone() const override;

private:
    WindowRef mWindow;
};

}  // namespace Gui
