#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "support/gui/GuiHarness.h"

namespace Gui {

/// The base of tests that need a System. GuiHarness and InputDriver say what it offers.
class GuiTest : public testing::Test, public GuiHarness {
protected:
    using GuiHarness::GuiHarness;
    /// Of windows or events, for comparing with Render() and TakeEvents().
    using Names = std::vector<std::string>;
};

inline void PrintTo(const Vector2& v, std::ostream* out) {
    *out << '(' << v.x << ", " << v.y << ')';
}

inline void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << '[' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ']';
}

}  // namespace Gui
