#pragma once

#include <cstdint>

#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"
#include "gui/core/values/UDim.h"

namespace Gui {

class Image;

/// The text forms of values in layouts, looks, animations and scripts (docs/formats/gui.md).
/// Reading stops at the first mismatch; fields not reached are 0, colours opaque black.
class PropertyHelper {
public:
    static String boolToString(bool value);
    static String intToString(int value);
    static String uintToString(unsigned value);
    static String ulongToString(unsigned long value);
    static String int64_tToString(int64_t value);
    static String floatToString(float value);
    static String sizeToString(const Size& value);
    static String pointToString(const Vector2& value);
    static String vector3ToString(const Vector3& value);
    static String rectToString(const Rect& value);
    static String udimToString(const UDim& value);
    static String uvector2ToString(const UVector2& value);
    static String urectToString(const URect& value);
    static String uboxToString(const UBox& value);
    static String colourToString(const colour& value);
    static String colourRectToString(const ColourRect& value);
    /// Empty for null.
    static String imageToString(const Image* image);

    /// True for "True" and "true" only.
    static bool stringToBool(const String& text);
    static int stringToInt(const String& text);
    static unsigned stringToUint(const String& text);
    static int64_t stringToInt64(const String& text);
    static float stringToFloat(const String& text);
    static Size stringToSize(const String& text);
    static Vector2 stringToPoint(const String& text);
    /// A text that begins with "w" is a quaternion, answered as three angles in degrees.
    static Vector3 stringToVector3(const String& text);
    static Rect stringToRect(const String& text);
    static UDim stringToUDim(const String& text);
    static UVector2 stringToUVector2(const String& text);
    static URect stringToURect(const String& text);
    static UBox stringToUBox(const String& text);
    static colour stringToColour(const String& text);
    /// A text of eight characters is one colour for all corners.
    static ColourRect stringToColourRect(const String& text);
    /// Reads "set:NAME image:NAME". An imageset that is not defined yet is loaded from "NAME.imageset", unless the
    /// name holds "..": such texts may come from other players. Null when there is no such image; never throws.
    static const Image* stringToImage(const String& text);
};

}  // namespace Gui
