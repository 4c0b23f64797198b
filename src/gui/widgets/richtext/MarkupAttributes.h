#pragma once

#include <cstdint>

#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"

namespace Gui {

class XMLAttributes;

/// How the rich edit boxes' markup readers take values from attributes. Markup comes from scripts and the server, so
/// none of these throws: a value that is not a number reads as the default, and so does an absent one.
namespace MarkupAttributes {

/// Up to eight hexadecimal digits AARRGGBB after optional blanks, on all four corners; text that is not hexadecimal
/// gives opaque black.
ColourRect Colours(const XMLAttributes& attributes, const char* name, const ColourRect& absent);
/// A decimal number with an optional sign; digits past the range saturate.
int64_t Int64(const XMLAttributes& attributes, const char* name, int64_t absent = 0);
int Int(const XMLAttributes& attributes, const char* name, int absent = 0);
float Float(const XMLAttributes& attributes, const char* name, float absent);

/// Where a go-to link leads: the attributes "m", "x", "y", "npcid", "npckey", "j", "goto" and "special".
struct GoToTarget {
    int mapId = 0;
    int x = 0;
    int y = 0;
    int npcId = 0;
    int64_t npcKey = 0;
    int coachman = 0;
    bool goDirectly = true;  ///< "goto" equals 1; absent counts as 1, a value that is no number as 0.
    int special = 0;
};
GoToTarget ReadGoToTarget(const XMLAttributes& attributes);

}  // namespace MarkupAttributes
}  // namespace Gui
