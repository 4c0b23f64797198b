/*
 * Evaluates length expressions to pixels and writes them back as XML. BaseDim::evaluate() gets a
 * value from the concrete kind's getValue_impl() and combines it with the operand, handing the
 * same window and base size down the chain. ComponentArea builds a rectangle from four such values
 * or reads one from a property. Writing takes the same path: each kind opens its element, then
 * BaseDim nests the operand in it and closes it.
 */
#include "gui/looks/Dimensions.h"

#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/window/Window.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/LookSupport.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/FontManager.h"

namespace Gui {
namespace {

// Being noreturn, it can end the value switches below without a return value after it.
[[noreturn]] void throwUnsupported(const char* kind, const char* enumeration = "DimensionType") {
    throw InvalidRequestException(String(kind) + "::getValue - unknown or unsupported " + enumeration +
                                  " encountered.");
}

// Edge and position types give coordinates on the texture, so they change with the image's place
// there; the other types do not. The kind serves only to name the caller in the exception.
float measureImage(const Image& image, DimensionType which, const char* kind) {
    const Rect& area = image.getSourceTextureArea();
    switch (which) {
        case DT_LEFT_EDGE:
        case DT_X_POSITION: return area.left;
        case DT_TOP_EDGE:
        case DT_Y_POSITION: return area.top;
        case DT_RIGHT_EDGE: return area.right;
        case DT_BOTTOM_EDGE: return area.bottom;
        case DT_WIDTH: return image.getWidth();
        case DT_HEIGHT: return image.getHeight();
        case DT_X_OFFSET: return image.getOffsetX();
        case DT_Y_OFFSET: return image.getOffsetY();
        default: throwUnsupported(kind);
    }
}

// Unlike throwUnsupported(), this lets the evaluation go on, with 0 as the value.
float nonsensical(const char* type) {
    logMessage(String("WigetDim::getValue - Nonsensical DimensionType of ") + type + " specified!  returning 0.0f");
    return 0;
}

String textOf(DimensionType type) {
    return SkinXMLHelper::dimensionTypeToString(type);
}

void writeUnlessZero(XMLSerializer& xml, const char* name, float value) {
    if (value != 0) xml.attribute(name, PropertyHelper::floatToString(value));
}

}  // namespace

// ---- BaseDim ----

float BaseDim::getValue(const Window& window) const {
    return evaluate(window, window.getPixelSize());
}

float BaseDim::getValue(const Window& window, const Rect& container) const {
    // Only the container's size counts here. Its position is added by
    // ComponentArea::getPixelRect().
    return evaluate(window, container.getSize());
}

// The operand evaluates its own operand first, which makes chains group to the right: 10 subtract
// 4 subtract 1 gives 10 - (4 - 1) = 7, not 5.
float BaseDim::evaluate(const Window& window, const Size& base) const {
    const float value = getValue_impl(window, base);
    if (!mOperand) return value;
    switch (mOperator) {
        case DOP_ADD: return value + mOperand->evaluate(window, base);
        case DOP_SUBTRACT: return value - mOperand->evaluate(window, base);
        case DOP_MULTIPLY: return value * mOperand->evaluate(window, base);
        case DOP_DIVIDE: return value / mOperand->evaluate(window, base);
        // DOP_NOOP ends here with the operand not evaluated at all, so an operand that would throw
        // does no harm.
        default: return value;
    }
}

void BaseDim::writeXMLToStream(XMLSerializer& xml) const {
    // The kind leaves its element open, so that the operand lands inside it; the last closeTag()
    // here ends it. An operand is written whatever the operator is, even DOP_NOOP.
    openXMLElement(xml);
    if (mOperand) {
        xml.openTag("DimOperator").attribute("op", SkinXMLHelper::dimensionOperatorToString(mOperator));
        mOperand->writeXMLToStream(xml);
        xml.closeTag();
    }
    xml.closeTag();
}

// ---- The kinds ----

void AbsoluteDim::openXMLElement(XMLSerializer& xml) const {
    xml.openTag("AbsoluteDim").attribute("value", PropertyHelper::floatToString(mValue));
}

void ImageDim::setSourceImage(const String& imageset, const String& image) {
    mImageset = imageset;
    mImage = image;
}

float ImageDim::getValue_impl(const Window&, const Size&) const {
    // Looked up by name at each evaluation, so no Image pointer is kept between calls.
    return measureImage(ImagesetManager::getSingleton().get(mImageset).getImage(mImage), mWhich, "ImageDim");
}

void ImageDim::openXMLElement(XMLSerializer& xml) const {
    xml.openTag("ImageDim").attribute("imageset", mImageset).attribute("image", mImage);
    xml.attribute("dimension", textOf(mWhich));
}

const Image* ImagePropertyDim::getSourceImage(const Window& window) const {
    return PropertyHelper::stringToImage(window.getProperty(mProperty));
}

float ImagePropertyDim::getValue_impl(const Window& window, const Size&) const {
    const Image* image = getSourceImage(window);
    // Without an image the result is 0 before the type is looked at, so an unsupported type throws
    // only once there is an image.
    return image ? measureImage(*image, mWhich, "ImagePropertyDim") : 0;
}

void ImagePropertyDim::openXMLElement(XMLSerializer& xml) const {
    xml.openTag("ImagePropertyDim").attribute("dimension", textOf(mWhich)).attribute("name", mProperty);
}

float WidgetDim::getValue_impl(const Window& window, const Size&) const {
    const Window& target = componentOf(window, mWidget);
    const URect& area = target.getArea();
    switch (mWhich) {
        case DT_LEFT_EDGE:
        case DT_X_POSITION: return area.min.x.asAbsolute(target.getParentPixelWidth());
        case DT_TOP_EDGE:
        case DT_Y_POSITION: return area.min.y.asAbsolute(target.getParentPixelHeight());
        case DT_RIGHT_EDGE: return area.max.x.asAbsolute(target.getParentPixelWidth());
        case DT_BOTTOM_EDGE: return area.max.y.asAbsolute(target.getParentPixelHeight());
        case DT_WIDTH: return target.getPixelSize().width;
        case DT_HEIGHT: return target.getPixelSize().height;
        case DT_X_OFFSET: return nonsensical("DT_X_OFFSET");
        case DT_Y_OFFSET: return nonsensical("DT_Y_OFFSET");
        default: throwUnsupported("WidgetDim");
    }
}

void WidgetDim::openXMLElement(XMLSerializer& xml) const {
    writeOptionalAttribute(xml.openTag("WidgetDim"), "widget", mWidget);
    xml.attribute("dimension", textOf(mWhich));
}

float FontDim::getValue_impl(const Window& window, const Size&) const {
    const Window& target = componentOf(window, mWidget);
    // The fallbacks for font and text both come from the window that mWidget picks, which need not
    // be the one being drawn.
    const Font* font = mFont.empty() ? target.getFont() : &FontManager::getSingleton().get(mFont);
    // Returns before the metric is checked, so an unknown metric throws only when there is a font.
    if (!font) return mPadding;
    switch (mMetric) {
        case FMT_LINE_SPACING: return font->getLineSpacing() + mPadding;
        case FMT_BASELINE: return font->getBaseline() + mPadding;
        case FMT_HORZ_EXTENT: return font->getTextExtent(mText.empty() ? target.getText() : mText) + mPadding;
        default: throwUnsupported("FontDim", "FontMetricType");
    }
}

void FontDim::openXMLElement(XMLSerializer& xml) const {
    xml.openTag("FontDim");
    writeOptionalAttribute(xml, "widget", mWidget);
    writeOptionalAttribute(xml, "font", mFont);
    writeOptionalAttribute(xml, "string", mText);
    writeUnlessZero(xml, "padding", mPadding);
    xml.attribute("type", SkinXMLHelper::fontMetricTypeToString(mMetric));
}

// Unified values count against the target window's own size, not its parent's or the container's:
// scale 0.5 and offset 4 on a target 100 wide give 54. Only these two axes and the plain number
// are supported.
float PropertyDim::getValue_impl(const Window& window, const Size&) const {
    const Window& target = componentOf(window, mWidget);
    const String text = target.getProperty(mProperty);
    switch (mType) {
        case DT_INVALID: return PropertyHelper::stringToFloat(text);
        case DT_WIDTH: return PropertyHelper::stringToUDim(text).asAbsolute(target.getPixelSize().width);
        case DT_HEIGHT: return PropertyHelper::stringToUDim(text).asAbsolute(target.getPixelSize().height);
        default: throwUnsupported("PropertyDim");
    }
}

void PropertyDim::openXMLElement(XMLSerializer& xml) const {
    writeOptionalAttribute(xml.openTag("PropertyDim"), "widget", mWidget);
    xml.attribute("name", mProperty);
    // DT_INVALID marks a plain number, which the XML expresses by having no type attribute.
    if (mType != DT_INVALID) xml.attribute("type", textOf(mType));
}

// The type does no more than choose the axis. With a base of 200 by 100, scale 0.5 and offset -10
// give 90 for DT_WIDTH, and equally for DT_LEFT_EDGE, but 40 for DT_HEIGHT.
float UnifiedDim::getValue_impl(const Window&, const Size& base) const {
    switch (mType) {
        case DT_LEFT_EDGE:
        case DT_X_POSITION:
        case DT_RIGHT_EDGE:
        case DT_WIDTH:
        case DT_X_OFFSET: return mValue.asAbsolute(base.width);
        case DT_TOP_EDGE:
        case DT_Y_POSITION:
        case DT_BOTTOM_EDGE:
        case DT_HEIGHT:
        case DT_Y_OFFSET: return mValue.asAbsolute(base.height);
        default: throwUnsupported("UnifiedDim");
    }
}

void UnifiedDim::openXMLElement(XMLSerializer& xml) const {
    xml.openTag("UnifiedDim");
    writeUnlessZero(xml, "scale", mValue.scale);
    writeUnlessZero(xml, "offset", mValue.offset);
    xml.attribute("type", textOf(mType));
}

// ---- Areas ----

void Dimension::writeXMLToStream(XMLSerializer& xml) const {
    // A dimension without a value still writes its element, so an area has four of them in any
    // case.
    xml.openTag("Dim").attribute("type", textOf(mType));
    if (mValue) mValue->writeXMLToStream(xml);
    xml.closeTag();
}

Rect ComponentArea::getPixelRect(const Window& window) const {
    return getPixelRect(window, Rect({}, window.getPixelSize()));
}

Rect ComponentArea::getPixelRect(const Window& window, const Rect& container) const {
    // A property that an area reads, such as the extent of a text, may itself be measured in that area.
    const NestingGuard guard("ComponentArea::getPixelRect - An area", window);
    if (isAreaFetchedFromProperty()) {
        return PropertyHelper::stringToURect(window.getProperty(mAreaProperty)).asAbsolute(window.getPixelSize());
    }

    const auto valueOf = [&](const Dimension& dimension) {
        const BaseDim* value = dimension.getBaseDimension();
        return value ? value->getValue(window, container) : 0;
    };
    Rect rect;
    rect.left = valueOf(left) + container.left;
    rect.top = valueOf(top) + container.top;
    // Left and top must be set first, because a width or height is added to them, while an edge is
    // added to the container's side. With the container at 20 and a left of 5, rect.left is 25; a
    // value of 50 then puts the right side at 75 as a width, but at 70 as an edge.
    rect.right = valueOf(rightOrWidth) + (rightOrWidth.getDimensionType() == DT_WIDTH ? rect.left : container.left);
    rect.bottom = valueOf(bottomOrHeight) + (bottomOrHeight.getDimensionType() == DT_HEIGHT ? rect.top : container.top);
    return rect;
}

void ComponentArea::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("Area");
    // The four sides are not written next to a property, as getPixelRect() would not use them.
    if (!writePropertyElement(xml, "AreaProperty", mAreaProperty)) {
        for (const Dimension* side : {&left, &top, &rightOrWidth, &bottomOrHeight}) side->writeXMLToStream(xml);
    }
    xml.closeTag();
}

}  // namespace Gui
