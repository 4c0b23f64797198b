// A window's text and font.

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/text/RenderedStringParser.h"

namespace Gui {

void Window::setText(const String& text, unsigned textColour, bool fireTextChanged) {
    // A colour of 0 means that none is given: the same text then returns without event or redraw,
    // while with a colour the call goes through even if the text is equal.
    if (textColour == 0 && text == d_textLogical) return;
    d_textLogical = text;
    d_renderedStringValid = false;
    // Throws if neither the type, the renderer nor the look has a TextColours property.
    if (textColour != 0) setProperty("TextColours", PropertyHelper::colourToString(colour(textColour)));
    if (fireTextChanged) {
        notify(&Window::onTextChanged);
    } else {
        invalidate();
    }
}

void Window::insertText(const String& text, String::size_type position) {
    d_textLogical.insert(position, text);
    markTextChanged();
}

void Window::appendText(const String& text) {
    d_textLogical += text;
    markTextChanged();
}

void Window::markTextChanged() {
    d_renderedStringValid = false;
    notify(&Window::onTextChanged);
}

void Window::SetTextColor(const colour& textColour, const String& text) {
    // The colour becomes a markup tag in front of the text and is stored with it; an empty text
    // reuses the current one.
    setText("[colour='" + PropertyHelper::colourToString(textColour) + "']" + (text.empty() ? getText() : text));
}

void Window::onTextChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventTextChanged, e, EventNamespace);
}

Font* Window::getFont(bool useDefault) const {
    // Null if the window has no font of its own and the default is not asked for.
    return d_font || !useDefault ? d_font.get() : System::getSingleton().getDefaultFont();
}

void Window::setFont(Font* font) {
    d_font = font;
    d_renderedStringValid = false;
    notify(&Window::onFontChanged);
}

void Window::setFont(const String& name) {
    setFont(System::findFont(name));
}

void Window::onFontChanged(WindowEventArgs& e) {
    performChildWindowLayout();
    invalidate();
    fireEvent(EventFontChanged, e, EventNamespace);
}

// Parses on demand and keeps the result until d_renderedStringValid is cleared, so a new setting
// that affects parsing has to clear it, as the setters here do. The next parse overwrites the same
// object, so a reference kept by a caller changes with it.
const RenderedString& Window::getRenderedString() const {
    if (!d_renderedString) d_renderedString = std::make_shared<RenderedString>();
    if (!d_renderedStringValid) {
        *d_renderedString = getRenderedStringParser().parse(getTextVisual(), getFont(), nullptr);
        d_renderedStringValid = true;
    }
    return *d_renderedString;
}

// With parsing off the plain parser wins even over a custom one; with it on, the order is the
// window's parser, the system's, then the built-in one.
RenderedStringParser& Window::getRenderedStringParser() const {
    static BasicRenderedStringParser markupParser;
    static DefaultRenderedStringParser plainParser;
    if (!d_textParsingEnabled) return plainParser;
    if (d_customStringParser) return *d_customStringParser;
    RenderedStringParser* systemParser = System::getSingleton().getDefaultCustomRenderedStringParser();
    return systemParser ? *systemParser : markupParser;
}

void Window::setCustomRenderedStringParser(RenderedStringParser* parser) {
    d_customStringParser = parser;
    d_renderedStringValid = false;
}

void Window::setTextParsingEnabled(bool enabled) {
    d_textParsingEnabled = enabled;
    d_renderedStringValid = false;
    notify(&Window::onTextParsingChanged);
}

void Window::onTextParsingChanged(WindowEventArgs& e) {
    fireEvent(EventTextParsingChanged, e, EventNamespace);
}

}  // namespace Gui
