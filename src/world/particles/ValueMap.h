#pragma once

#include <map>
#include <string>
#include <string_view>

// The keys and values of a particle definition, and their conversions.
namespace Zandrel {

struct PATHPOINT;

using ValueMap = std::map<std::string, std::string, std::less<>>;

/// Answers what stands before the first `separator` and leaves in `text` what follows it. Without a separator it
/// answers the whole text, and leaves it.
std::string_view PluckFirstField(std::string_view& text, std::string_view separator);

/// Turns all but digits among the first five bytes into spaces.
void ResetCell5Byte(std::string& cell);

/// Each is false, and leaves `value` alone, when the key is missing. What is no number reads as 0.
bool GetRightSideFromValueMap(const ValueMap& map, std::string_view key, std::string& value, size_t maxLength);
bool ReadProperty(const ValueMap& map, std::string_view key, int& value);
bool ReadProperty(const ValueMap& map, std::string_view key, long& value);
bool ReadProperty(const ValueMap& map, std::string_view key, float& value);
bool ReadProperty(const ValueMap& map, std::string_view key, std::string& value);
/// Eight numbers in columns of five characters.
bool ReadProperty(const ValueMap& map, std::string_view key, PATHPOINT& value);

}  // namespace Zandrel
