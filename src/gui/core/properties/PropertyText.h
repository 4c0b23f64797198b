/*
 * Chooses, at compile time, how a value type is turned into text and back. Property tables look up
 * PropertyText for the decayed result type of a getter, then call its toString when reading and
 * its fromString when writing. Enumerations go through a list of names, strings pass unchanged,
 * and the other types forward to a pair of PropertyHelper functions. A type without a
 * specialisation does not compile, since the general template is only declared.
 */
#pragma once

#include <cstddef>
#include <type_traits>

#include "gui/core/properties/PropertyHelper.h"

namespace Gui {

/// The text form of a value type: `toString(value)` and `fromString(text)`. Specialise it for a new type.
template <class Value>
struct PropertyText;

// One row of an enumeration's list. The name is a bare pointer, so it must outlive the list, as a
// string literal does.
template <class Enum>
struct EnumName {
    Enum value;
    const char* name;
};

/// An enumeration gets its text form from a list of names. The first entry also stands for any text or value that
/// is not listed; a value listed twice is written with its first name.
///
///     template <>
///     inline constexpr EnumName<Side> kEnumNames<Side>[] = {{Side::Left, "Left"}, {Side::Right, "Right"}};
template <class Enum>
inline constexpr std::nullptr_t kEnumNames = nullptr;

// Covers enumerations as a whole, so a new one needs only its kEnumNames list. Without that list
// the loops below would run over a nullptr, which does not compile.
template <class Enum>
requires std::is_enum_v<Enum>
struct PropertyText<Enum> {
    static String toString(Enum value) {
        for (const auto& entry : kEnumNames<Enum>) {
            if (entry.value == value) return entry.name;
        }
        // An unlisted value does not survive a round trip: it is written as the first name and
        // read back as the first value.
        return kEnumNames<Enum>[0].name;
    }
    static Enum fromString(const String& text) {
        for (const auto& entry : kEnumNames<Enum>) {
            if (text == entry.name) return entry.value;
        }
        // With the Side list above, "Right" matches the second entry, while "Top" matches none and
        // gives Side::Left.
        return kEnumNames<Enum>[0].value;
    }
};

// Both directions return a reference to their argument, so the result must be copied before that
// argument dies; TypedProperty::get does so by returning a String by value.
template <>
struct PropertyText<String> {
    static const String& toString(const String& value) { return value; }
    static const String& fromString(const String& text) { return text; }
};

// Holds the two functions as constants that are called like static methods. Each must have a
// single overload, or auto cannot be deduced.
template <auto write, auto read>
struct PropertyTextBy {
    static constexpr auto toString = write;
    static constexpr auto fromString = read;
};

// clang-format off
template <> struct PropertyText<bool>         : PropertyTextBy<PropertyHelper::boolToString,       PropertyHelper::stringToBool> {};
template <> struct PropertyText<int>          : PropertyTextBy<PropertyHelper::intToString,        PropertyHelper::stringToInt> {};
template <> struct PropertyText<unsigned>     : PropertyTextBy<PropertyHelper::uintToString,       PropertyHelper::stringToUint> {};
template <> struct PropertyText<unsigned long>: PropertyTextBy<PropertyHelper::ulongToString,      PropertyHelper::stringToUint> {};
// Written as a number, not as a character: 65 becomes "65", not "A".
template <> struct PropertyText<utf16>        : PropertyText<unsigned> {};
template <> struct PropertyText<int64_t>      : PropertyTextBy<PropertyHelper::int64_tToString,    PropertyHelper::stringToInt64> {};
template <> struct PropertyText<float>        : PropertyTextBy<PropertyHelper::floatToString,      PropertyHelper::stringToFloat> {};
// Passes through float in both directions, so it keeps float precision: 16777217 is already
// 16777216 when it reaches floatToString.
template <> struct PropertyText<double>       : PropertyText<float> {};
template <> struct PropertyText<Size>         : PropertyTextBy<PropertyHelper::sizeToString,       PropertyHelper::stringToSize> {};
template <> struct PropertyText<Vector2>      : PropertyTextBy<PropertyHelper::pointToString,      PropertyHelper::stringToPoint> {};
template <> struct PropertyText<Vector3>      : PropertyTextBy<PropertyHelper::vector3ToString,    PropertyHelper::stringToVector3> {};
template <> struct PropertyText<Rect>         : PropertyTextBy<PropertyHelper::rectToString,       PropertyHelper::stringToRect> {};
template <> struct PropertyText<UDim>         : PropertyTextBy<PropertyHelper::udimToString,       PropertyHelper::stringToUDim> {};
template <> struct PropertyText<UVector2>     : PropertyTextBy<PropertyHelper::uvector2ToString,   PropertyHelper::stringToUVector2> {};
template <> struct PropertyText<URect>        : PropertyTextBy<PropertyHelper::urectToString,      PropertyHelper::stringToURect> {};
template <> struct PropertyText<UBox>         : PropertyTextBy<PropertyHelper::uboxToString,       PropertyHelper::stringToUBox> {};
template <> struct PropertyText<colour>       : PropertyTextBy<PropertyHelper::colourToString,     PropertyHelper::stringToColour> {};
template <> struct PropertyText<ColourRect>   : PropertyTextBy<PropertyHelper::colourRectToString, PropertyHelper::stringToColourRect> {};
// Matches const Image* exactly; a getter that returns a plain Image* finds no text form.
template <> struct PropertyText<const Image*> : PropertyTextBy<PropertyHelper::imageToString,      PropertyHelper::stringToImage> {};
// clang-format on

}  // namespace Gui
