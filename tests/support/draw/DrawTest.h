#pragma once

#include <gtest/gtest.h>

#include "support/draw/DrawDevice.h"

/// The base of tests that draw in 2D: a frame has begun on a black screen. A test that leaves a GL error behind fails.
///
/// Pictures lie half a pixel nearer the camera than shapes, which moves their edges outwards by up to half a pixel at
/// the screen's sides: keep away from those where a test compares exact bounds.
class DrawTest : public testing::Test, protected DrawDevice {
protected:
    explicit DrawTest(int width = 1280, int height = 720,
                      const Zandrel::ParticleManagerFactory& makeParticleManager = {},
                      Zandrel::FileIOManager* io = nullptr)
        : DrawDevice(width, height, makeParticleManager, io) {
        mRenderer.Begin(ToColor(kBlack));
    }
    ~DrawTest() override { EXPECT_EQ(HeadlessGL::TakeError(), 0u) << "a GL error was left behind"; }

    static constexpr Zandrel::QVCOLOR ToColor(Rgba color) { return {color.a, color.r, color.g, color.b}; }

    /// A picture of one colour.
    int LoadSolid(Rgba color) { return LoadPicture(Frame(4, 4, color)); }

    /// A picture of 64 by 64 pixels whose quarters are red and green above, blue and yellow below.
    int LoadQuarters() {
        return LoadPicture(Frame(64, 64, kRed)
                               .Fill({32, 0, 64, 32}, kGreen)
                               .Fill({0, 32, 32, 64}, kBlue)
                               .Fill({32, 32, 64, 64}, kYellow));
    }

    Zandrel::MRenderer& mRenderer = Renderer();
};
