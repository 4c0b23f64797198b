#pragma once

#include "support/gui/DefaultLook.h"
#include "support/gui/GuiTest.h"

namespace Gui {

/// The base of tests that use the "DefaultLook/..." window types.
class DefaultLookTest : public testing::Test, public DefaultLookHarness {
protected:
    using Names = std::vector<std::string>;
};

}  // namespace Gui
