#pragma once

/// The expressions from which a look computes its lengths, in pixels, against the window being drawn or laid out.
/// A type that a kind cannot measure throws InvalidRequestException; a missing image, font, window or property throws
/// UnknownObjectException. A `widget` is a name suffix that picks another window; empty means the window itself.

#include <memory>

#include "gui/core/values/UDim.h"
#include "gui/looks/LookEnums.h"

namespace Gui {

class Image;
class Window;
class XMLSerializer;

/// A value, optionally combined with an operand. Chains associate to the right: a - (b - c).
class BaseDim {
public:
    virtual ~BaseDim() = default;

    float getValue(const Window& window) const;
    /// Unified values count against the container instead of the window.
    float getValue(const Window& window, const Rect& container) const;
    std::unique_ptr<BaseDim> clone() const { return clone_impl(); }

    DimensionOperator getDimensionOperator() const { return mOperator; }
    void setDimensionOperator(DimensionOperator op) { mOperator = op; }
    /// Null when there is none.
    const BaseDim* getOperand() const { return mOperand.get(); }
    /// Stores a copy.
    void setOperand(const BaseDim& operand) { mOperand = operand.clone(); }

    void writeXMLToStream(XMLSerializer& xml) const;

protected:
    BaseDim() = default;
    BaseDim(const BaseDim&) = default;
    BaseDim& operator=(const BaseDim&) = default;

    virtual float getValue_impl(const Window& window, const Size& base) const = 0;
    virtual std::unique_ptr<BaseDim> clone_impl() const = 0;
    /// Opens the kind's element and writes its attributes.
    virtual void openXMLElement(XMLSerializer& xml) const = 0;

private:
    float evaluate(const Window& window, const Size& base) const;

    DimensionOperator mOperator = DOP_NOOP;
    std::shared_ptr<const BaseDim> mOperand;  ///< Never changed once stored, so copies share it.
};

/// Gives a kind its clone_impl.
template <class Kind>
class CloneableDim : public BaseDim {
    std::unique_ptr<BaseDim> clone_impl() const final {
        return std::make_unique<Kind>(static_cast<const Kind&>(*this));
    }
};

/// A constant.
class AbsoluteDim : public CloneableDim<AbsoluteDim> {
public:
    explicit AbsoluteDim(float value) : mValue(value) {}

    void setValue(float value) { mValue = value; }

private:
    float getValue_impl(const Window&, const Size&) const override { return mValue; }
    void openXMLElement(XMLSerializer& xml) const override;

    float mValue;
};

/// An image's size, offset, or edge on its texture.
class ImageDim : public CloneableDim<ImageDim> {
public:
    ImageDim(const String& imageset, const String& image, DimensionType which)
        : mImageset(imageset), mImage(image), mWhich(which) {}

    void setSourceImage(const String& imageset, const String& image);
    void setSourceDimension(DimensionType which) { mWhich = which; }

private:
    float getValue_impl(const Window& window, const Size& base) const override;
    void openXMLElement(XMLSerializer& xml) const override;

    String mImageset;
    String mImage;
    DimensionType mWhich;
};

/// The same of the image that a property of the window names; 0 when it names none.
class ImagePropertyDim : public CloneableDim<ImagePropertyDim> {
public:
    ImagePropertyDim(const String& property, DimensionType which) : mProperty(property), mWhich(which) {}

    const String& getSourceProperty() const { return mProperty; }
    void setSourceProperty(const String& property) { mProperty = property; }
    const Image* getSourceImage(const Window& window) const;
    DimensionType getSourceDimension() const { return mWhich; }
    void setSourceDimension(DimensionType which) { mWhich = which; }

private:
    float getValue_impl(const Window& window, const Size& base) const override;
    void openXMLElement(XMLSerializer& xml) const override;

    String mProperty;
    DimensionType mWhich;
};

/// A window's size, or one of its edges within its parent.
class WidgetDim : public CloneableDim<WidgetDim> {
public:
    WidgetDim(const String& widget, DimensionType which) : mWidget(widget), mWhich(which) {}

    void setWidgetName(const String& widget) { mWidget = widget; }
    void setSourceDimension(DimensionType which) { mWhich = which; }

private:
    float getValue_impl(const Window& window, const Size& base) const override;
    void openXMLElement(XMLSerializer& xml) const override;

    String mWidget;
    DimensionType mWhich;
};

/// A font metric plus padding. An empty font or text means the window's; without any font only the padding is left.
class FontDim : public CloneableDim<FontDim> {
public:
    FontDim(const String& widget, const String& font, const String& text, FontMetricType metric, float padding = 0)
        : mWidget(widget), mFont(font), mText(text), mMetric(metric), mPadding(padding) {}

private:
    float getValue_impl(const Window& window, const Size& base) const override;
    void openXMLElement(XMLSerializer& xml) const override;

    String mWidget;
    String mFont;
    String mText;
    FontMetricType mMetric;
    float mPadding;
};

/// A window's property: a number (DT_INVALID), or a unified value against that window's DT_WIDTH or DT_HEIGHT.
class PropertyDim : public CloneableDim<PropertyDim> {
public:
    PropertyDim(const String& widget, const String& property, DimensionType type = DT_INVALID)
        : mWidget(widget), mProperty(property), mType(type) {}

private:
    float getValue_impl(const Window& window, const Size& base) const override;
    void openXMLElement(XMLSerializer& xml) const override;

    String mWidget;
    String mProperty;
    DimensionType mType;
};

/// A fraction of the width or height, by the axis of its type, plus an offset.
class UnifiedDim : public CloneableDim<UnifiedDim> {
public:
    UnifiedDim(const UDim& value, DimensionType type) : mValue(value), mType(type) {}

private:
    float getValue_impl(const Window& window, const Size& base) const override;
    void openXMLElement(XMLSerializer& xml) const override;

    UDim mValue;
    DimensionType mType;
};

/// A value with its role in a rectangle. Without a value it counts as 0.
class Dimension {
public:
    Dimension() = default;
    Dimension(const BaseDim& value, DimensionType type) : mValue(value.clone()), mType(type) {}

    /// Null when there is none.
    const BaseDim* getBaseDimension() const { return mValue.get(); }
    /// Stores a copy.
    void setBaseDimension(const BaseDim& value) { mValue = value.clone(); }
    DimensionType getDimensionType() const { return mType; }
    void setDimensionType(DimensionType type) { mType = type; }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    std::shared_ptr<const BaseDim> mValue;
    DimensionType mType = DT_INVALID;
};

/// A rectangle of four dimensions, or the unified rectangle that a property of the window holds.
class ComponentArea {
public:
    /// In the window's own coordinates. Throws InvalidRequestException for an area that depends on itself.
    Rect getPixelRect(const Window& window) const;
    /// Measured against the container and moved into it. An area from a property ignores the container.
    Rect getPixelRect(const Window& window, const Rect& container) const;

    bool isAreaFetchedFromProperty() const { return !mAreaProperty.empty(); }
    const String& getAreaPropertySource() const { return mAreaProperty; }
    void setAreaPropertySource(const String& property) { mAreaProperty = property; }

    void writeXMLToStream(XMLSerializer& xml) const;

    Dimension left;
    Dimension top;
    Dimension rightOrWidth;
    Dimension bottomOrHeight;

private:
    String mAreaProperty;
};

}  // namespace Gui
