#pragma once

#include <memory>
#include <vector>

#include "gui/core/text/String.h"

namespace Gui {

/// Blends the values of one type, all in their property text form. It has no state, and serves every animation.
/// The position runs from 0, the first value, to 1, the second; some progressions go a little beyond.
class Interpolator {
public:
    virtual ~Interpolator() = default;

    virtual const String& getType() const = 0;
    virtual String interpolateAbsolute(const String& value1, const String& value2, float position) = 0;
    /// The base plus the blend.
    virtual String interpolateRelative(const String& base, const String& value1, const String& value2,
                                       float position) = 0;
    /// The base times the blend of two plain numbers.
    virtual String interpolateRelativeMultiply(const String& base, const String& value1, const String& value2,
                                               float position) = 0;
};

/// One for each type that docs/formats/animations.md lists.
std::vector<std::unique_ptr<Interpolator>> createBasicInterpolators();

}  // namespace Gui
