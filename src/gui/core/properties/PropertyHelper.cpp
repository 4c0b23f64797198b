/*
 * Converts the GUI's value types to text and back. Writers format through print and most readers
 * parse through scan, so the two formats of a type must be changed together. Readers report no
 * errors: a field that cannot be read keeps the value it had before the scan.
 */
#include "gui/core/properties/PropertyHelper.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace Gui {
namespace {

// The colour that a reader answers when it finds no hexadecimal digits.
constexpr argb_t kOpaqueBlack = 0xFF000000;
constexpr String::size_type kColourDigits = 8;

// The attribute makes the compiler check the arguments against the format. Text beyond the buffer
// would be cut off, so a longer format needs a larger buffer.
[[gnu::format(printf, 1, 2)]] String print(const char* format, ...) {
    char text[192];  // the longest form is a UBox: eight numbers of at most 13 characters, and 40 around them
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    return text;
}

// Parsing stops at the first mismatch and leaves the later fields untouched, so callers must
// initialise them. Here %g stores a float, not a double.
[[gnu::format(scanf, 2, 3)]] void scan(const String& text, const char* format, ...) {
    va_list fields;
    va_start(fields, format);
    std::vsscanf(text.toUtf8().c_str(), format, fields);
    va_end(fields);
}

Vector3 quaternionToDegrees(float w, float x, float y, float z) {
    constexpr float kDegreesPerRadian = 57.29578f;
    constexpr float kPi = std::numbers::pi_v<float>;
    const float unit = w * w + x * x + y * y + z * z;
    const float test = y * z + w * x;
    // Leaves before the division by unit further down, which would be 0 / 0.
    if (unit == 0) return {};
    if (test > 0.5f * unit) return Vector3(kPi, 0, 2 * std::atan2(y, w)) * kDegreesPerRadian;
    if (test < -0.5f * unit) return Vector3(-kPi, 0, -2 * std::atan2(y, w)) * kDegreesPerRadian;
    // The two tests above keep the argument of asin between -1 and 1. For w 0.866 and x 0.5 with y
    // and z zero, test is 0.433, asin(0.866) gives 60 degrees about x, and the other two angles
    // are 0.
    return Vector3(std::asin(2 * test / unit), std::atan2(2 * (w * y - x * z), 1 - 2 * (x * x + y * y)),
                   std::atan2(2 * (w * z - x * y), 1 - 2 * (x * x + z * z))) *
           kDegreesPerRadian;
}

}  // namespace

String PropertyHelper::boolToString(bool value) {
    return value ? "True" : "False";
}

bool PropertyHelper::stringToBool(const String& text) {
    // Just these two spellings count as true; "TRUE", "1" and " true" are all false.
    return text == "True" || text == "true";
}

String PropertyHelper::intToString(int value) {
    return print("%d", value);
}

// Whole numbers are read with strtoll and strtoull, which saturate where a long run of digits would overflow.

int PropertyHelper::stringToInt(const String& text) {
    // Text without a leading number gives 0, and anything after the digits is ignored: "12px"
    // gives 12. The clamp turns "3000000000" into 2147483647.
    const long long value = std::strtoll(text.toUtf8().c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

String PropertyHelper::uintToString(unsigned value) {
    return print("%u", value);
}

// The minus sign is handled apart because strtoull accepts it and wraps in 64 bits, which the min
// would then flatten: "-2" would give 4294967295 instead of 4294967294.
unsigned PropertyHelper::stringToUint(const String& text) {
    // The string needs a name, as `start` points into it until the end of the function.
    const std::string digits = text.toUtf8();
    const char* start = digits.c_str();
    while (std::isspace(static_cast<unsigned char>(*start))) ++start;
    // A negative number wraps round, as it always has; one too long for its sign saturates.
    if (*start == '-') return static_cast<unsigned>(stringToInt(text));
    // "5000000000" gives 4294967295.
    return static_cast<unsigned>(std::min<unsigned long long>(std::strtoull(start, nullptr, 10), UINT_MAX));
}

String PropertyHelper::ulongToString(unsigned long value) {
    return print("%lu", value);
}

String PropertyHelper::int64_tToString(int64_t value) {
    // The cast makes the argument match %lld where int64_t is a plain long.
    return print("%lld", static_cast<long long>(value));
}

int64_t PropertyHelper::stringToInt64(const String& text) {
    return std::strtoll(text.toUtf8().c_str(), nullptr, 10);
}

String PropertyHelper::floatToString(float value) {
    // %g keeps six significant digits, so 0.1234567 is written as "0.123457" and does not read
    // back exactly.
    return print("%g", value);
}

float PropertyHelper::stringToFloat(const String& text) {
    float value = 0;
    scan(text, " %g", &value);
    return value;
}

String PropertyHelper::sizeToString(const Size& value) {
    return print("w:%g h:%g", value.width, value.height);
}

Size PropertyHelper::stringToSize(const String& text) {
    Size value;
    // With "w:5" alone, the width is set and the height keeps its default. The other readers of
    // several fields treat a short text in the same way.
    scan(text, " w:%g h:%g", &value.width, &value.height);
    return value;
}

String PropertyHelper::pointToString(const Vector2& value) {
    return print("x:%g y:%g", value.x, value.y);
}

Vector2 PropertyHelper::stringToPoint(const String& text) {
    Vector2 value;
    scan(text, " x:%g y:%g", &value.x, &value.y);
    return value;
}

String PropertyHelper::vector3ToString(const Vector3& value) {
    return print("x:%g y:%g z:%g", value.x, value.y, value.z);
}

Vector3 PropertyHelper::stringToVector3(const String& text) {
    Vector3 value;
    // A leading 'w' marks a quaternion, which is answered as three angles in degrees: "w:0.866
    // x:0.5 y:0 z:0" gives about 60, 0, 0. The letter must be the very first character, since a
    // space before it selects the plain form.
    if (text.view().starts_with(u'w')) {
        float w = 0;
        scan(text, "w:%g x:%g y:%g z:%g", &w, &value.x, &value.y, &value.z);
        return quaternionToDegrees(w, value.x, value.y, value.z);
    }
    scan(text, " x:%g y:%g z:%g", &value.x, &value.y, &value.z);
    return value;
}

String PropertyHelper::rectToString(const Rect& value) {
    return print("l:%g t:%g r:%g b:%g", value.left, value.top, value.right, value.bottom);
}

Rect PropertyHelper::stringToRect(const String& text) {
    Rect value;
    scan(text, " l:%g t:%g r:%g b:%g", &value.left, &value.top, &value.right, &value.bottom);
    return value;
}

String PropertyHelper::udimToString(const UDim& value) {
    return print("{%g,%g}", value.scale, value.offset);
}

UDim PropertyHelper::stringToUDim(const String& text) {
    UDim value;
    // A space in the format matches any run of white space, even none, so "{0.5,10}" and "{ 0.5 ,
    // 10 }" read alike.
    scan(text, " { %g , %g }", &value.scale, &value.offset);
    return value;
}

String PropertyHelper::uvector2ToString(const UVector2& value) {
    return print("{{%g,%g},{%g,%g}}", value.x.scale, value.x.offset, value.y.scale, value.y.offset);
}

UVector2 PropertyHelper::stringToUVector2(const String& text) {
    UVector2 value;
    scan(text, " { { %g , %g } , { %g , %g } }", &value.x.scale, &value.x.offset, &value.y.scale, &value.y.offset);
    return value;
}

String PropertyHelper::urectToString(const URect& value) {
    // The names bind to the members by position, so this depends on the order in which URect
    // declares them.
    const auto& [min, max] = value;
    return print("{{%g,%g},{%g,%g},{%g,%g},{%g,%g}}", min.x.scale, min.x.offset, min.y.scale, min.y.offset, max.x.scale,
                 max.x.offset, max.y.scale, max.y.offset);
}

URect PropertyHelper::stringToURect(const String& text) {
    URect value;
    auto& [min, max] = value;
    scan(text, " { { %g , %g } , { %g , %g } , { %g , %g } , { %g , %g } }", &min.x.scale, &min.x.offset, &min.y.scale,
         &min.y.offset, &max.x.scale, &max.x.offset, &max.y.scale, &max.y.offset);
    return value;
}

String PropertyHelper::uboxToString(const UBox& value) {
    // All four sides are of one kind, so the compiler would not notice if UBox declared them in
    // another order.
    const auto& [top, left, bottom, right] = value;
    return print("{top:{%g,%g},left:{%g,%g},bottom:{%g,%g},right:{%g,%g}}", top.scale, top.offset, left.scale,
                 left.offset, bottom.scale, bottom.offset, right.scale, right.offset);
}

UBox PropertyHelper::stringToUBox(const String& text) {
    UBox value;
    // Bound by reference, so that the scan writes straight into `value`.
    auto& [top, left, bottom, right] = value;
    // The labels must come in this order; at the first one that differs, the remaining sides keep
    // their defaults.
    scan(text, " { top: { %g , %g } , left: { %g , %g } , bottom: { %g , %g } , right: { %g , %g } }", &top.scale,
         &top.offset, &left.scale, &left.offset, &bottom.scale, &bottom.offset, &right.scale, &right.offset);
    return value;
}

String PropertyHelper::colourToString(const colour& value) {
    // Zeros pad the number to eight digits, the length by which stringToColourRect knows a single
    // colour.
    return print("%.8X", value.getARGB());
}

colour PropertyHelper::stringToColour(const String& text) {
    argb_t value = kOpaqueBlack;
    // Shorter numbers fill from the right: "FF0000" reads as 00FF0000, with an alpha of zero.
    scan(text, " %8X", &value);
    return value;
}

String PropertyHelper::colourRectToString(const ColourRect& value) {
    return print("tl:%.8X tr:%.8X bl:%.8X br:%.8X", value.topLeft.getARGB(), value.topRight.getARGB(),
                 value.bottomLeft.getARGB(), value.bottomRight.getARGB());
}

ColourRect PropertyHelper::stringToColourRect(const String& text) {
    // Eight characters cannot hold the labelled form, so they are taken as one colour for the
    // whole rectangle.
    if (text.length() == kColourDigits) return stringToColour(text);
    argb_t corner[] = {kOpaqueBlack, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack};
    // Corners that are not reached stay opaque black: "tl:FFFFFFFF" alone sets the top left to
    // white and leaves the other three black.
    scan(text, "tl:%8X tr:%8X bl:%8X br:%8X", &corner[0], &corner[1], &corner[2], &corner[3]);
    return {corner[0], corner[1], corner[2], corner[3]};
}

}  // namespace Gui
