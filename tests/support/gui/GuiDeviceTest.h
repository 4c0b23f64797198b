#pragma once

#include "support/gui/GuiDevice.h"
#include "support/gui/GuiTest.h"

namespace Gui {

/// The base of tests that look at the GUI's pixels; GuiDevice says what it offers. A GL error left behind fails.
class GuiDeviceTest : public testing::Test, public GuiDevice {
protected:
    using GuiDevice::GuiDevice;
    ~GuiDeviceTest() override { EXPECT_EQ(HeadlessGL::TakeError(), 0u) << "a GL error was left behind"; }
};

}  // namespace Gui
