#pragma once

#include <memory>
#include <vector>

#include "gui/core/events/Event.h"
#include "gui/looks/LookEnums.h"
#include "gui/renderers/SkinStatic.h"

namespace Gui {

class FormattedRenderedString;

/// A static window with its text, formatted once for each change of text, font or size.
class SkinStaticText : public SkinStatic {
public:
    static const String TypeName;

    explicit SkinStaticText(const String& type);
    ~SkinStaticText() override;

    void render() override;
    void renderText();
    /// The look's "WithFrameTextRenderArea", or "NoFrameTextRenderArea" if that applies and exists.
    virtual Rect getTextRenderArea() const;
    /// How far the text is moved from its formatted place.
    virtual Vector2 getOffset() const { return {}; }
    /// The size of the formatted text, in pixels.
    float getHorizontalTextExtent() const;
    float getVerticalTextExtent() const;

    VerticalTextFormatting getVerticalFormatting() const { return mVertFormatting; }
    void setVerticalFormatting(VerticalTextFormatting formatting);
    HorizontalTextFormatting getHorizontalFormatting() const { return mHorzFormatting; }
    void setHorizontalFormatting(HorizontalTextFormatting formatting);
    const ColourRect& getTextColours() const { return mTextColours; }
    void setTextColours(const ColourRect& colours);
    /// There is a border while the top-left colour is not transparent.
    const ColourRect& getTextBorderColours() const { return mBorderColours; }
    void setTextBorderColours(const ColourRect& colours);
    /// There is a shadow while the top-left colour is not transparent and the offset is not zero.
    const ColourRect& getTextShadowColours() const { return mShadowColours; }
    void setTextShadowColours(const ColourRect& colours);
    const Vector2& getTextShadowOffset() const { return mShadowOffset; }
    void setTextShadowOffset(const Vector2& offset);

protected:
    void onLookNFeelAssigned() override;
    void onLookNFeelUnassigned() override;

    /// Replaces the formatter by one for the horizontal formatting.
    void setupStringFormatter() const;
    /// Formats the text for a size, by default that of the text render area.
    void updateFormatting() const;
    void updateFormatting(const Size& size) const;

    mutable std::unique_ptr<FormattedRenderedString> mFormatter;  ///< Null until first needed.
    mutable bool mFormatValid = false;

private:
    /// What a format depends on, and may change without an event of the window.
    struct FormatSource {
        String text;
        bool parsed = false;
        bool framed = false;
        unsigned glyphRevision = 0;

        bool operator==(const FormatSource&) const = default;
    };

    FormatSource getFormatSource() const;
    bool hasBorder() const { return mBorderColours.topLeft.getAlpha() > 0; }
    bool hasShadow() const { return mShadowColours.topLeft.getAlpha() > 0 && mShadowOffset != Vector2(); }
    void ensureFormatted() const;
    void drawShadow(const Vector2& position, const Rect& area, float alpha);
    void invalidateFormat();
    void disconnectEvents();

    HorizontalTextFormatting mHorzFormatting = HTF_LEFT_ALIGNED;
    VerticalTextFormatting mVertFormatting = VTF_CENTRE_ALIGNED;
    ColourRect mTextColours{kOpaqueWhite};
    ColourRect mBorderColours{kTransparentBlack};
    ColourRect mShadowColours{kTransparentBlack};
    Vector2 mShadowOffset;
    // What the format was made for.
    mutable Size mFormattedSize;
    mutable FormatSource mFormattedSource;
    std::vector<Event::Connection> mConnections;
};

}  // namespace Gui
