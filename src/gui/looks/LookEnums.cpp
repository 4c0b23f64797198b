#include "gui/looks/LookEnums.h"

#include <algorithm>
#include <span>

namespace Gui {
namespace {

/// The texts of an enumeration, by value.
using Names = std::span<const char* const>;

constexpr const char* kDimensionTypes[] = {"LeftEdge", "XPosition", "TopEdge", "YPosition", "RightEdge", "BottomEdge",
                                           "Width",    "Height",    "XOffset", "YOffset",   "Invalid"};
constexpr const char* kOperators[] = {"Noop", "Add", "Subtract", "Multiply", "Divide"};
constexpr const char* kFontMetrics[] = {"LineSpacing", "Baseline", "HorzExtent"};
constexpr const char* kVertFormats[] = {"TopAligned", "CentreAligned", "BottomAligned", "Stretched", "Tiled"};
constexpr const char* kHorzFormats[] = {"LeftAligned", "CentreAligned", "RightAligned", "Stretched", "Tiled"};
constexpr Names kVertAlignments = Names(kVertFormats).first(VA_BOTTOM + 1);
constexpr Names kHorzAlignments = Names(kHorzFormats).first(HA_RIGHT + 1);
constexpr const char* kHorzTextFormats[] = {
    "LeftAligned",         "RightAligned",         "CentreAligned",         "Justified",
    "WordWrapLeftAligned", "WordWrapRightAligned", "WordWrapCentreAligned", "WordWrapJustified"};
constexpr const char* kFramePieces[] = {"Background",       "TopLeftCorner",     "TopRightCorner",
                                        "BottomLeftCorner", "BottomRightCorner", "LeftEdge",
                                        "RightEdge",        "TopEdge",           "BottomEdge"};

template <class Enum>
Enum valueOf(Names names, const String& text, Enum fallback) {
    const auto found = std::find(names.begin(), names.end(), text);
    return found == names.end() ? fallback : static_cast<Enum>(found - names.begin());
}

String textOf(Names names, int value, int fallback = 0) {
    return names[static_cast<size_t>(value) < names.size() ? value : fallback];
}

}  // namespace

// clang-format off
VerticalFormatting SkinXMLHelper::stringToVertFormat(const String& text) { return valueOf(kVertFormats, text, VF_TOP_ALIGNED); }
HorizontalFormatting SkinXMLHelper::stringToHorzFormat(const String& text) { return valueOf(kHorzFormats, text, HF_LEFT_ALIGNED); }
VerticalAlignment SkinXMLHelper::stringToVertAlignment(const String& text) { return valueOf(kVertAlignments, text, VA_TOP); }
HorizontalAlignment SkinXMLHelper::stringToHorzAlignment(const String& text) { return valueOf(kHorzAlignments, text, HA_LEFT); }
DimensionType SkinXMLHelper::stringToDimensionType(const String& text) { return valueOf(kDimensionTypes, text, DT_INVALID); }
VerticalTextFormatting SkinXMLHelper::stringToVertTextFormat(const String& text) { return valueOf(kVertAlignments, text, VTF_TOP_ALIGNED); }
HorizontalTextFormatting SkinXMLHelper::stringToHorzTextFormat(const String& text) { return valueOf(kHorzTextFormats, text, HTF_LEFT_ALIGNED); }
FontMetricType SkinXMLHelper::stringToFontMetricType(const String& text) { return valueOf(kFontMetrics, text, FMT_HORZ_EXTENT); }
DimensionOperator SkinXMLHelper::stringToDimensionOperator(const String& text) { return valueOf(kOperators, text, DOP_NOOP); }
FrameImageComponent SkinXMLHelper::stringToFrameImageComponent(const String& text) { return valueOf(kFramePieces, text, FIC_BACKGROUND); }

String SkinXMLHelper::vertFormatToString(VerticalFormatting value) { return textOf(kVertFormats, value); }
String SkinXMLHelper::horzFormatToString(HorizontalFormatting value) { return textOf(kHorzFormats, value); }
String SkinXMLHelper::vertAlignmentToString(VerticalAlignment value) { return textOf(kVertAlignments, value); }
String SkinXMLHelper::horzAlignmentToString(HorizontalAlignment value) { return textOf(kHorzAlignments, value); }
String SkinXMLHelper::dimensionTypeToString(DimensionType value) { return textOf(kDimensionTypes, value, DT_INVALID); }
String SkinXMLHelper::vertTextFormatToString(VerticalTextFormatting value) { return textOf(kVertAlignments, value); }
String SkinXMLHelper::horzTextFormatToString(HorizontalTextFormatting value) { return textOf(kHorzTextFormats, value); }
String SkinXMLHelper::fontMetricTypeToString(FontMetricType value) { return textOf(kFontMetrics, value); }
String SkinXMLHelper::dimensionOperatorToString(DimensionOperator value) { return textOf(kOperators, value); }
String SkinXMLHelper::frameImageComponentToString(FrameImageComponent value) { return textOf(kFramePieces, value); }
// clang-format on

}  // namespace Gui
