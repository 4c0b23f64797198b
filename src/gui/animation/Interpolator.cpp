/*
 * Blends property values that are given and returned as text: the texts are parsed, combined as
 * typed values and written back. Linear interpolators weight both values by the position and add
 * them, while switching ones pick one of the two. The helpers hide the differences between whole
 * numbers, floats and compound types, so that one template serves all linear types. The factory at
 * the end pairs each type with the name it is looked up by.
 */
#include "gui/animation/Interpolator.h"

#include <limits>

#include "gui/core/properties/PropertyText.h"

namespace Gui {
namespace {

/// A whole number is truncated, and stops at the ends of its range.
template <class Value, class Computed>
Value narrowed(const Computed& computed) {
    // Converting a NaN or an out-of-range number to an integer is undefined, and clamp would let a
    // NaN through, hence the separate test. Clamping in double keeps the int and unsigned limits
    // exact. For int, 2.9 becomes 2 and -2.9 becomes -2; for unsigned, -3 becomes 0.
    if constexpr (std::is_integral_v<Value>) {
        using Limits = std::numeric_limits<Value>;
        if (std::isnan(computed)) return 0;
        return static_cast<Value>(std::clamp<double>(computed, Limits::min(), Limits::max()));
    } else {
        return computed;
    }
}

template <class Value>
auto scaled(const Value& value, float factor) {
    // The branches are tried in order: plain numbers go through float, so that a fraction of an
    // integer survives, and types with a product by a float use it. The rest are multiplied by a
    // UDim that carries the factor in both parts.
    if constexpr (std::is_arithmetic_v<Value>) {
        return static_cast<float>(value) * factor;
    } else if constexpr (requires { value* factor; }) {
        return value * factor;
    } else {
        return value * UDim(factor, factor);
    }
}

template <class Value>
Value sum(const Value& a, const Value& b) {
    // Adding in double avoids integer overflow: for int, 2147483647 plus 1 stays at 2147483647.
    if constexpr (std::is_integral_v<Value>) {
        return narrowed<Value>(static_cast<double>(a) + b);
    } else {
        return a + b;
    }
}

template <class Value>
Value blend(const String& text1, const String& text2, float position) {
    using Text = PropertyText<Value>;
    // Narrowed only after adding. For int, 1 and 3 at 0.5 give 0.5 + 1.5 = 2, where narrowing each
    // part first would give 0 + 1 = 1.
    return narrowed<Value>(scaled(Text::fromString(text1), 1 - position) + scaled(Text::fromString(text2), position));
}

class NamedInterpolator : public Interpolator {
public:
    explicit NamedInterpolator(const char* type) : mType(type) {}
    const String& getType() const override { return mType; }

private:
    String mType;
};

template <class Value>
class LinearInterpolator final : public NamedInterpolator {
    using Text = PropertyText<Value>;

public:
    using NamedInterpolator::NamedInterpolator;

    String interpolateAbsolute(const String& value1, const String& value2, float position) override {
        return Text::toString(blend<Value>(value1, value2, position));
    }
    String interpolateRelative(const String& base, const String& value1, const String& value2,
                               float position) override {
        return Text::toString(sum(Text::fromString(base), blend<Value>(value1, value2, position)));
    }
    String interpolateRelativeMultiply(const String& base, const String& value1, const String& value2,
                                       float position) override {
        // The two values are read as plain floats whatever the type of the base. For int, base 10
        // with values 1 and 2 at 0.5 gives 10 * 1.5 = 15.
        return Text::toString(narrowed<Value>(scaled(Text::fromString(base), blend<float>(value1, value2, position))));
    }
};

/// For values with nothing between them: switches half way. Only a text can be added to its base.
template <class Value>
class SwitchingInterpolator final : public NamedInterpolator {
    using Text = PropertyText<Value>;

public:
    using NamedInterpolator::NamedInterpolator;

    String interpolateAbsolute(const String& value1, const String& value2, float position) override {
        // Position 0.49 still gives the first value, 0.5 the second. Parsing and writing back puts
        // the text in the form of the type.
        return Text::toString(Text::fromString(position < 0.5f ? value1 : value2));
    }
    String interpolateRelative(const String& base, const String& value1, const String& value2,
                               float position) override {
        const String value = interpolateAbsolute(value1, value2, position);
        return std::is_same_v<Value, String> ? base + value : value;
    }
    // These values have no product with a number, so the base comes back unchanged.
    String interpolateRelativeMultiply(const String& base, const String&, const String&, float) override {
        return base;
    }
};

}  // namespace

// The names must differ, as the manager keeps the first interpolator of a type and logs the
// others. A name need not match the C++ type: "Point" stands for Vector2.
std::vector<std::unique_ptr<Interpolator>> createBasicInterpolators() {
    std::vector<std::unique_ptr<Interpolator>> all;
    all.push_back(std::make_unique<SwitchingInterpolator<String>>("String"));
    all.push_back(std::make_unique<LinearInterpolator<float>>("float"));
    all.push_back(std::make_unique<LinearInterpolator<int>>("int"));
    all.push_back(std::make_unique<LinearInterpolator<unsigned>>("uint"));
    all.push_back(std::make_unique<SwitchingInterpolator<bool>>("bool"));
    all.push_back(std::make_unique<LinearInterpolator<Size>>("Size"));
    all.push_back(std::make_unique<LinearInterpolator<Vector2>>("Point"));
    all.push_back(std::make_unique<LinearInterpolator<Vector3>>("Vector3"));
    all.push_back(std::make_unique<LinearInterpolator<Rect>>("Rect"));
    all.push_back(std::make_unique<LinearInterpolator<colour>>("colour"));
    all.push_back(std::make_unique<LinearInterpolator<ColourRect>>("ColourRect"));
    all.push_back(std::make_unique<LinearInterpolator<UDim>>("UDim"));
    all.push_back(std::make_unique<LinearInterpolator<UVector2>>("UVector2"));
    all.push_back(std::make_unique<LinearInterpolator<URect>>("URect"));
    all.push_back(std::make_unique<LinearInterpolator<UBox>>("UBox"));
    return all;
}

}  // namespace Gui
