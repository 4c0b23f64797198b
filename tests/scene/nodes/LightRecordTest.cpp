/*
 * Takes moveable lights through the stream and back. A Python script writes the bytes,
 * MStaticLightInfo reads them, and its output is compared with the same bytes. As the script is a
 * separate writer, a mistake made alike in the C++ reader and writer would still show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/lights/MStaticLightInfo.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

/// The moveable lights of a place, as the independent writer lays them out, read and written again to the same bytes.
TEST(MoveableLightRecords, ReadWhatTheWriterWritesAndWriteItBackTheSame) {
    const Bytes written = RunFormats(R"(
from formats.light import *
emit("lights", moveable_lights({
    -2: None,
    3: light(POINT, color=(1.0, 0.5, 0.25, 0.5), position=(0.0, 5.0, 0.0), range_=10.0),
    7: light(SPOT, position=(0.0, 10.0, 0.0), direction=(0.0, -1.0, 0.0), range_=20.0, theta=0.5, phi=1.0),
}))
)")["lights"];

    MStaticLightInfo info;
    MemoryStream in(written);
    in << info;
    // The count includes id -2, whose entry is present but holds no light.
    ASSERT_EQ(info.GetMoveableLights().size(), 3u);
    EXPECT_FALSE(info.GetMoveableLight(-2)) << "an id may stand without a light";

    const LightDataPtr point = info.GetMoveableLight(3);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->mType, LT_Point);
    EXPECT_EQ(point->mColor.g, 0.5f);
    EXPECT_EQ(point->mPosition.y, 5.0f);
    EXPECT_EQ(point->mRange, 10.0f);

    const LightDataPtr spot = info.GetMoveableLight(7);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->mType, LT_Spot);
    // The record holds full angles and the light half-angle cosines: theta 0.5 gives cos 0.25, phi
    // 1.0 gives cos 0.5.
    EXPECT_NEAR(spot->mCosHalfInner, std::cos(0.25), 1e-6) << "a spot's cosines come from its angles";
    EXPECT_NEAR(spot->mCosHalfOuter, std::cos(0.5), 1e-6);

    MemoryStream out;
    out << info;
    // Comparing the whole output also covers the fields that were not checked one by one above.
    EXPECT_EQ(out.Bytes(), written);
}
