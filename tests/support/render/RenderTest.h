#pragma once

#include <gtest/gtest.h>

#include "render/RenderStatePool.h"
#include "support/render/HeadlessGL.h"

/// The base of tests that draw: a running render system on a screen cleared to black. A test that leaves a GL error
/// behind fails.
class RenderTest : public testing::Test {
protected:
    explicit RenderTest(int width = 16, int height = 16) : mDevice(width, height) { ClearTo(kBlack); }
    ~RenderTest() override { EXPECT_EQ(HeadlessGL::TakeError(), 0u) << "a GL error was left behind"; }

    /// Colour and depth of the bound target.
    static void ClearTo(Rgba color) { Fennibar::RSIClear(true, color.ToArgb(), true, 1.0f, false, 0); }

    Frame Screen() const { return mDevice.ReadScreen(); }

    RenderDevice mDevice;
};
