/*
 * Reads typed values out of a map of text. The number readers fetch their text through the string
 * overload, so they share its length limit and its rule that a missing key leaves the value
 * untouched.
 */
#include "world/particles/ValueMap.h"

#include <cmath>

#include "base/text/StringUtil.h"
#include "world/particles/ParticleFiles.h"

namespace Zandrel {
namespace {

constexpr size_t kMaxValueLength = 256;
constexpr size_t kCellWidth = 5;

template <class T, class Convert>
bool ReadNumber(const ValueMap& map, std::string_view key, T& value, Convert convert) {
    std::string text;
    if (!ReadProperty(map, key, text)) return false;
    value = convert(text.c_str());
    return true;
}

}  // namespace

// Plucking "a,b" at "," answers "a" and leaves "b". The last field stays in the text, so a loop
// has to notice the end by itself. An empty separator counts as not found, since find would match
// it at 0 and never advance.
std::string_view PluckFirstField(std::string_view& text, std::string_view separator) {
    const size_t at = separator.empty() ? text.npos : text.find(separator);
    const std::string_view field = text.substr(0, at);
    if (at != text.npos) text.remove_prefix(at + separator.size());
    return field;
}

void ResetCell5Byte(std::string& cell) {
    for (size_t i = 0; i < std::min(cell.size(), kCellWidth); ++i) {
        if (cell[i] < '0' || cell[i] > '9') cell[i] = ' ';
    }
}

bool GetRightSideFromValueMap(const ValueMap& map, std::string_view key, std::string& value, size_t maxLength) {
    const auto found = map.find(key);
    if (found != map.end()) value = found->second.substr(0, maxLength);
    return found != map.end();
}

bool ReadProperty(const ValueMap& map, std::string_view key, std::string& value) {
    return GetRightSideFromValueMap(map, key, value, kMaxValueLength);
}

bool ReadProperty(const ValueMap& map, std::string_view key, int& value) {
    return ReadNumber(map, key, value, Fennibar::_ctoi);
}

bool ReadProperty(const ValueMap& map, std::string_view key, long& value) {
    return ReadNumber(map, key, value, Fennibar::_ctol);
}

bool ReadProperty(const ValueMap& map, std::string_view key, float& value) {
    return ReadNumber(map, key, value, [](const char* text) {
        // Infinity and NaN become 0, so that they cannot spread through later arithmetic.
        const float number = Fennibar::_ctof(text);
        return std::isfinite(number) ? number : 0.0f;
    });
}

bool ReadProperty(const ValueMap& map, std::string_view key, PATHPOINT& value) {
    std::string columns;
    if (!ReadProperty(map, key, columns)) return false;
    // Takes the next five characters off the front. A short line is no error, as substr and erase
    // at 0 are valid even on an empty string.
    const auto next = [&] {
        std::string cell = columns.substr(0, kCellWidth);
        columns.erase(0, kCellWidth);
        ResetCell5Byte(cell);
        return Fennibar::_ctoi(cell.c_str());
    };
    // This order is the column order of the text, x before y in each point.
    for (POINT* point : {&value.point, &value.editorPoint, &value.controlIn, &value.controlOut}) {
        point->x = next();
        point->y = next();
    }
    return true;
}

}  // namespace Zandrel
