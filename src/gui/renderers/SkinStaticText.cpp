/*
 * Draws a static window and then its text, keeping the formatted text between draws. Changes to
 * text, font, size or look only mark the format as stale; the next draw or extent query goes
 * through ensureFormatted(), which formats again if the mark is set or the recorded FormatSource
 * differs. Horizontal formatting decides which formatter object is used, while vertical
 * formatting, offset and shadow are applied at draw time. The event connections live from the
 * look's assignment until its removal or the destructor.
 */
#include "gui/renderers/SkinStaticText.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/window/Window.h"
#include "gui/looks/TextFormatting.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/text/FontManager.h"

namespace Gui {
namespace {

using Text = SkinStaticText;

const PropertyTable<Text> kTextProperties{
    {"TextColours", "FFFFFFFF", &Text::getTextColours, &Text::setTextColours},
    {"VertFormatting", "VertCentred", &Text::getVerticalFormatting, &Text::setVerticalFormatting},
    {"HorzFormatting", "LeftAligned", &Text::getHorizontalFormatting, &Text::setHorizontalFormatting},
    {"HorzExtent", "0", &Text::getHorizontalTextExtent, nullptr},
    {"VertExtent", "0", &Text::getVerticalTextExtent, nullptr},
    {"TextBorderColours", "00000000", &Text::getTextBorderColours, &Text::setTextBorderColours},
    {"TextShadowColours", "00000000", &Text::getTextShadowColours, &Text::setTextShadowColours},
    {"TextShadowOffset", "x:0 y:0", &Text::getTextShadowOffset, &Text::setTextShadowOffset},
};

}  // namespace

const String SkinStaticText::TypeName("Skin/StaticText");

SkinStaticText::SkinStaticText(const String& type) : SkinStatic(type) {
    registerProperties(kTextProperties);
}

SkinStaticText::~SkinStaticText() {
    // The subscribed handlers capture this, so none may stay connected once the object is gone.
    disconnectEvents();
}

// ---- Drawing ----

void SkinStaticText::render() {
    SkinStatic::render();
    renderText();
}

Rect SkinStaticText::getTextRenderArea() const {
    const char* framed = "WithFrameTextRenderArea";
    return getLookNFeel().getFirstAreaRect(*d_window, {isFrameEnabled() ? framed : "NoFrameTextRenderArea", framed});
}

void SkinStaticText::renderText() {
    const Rect area = getTextRenderArea();
    // Must come before the extent is read below, and also creates the formatter if there is none
    // yet.
    ensureFormatted();

    Vector2 position = area.getPosition();
    const float height = mFormatter->getVerticalExtent();
    // An area 100 high with text 40 high moves the text down by 30. Text taller than the area
    // gives a negative shift and starts above it.
    if (mVertFormatting == VTF_CENTRE_ALIGNED) position.y += PixelAligned((area.getHeight() - height) * 0.5f);
    // Replaces y instead of adding to it, so it has to run before getOffset() is added. With the
    // bottom at 120 and text 40 high, y becomes 80.
    if (mVertFormatting == VTF_BOTTOM_ALIGNED) position.y = area.bottom - height;
    position += getOffset();

    // A copy, since modulating the member would fade the stored colours further with every draw.
    ColourRect colours = mTextColours;
    colours.modulateAlpha(d_window->getEffectiveAlpha());
    // Drawn first so that the text lies over it. It takes the alpha already modulated by the
    // window: text at 0.5 in a window at 0.5 passes 0.25 on to the shadow.
    if (hasShadow()) drawShadow(position + mShadowOffset, area, colours.topLeft.getAlpha());
    mFormatter->draw(d_window->getGeometryBuffer(), position, &colours, &area);
}

void SkinStaticText::drawShadow(const Vector2& position, const Rect& area, float alpha) {
    // The pieces of a wrapped text learn of the border only when they are cut again.
    const auto switchBorder = [&](bool on) {
        mFormatter->SetBorderInf(on, mBorderColours);
        // Uses the recorded size, so the shadow breaks into the same lines as the text.
        mFormatter->format(mFormattedSize);
    };
    ColourRect colours = mShadowColours;
    colours.modulateAlpha(alpha);
    if (hasBorder()) switchBorder(false);
    mFormatter->draw(d_window->getGeometryBuffer(), position, &colours, &area);
    // Restores the border for the text itself, which renderText() draws next with the same
    // formatter.
    if (hasBorder()) switchBorder(true);
}

// ---- Formatting ----

void SkinStaticText::setupStringFormatter() const {
    mFormatValid = false;
    // Without a window there is no string to format, so the formatter stays null and
    // updateFormatting() makes it later.
    mFormatter = d_window ? createStringFormatter(mHorzFormatting, d_window->getRenderedString()) : nullptr;
}

void SkinStaticText::updateFormatting() const {
    if (d_window) updateFormatting(getTextRenderArea().getSize());
}

void SkinStaticText::updateFormatting(const Size& size) const {
    if (!d_window) return;
    if (!mFormatter) setupStringFormatter();
    // Asking for the string is what has the window parse a changed text.
    mFormatter->setRenderedString(d_window->getRenderedString());
    // Has to precede format(), which passes the border on to the pieces it cuts.
    mFormatter->SetBorderInf(hasBorder(), mBorderColours);
    mFormatter->format(size);
    mFormatValid = true;
    mFormattedSize = size;
    mFormattedSource = getFormatSource();
}

SkinStaticText::FormatSource SkinStaticText::getFormatSource() const {
    // The frame flag counts because it selects the text area. Turning the frame off leaves the
    // text alone but makes this value differ, so the next draw formats for the frameless area.
    return {d_window->getTextVisual(), d_window->isTextParsingEnabled(), isFrameEnabled(),
            FontManager::getGlyphRevision()};
}

void SkinStaticText::ensureFormatted() const {
    // The size is not compared here; whatever changes it must clear mFormatValid, as the
    // EventSized handler does.
    if (d_window && (!mFormatValid || mFormattedSource != getFormatSource())) updateFormatting();
}

void SkinStaticText::invalidateFormat() {
    mFormatValid = false;
    invalidateWindow();
}

float SkinStaticText::getHorizontalTextExtent() const {
    ensureFormatted();
    // Stays 0 as long as there is no window and so no formatter.
    return mFormatter ? mFormatter->getHorizontalExtent() : 0;
}

float SkinStaticText::getVerticalTextExtent() const {
    ensureFormatted();
    return mFormatter ? mFormatter->getVerticalExtent() : 0;
}

// ---- Settings ----

void SkinStaticText::setVerticalFormatting(VerticalTextFormatting formatting) {
    mVertFormatting = formatting;
    // The format stays valid, as renderText() works out the vertical place at each draw.
    invalidateWindow();
}

void SkinStaticText::setHorizontalFormatting(HorizontalTextFormatting formatting) {
    if (std::exchange(mHorzFormatting, formatting) == formatting) return;
    // The old formatter aligns in the old way, so it is replaced, which also marks the format
    // stale.
    setupStringFormatter();
    invalidateWindow();
}

void SkinStaticText::setTextColours(const ColourRect& colours) {
    mTextColours = colours;
    invalidateFormat();
}

void SkinStaticText::setTextBorderColours(const ColourRect& colours) {
    mBorderColours = colours;
    invalidateFormat();
}

void SkinStaticText::setTextShadowColours(const ColourRect& colours) {
    // A redraw is enough: drawShadow() reads the colours at draw time, whereas a border has to go
    // through format().
    mShadowColours = colours;
    invalidateWindow();
}

void SkinStaticText::setTextShadowOffset(const Vector2& offset) {
    if (std::exchange(mShadowOffset, offset) != offset) invalidateWindow();
}

// ---- Following the window ----

void SkinStaticText::onLookNFeelAssigned() {
    // A format made with another look may have been cut for a different text area.
    mFormatValid = false;
    const auto follow = [this](const String& event, bool redraw) {
        mConnections.push_back(d_window->subscribeEvent(event, [this, redraw](const EventArgs&) {
            mFormatValid = false;
            if (redraw) invalidateWindow();
            return true;
        }));
    };
    follow(Window::EventTextChanged, true);
    follow(Window::EventSized, false);
    follow(Window::EventFontChanged, true);
}

void SkinStaticText::onLookNFeelUnassigned() {
    disconnectEvents();
}

void SkinStaticText::disconnectEvents() {
    // The list is emptied before the loop, so the destructor finds nothing left to do after an
    // unassignment.
    for (const Event::Connection& connection : std::exchange(mConnections, {})) connection->disconnect();
}

}  // namespace Gui
