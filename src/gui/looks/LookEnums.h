#pragma once

#include "gui/core/properties/PropertyText.h"
#include "gui/core/window/Alignment.h"
#include "gui/text/RenderedStringComponent.h"

namespace Gui {

/// The edge, size or offset that a dimension measures or stands for.
enum DimensionType : int {
    DT_LEFT_EDGE,
    DT_X_POSITION,
    DT_TOP_EDGE,
    DT_Y_POSITION,
    DT_RIGHT_EDGE,
    DT_BOTTOM_EDGE,
    DT_WIDTH,
    DT_HEIGHT,
    DT_X_OFFSET,
    DT_Y_OFFSET,
    DT_INVALID,
};

enum DimensionOperator : int { DOP_NOOP, DOP_ADD, DOP_SUBTRACT, DOP_MULTIPLY, DOP_DIVIDE };
enum FontMetricType : int { FMT_LINE_SPACING, FMT_BASELINE, FMT_HORZ_EXTENT };

/// How an image fills the width of its area; VerticalFormatting is the same for the height.
enum HorizontalFormatting : int { HF_LEFT_ALIGNED, HF_CENTRE_ALIGNED, HF_RIGHT_ALIGNED, HF_STRETCHED, HF_TILED };

/// How a text lies in its area.
enum VerticalTextFormatting : int { VTF_TOP_ALIGNED, VTF_CENTRE_ALIGNED, VTF_BOTTOM_ALIGNED };
enum HorizontalTextFormatting : int {
    HTF_LEFT_ALIGNED,
    HTF_RIGHT_ALIGNED,
    HTF_CENTRE_ALIGNED,
    HTF_JUSTIFIED,
    HTF_WORDWRAP_LEFT_ALIGNED,
    HTF_WORDWRAP_RIGHT_ALIGNED,
    HTF_WORDWRAP_CENTRE_ALIGNED,
    HTF_WORDWRAP_JUSTIFIED,
};

/// The nine pieces of a frame.
enum FrameImageComponent : int {
    FIC_BACKGROUND,
    FIC_TOP_LEFT_CORNER,
    FIC_TOP_RIGHT_CORNER,
    FIC_BOTTOM_LEFT_CORNER,
    FIC_BOTTOM_RIGHT_CORNER,
    FIC_LEFT_EDGE,
    FIC_RIGHT_EDGE,
    FIC_TOP_EDGE,
    FIC_BOTTOM_EDGE,
    FIC_FRAME_IMAGE_COUNT,
};

/// The text forms of the enumerations in look files. Matching is exact; an unknown text or value stands for the
/// enumeration's first value, except where noted.
class SkinXMLHelper {
public:
    static VerticalFormatting stringToVertFormat(const String& text);
    static HorizontalFormatting stringToHorzFormat(const String& text);
    static VerticalAlignment stringToVertAlignment(const String& text);
    static HorizontalAlignment stringToHorzAlignment(const String& text);
    /// DT_INVALID for an unknown text.
    static DimensionType stringToDimensionType(const String& text);
    static VerticalTextFormatting stringToVertTextFormat(const String& text);
    static HorizontalTextFormatting stringToHorzTextFormat(const String& text);
    /// FMT_HORZ_EXTENT for an unknown text.
    static FontMetricType stringToFontMetricType(const String& text);
    static DimensionOperator stringToDimensionOperator(const String& text);
    static FrameImageComponent stringToFrameImageComponent(const String& text);

    static String vertFormatToString(VerticalFormatting value);
    static String horzFormatToString(HorizontalFormatting value);
    static String vertAlignmentToString(VerticalAlignment value);
    static String horzAlignmentToString(HorizontalAlignment value);
    /// "Invalid" for an unknown value.
    static String dimensionTypeToString(DimensionType value);
    static String vertTextFormatToString(VerticalTextFormatting value);
    static String horzTextFormatToString(HorizontalTextFormatting value);
    static String fontMetricTypeToString(FontMetricType value);
    static String dimensionOperatorToString(DimensionOperator value);
    static String frameImageComponentToString(FrameImageComponent value);
};

// Properties of the text formattings have the same text forms.
template <>
struct PropertyText<VerticalTextFormatting>
    : PropertyTextBy<SkinXMLHelper::vertTextFormatToString, SkinXMLHelper::stringToVertTextFormat> {};
template <>
struct PropertyText<HorizontalTextFormatting>
    : PropertyTextBy<SkinXMLHelper::horzTextFormatToString, SkinXMLHelper::stringToHorzTextFormat> {};

}  // namespace Gui
