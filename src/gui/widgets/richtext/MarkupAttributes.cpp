/*
 * Turns attribute texts into colours, numbers and go-to targets, and hands back the caller's
 * default where there is nothing to read. Each lookup goes through Find; Int narrows what Int64
 * has read, and ReadGoToTarget is put together from those two. No state is kept between calls.
 */
#include "gui/widgets/richtext/MarkupAttributes.h"

#include <charconv>
#include <limits>

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/xml/XMLAttributes.h"

namespace Gui::MarkupAttributes {
namespace {

// Null means absent, so a caller can tell a missing attribute from one whose text is empty.
const String* Find(const XMLAttributes& attributes, const char* name) {
    return attributes.exists(name) ? &attributes.getValue(String(name)) : nullptr;
}

}  // namespace

ColourRect Colours(const XMLAttributes& attributes, const char* name, const ColourRect& absent) {
    const String* value = Find(attributes, name);
    return value ? ColourRect(PropertyHelper::stringToColour(*value)) : absent;
}

int64_t Int64(const XMLAttributes& attributes, const char* name, int64_t absent) {
    const String* value = Find(attributes, name);
    if (!value) return absent;
    const std::string text = value->toUtf8();
    // from_chars accepts a minus sign but neither leading blanks nor a plus, so those are stepped
    // over first. An empty text stops at its terminator, fails to parse and gives the default.
    const char* first = text.c_str();
    while (*first == ' ') ++first;
    if (*first == '+') ++first;
    int64_t number = 0;
    const auto [end, error] = std::from_chars(first, text.c_str() + text.size(), number);
    // On overflow from_chars leaves the number untouched, so the sign alone picks the limit.
    if (error == std::errc::result_out_of_range) {
        return *first == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return error == std::errc() ? number : absent;
}

int Int(const XMLAttributes& attributes, const char* name, int absent) {
    // Saturates a second time: 3000000000 fits Int64 and comes out here as 2147483647.
    const int64_t number = Int64(attributes, name, absent);
    return static_cast<int>(
        std::clamp<int64_t>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float Float(const XMLAttributes& attributes, const char* name, float absent) {
    const String* value = Find(attributes, name);
    if (!value) return absent;
    const std::string text = value->toUtf8();
    const char* first = text.c_str();
    while (*first == ' ') ++first;
    float number = absent;
    const auto [end, error] = std::from_chars(first, text.c_str() + text.size(), number);
    // Text behind the number is ignored, so "1.5px" gives 1.5. A number out of range gives the
    // default, not a limit as in Int64.
    return error == std::errc() ? number : absent;
}

GoToTarget ReadGoToTarget(const XMLAttributes& attributes) {
    GoToTarget target;
    target.mapId = Int(attributes, "m");
    target.x = Int(attributes, "x");
    target.y = Int(attributes, "y");
    target.npcId = Int(attributes, "npcid");
    target.npcKey = Int64(attributes, "npckey");
    target.coachman = Int(attributes, "j");
    // Absent counts as 1; any other value, one that is no number too, means not directly.
    target.goDirectly = !attributes.exists("goto") || Int(attributes, "goto") == 1;
    target.special = Int(attributes, "special");
    return target;
}

}  // namespace Gui::MarkupAttributes
