/*
 * Follows texture-coordinate animations from a time to the offset or rotation they set. The first
 * tests ask the animation data directly for the offset at a given time. Later ones create a
 * controller for the data, give it a RecordingPass as its target and read back what it wrote while
 * playing or seeking. The last ones check the limit on texture layers and compare the stored form
 * with the bytes of the Python writer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "base/log/MAssert.h"
#include "scene/material/MMaterialAnimation.h"
#include "scene/material/MStandardMaterialData.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

/// Writes down what controllers set.
struct RecordingPass final : IMMaterialPassData {
    MString GetShaderMacro(MModelNode*, IMRenderTarget*) const override { return {}; }
    // Texts are appended, not replaced, so the string shows how often and in what order the
    // setters were called. It stays empty while nothing is set.
    void SetUVTransform0(const SVector2& offset) override { mSet += Text("uv0", offset); }
    void SetUVTransform1(const SVector2& offset) override { mSet += Text("uv1", offset); }
    void SetTextureLayerUVTrans(int layer, const SVector2& offset) override {
        mSet += Text(("layer" + std::to_string(layer)).c_str(), offset);
    }
    void SetTextureLayerUVRotate(int layer, const MMatrix& rotation) override {
        mLayer = layer;
        mRotation = rotation;
    }

    static std::string Text(const char* what, const SVector2& offset) {
        return MString::Printf("%s(%g,%g) ", what, offset.x, offset.y);
    }

    std::string mSet;
    int mLayer = -1;
    MMatrix mRotation;
};

// Rounds to five decimals so that offsets from float arithmetic can be compared with ==.
SVector2 Near(SVector2 offset) {
    return {std::round(offset.x * 1e5f) / 1e5f, std::round(offset.y * 1e5f) / 1e5f};
}

}  // namespace

TEST(UVAnimation, ScrollingWrapsEveryFourUnitsKeepingItsSign) {
    MUVSpeedAnimationData scroll;
    scroll.mSpeedU = 1.5f;
    scroll.mSpeedV = -1.5f;
    // At time 3 the speeds give 4.5 and -4.5, which wrap to 0.5 and -0.5; at time 8 they give 12
    // and -12, whole multiples of four.
    const struct {
        float time;
        SVector2 offset;
    } cases[] = {{0, {0, 0}}, {2, {3, -3}}, {3, {0.5f, -0.5f}}, {8, {0, 0}}};
    for (const auto& c : cases) EXPECT_EQ(Near(scroll.Update(c.time)), c.offset) << c.time;
}

TEST(UVAnimation, ASheetStepsRowByRowOneCellPerFrameTime) {
    MUVRowColumnAnimationData sheet;
    sheet.mRows = 2;
    sheet.mColumns = 3;
    sheet.mFrameTime = 100;
    const SVector2 expected[] = {{0, 0},          {1 / 3.f, 0},    {2 / 3.f, 0}, {0, 0.5f},
                                 {1 / 3.f, 0.5f}, {2 / 3.f, 0.5f}, {0, 0}};
    for (int step = 0; step < 7; ++step) {
        // The extra millisecond keeps each sample clear of a cell's edge. Step 3 is 301 ms and so
        // cell 3, which is column 0 of row 1; step 6 runs past the last cell and starts over.
        EXPECT_EQ(Near(sheet.Update(step * 0.1f + 0.001f)), Near(expected[step])) << step;
    }
    // Clocks past the unsigned millisecond range hold its last count (4294967295 / 100 = 42949672, cell 4), as the
    // devices' conversion saturates; what is not a time is cell 0.
    const struct {
        float time;
        SVector2 offset;
    } outside[] = {{5e6f, {1 / 3.f, 0.5f}}, {1e30f, {1 / 3.f, 0.5f}}, {-2.0f, {0, 0}}, {std::nanf(""), {0, 0}}};
    for (const auto& c : outside) EXPECT_EQ(Near(sheet.Update(c.time)), Near(c.offset)) << c.time;

    // A sheet without cells or without a positive frame time has nothing to step through and stays
    // at the first cell.
    const struct { int rows, columns, frameTime; } empty[] = {{0, 3, 100}, {2, -1, 100}, {2, 3, 0}, {2, 3, -5}};
    for (const auto& c : empty) {
        sheet.mRows = c.rows;
        sheet.mColumns = c.columns;
        sheet.mFrameTime = c.frameTime;
        EXPECT_EQ(sheet.Update(0.5f), (SVector2{0, 0})) << c.rows << "x" << c.columns << " at " << c.frameTime;
    }
    // Rows times columns goes far beyond a 32-bit int here. The count is held at 4294967295, which
    // falls in row 2, so y stays tiny.
    sheet.mRows = sheet.mColumns = 0x7FFFFFFF;
    sheet.mFrameTime = 1;
    EXPECT_LT(sheet.Update(1e9f).y, 1.0f) << "a huge sheet costs nothing";
}

TEST(UVAnimation, ARandomCellIsOneOfTheSheetButTheLast) {
    // The seed makes the draws repeatable, and 200 of them are plenty to meet all three allowed
    // cells. The fourth, at (0.5, 0.5), must not turn up.
    srand48(7);
    MUVRowColumnRandomAnimationData sheet;
    sheet.mRows = 2;
    sheet.mColumns = 2;
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 200; ++i) {
        const SVector2 offset = sheet.Update(0);
        seen.insert({offset.x, offset.y});
    }
    EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{0, 0}, {0.5f, 0}, {0, 0.5f}}));
}

TEST(UVAnimation, ControllersWriteTheirOffsetIntoTheTarget) {
    RecordingPass pass;
    MUVSpeedAnimationData scroll;
    scroll.mSpeedU = 1;
    scroll.mRepeatTime = 5;
    MTextureLayerUVSpeedAnimationData layerScroll(0, 10, 1, 0, 2, 3);
    MTextureLayerUVRowColumnAnimationData layerSheet(1, 4, 10, 250, 0, 5);
    MTextureLayerUVRowColumnRandomAnimationData layerRandom(1, 1, 10, 100, 0, 6);
    // Each text follows from half a second of play. At half speed the sheet gets 250 ms, exactly
    // one frame, hence column 1 of 4. The random sheet has a single cell, so its result is
    // certain.
    const struct {
        IMAnimationData* data;
        float speed;
        const char* set;
    } cases[] = {
        {&scroll, 1, "uv0(0.5,0) "},
        {&layerScroll, 1, "layer3(0,1) "},
        {&layerSheet, 0.5f, "layer5(0.25,0) "},
        {&layerRandom, 1, "layer6(0,0) "},
    };
    for (const auto& c : cases) {
        pass.mSet.clear();
        const MAnimationCtrlPtr controller = c.data->CreateAnimCtrl(nullptr);
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->GetAnimationData(), c.data);
        EXPECT_EQ(controller->GetCtrlType(), IMAnimationController::kCtrlMaterial);
        // This half second must not count: added to the one below, it would bring the scroll to 1
        // instead of 0.5.
        controller->AdvanceTime(0.5f);
        EXPECT_EQ(pass.mSet, "") << "stopped, and without a target";
        dynamic_cast<IMaterialAnimationController&>(*controller).SetTarget(&pass);
        controller->SetPlaySpeed(c.speed);
        controller->Play();
        controller->AdvanceTime(0.5f);
        EXPECT_EQ(pass.mSet, c.set) << c.data->GetType();
    }
    EXPECT_EQ(scroll.CreateAnimCtrl(nullptr)->GetRepeatTime(), 5) << "the repeat time is the datum's";

    pass.mSet.clear();
    scroll.mUVSet = 1;
    const MAnimationCtrlPtr seeking = scroll.CreateAnimCtrl(nullptr);
    dynamic_cast<IMaterialAnimationController&>(*seeking).SetTarget(&pass);
    // Seeking writes the offset at once, without Play, unlike the rotating layer further down.
    seeking->SeekToTime(0.25f);
    EXPECT_EQ(pass.mSet, "uv1(0.25,0) ");
}

TEST(UVAnimation, ARandomControllerChangesCellOnlyOncePerFrameTime) {
    RecordingPass pass;
    MUVRowColumnRandomAnimationData sheet;
    sheet.mFrameTime = 100;
    MRandomUVAnimationController controller(&sheet);
    controller.SetTarget(&pass);
    controller.Play();
    // After 60 ms the frame time of 100 ms is not up; at 120 ms it is, and a cell is set. Another
    // 60 ms later the next change is not yet due, so the text has not grown.
    controller.AdvanceTime(0.06f);
    EXPECT_EQ(pass.mSet, "");
    controller.AdvanceTime(0.06f);
    EXPECT_EQ(pass.mSet, "uv0(0,0) ");
    controller.AdvanceTime(0.06f);
    EXPECT_EQ(pass.mSet, "uv0(0,0) ");
}

TEST(UVAnimation, ARotatingLayerTurnsAboutTheTextureNormalAtItsSpeed) {
    RecordingPass pass;
    MTextureLayerUVRotateAnimationData spin(4, 0.5f);
    const MAnimationCtrlPtr controller = spin.CreateAnimCtrl(nullptr);
    dynamic_cast<IMaterialAnimationController&>(*controller).SetTarget(&pass);
    EXPECT_EQ(controller->GetRepeatTime(), 1);
    EXPECT_EQ(controller->GetMaxAnimTime(), 3.4e38f);
    controller->Play();
    // Two seconds at a speed of 0.5 make a turn of 1 radian. The sine is compared by size only,
    // which leaves the direction of the turn open.
    controller->AdvanceTime(2);
    EXPECT_EQ(pass.mLayer, 4);
    EXPECT_NEAR(pass.mRotation.m[0][0], std::cos(1.0f), 1e-6);
    EXPECT_NEAR(pass.mRotation.m[1][1], std::cos(1.0f), 1e-6);
    EXPECT_NEAR(std::fabs(pass.mRotation.m[0][1]), std::sin(1.0f), 1e-6);
    EXPECT_EQ(pass.mRotation.m[2][2], 1.0f);
    controller->SeekToTime(0);
    EXPECT_EQ(controller->GetCurrentTime(), 0.0f);
    EXPECT_NEAR(pass.mRotation.m[0][0], std::cos(1.0f), 1e-6) << "seeking does not apply";
}

TEST(UVAnimation, LayerEightIsRefused) {
    EXPECT_THROW(MTextureLayerUVSpeedAnimationData(0, 1, 1, 1, 1, 8), MAssertException);
    EXPECT_THROW(MTextureLayerUVRowColumnAnimationData(2, 2, 1, 50, 0, 8), MAssertException);
    EXPECT_THROW(MTextureLayerUVRowColumnRandomAnimationData(2, 2, 1, 50, 0, 8), MAssertException);
    EXPECT_THROW(MTextureLayerUVRotateAnimationData(8, 1), MAssertException);
    // Layer 7 is the highest accepted. The rotating type takes the layer as its first argument,
    // the other three as their last.
    EXPECT_NO_THROW(MTextureLayerUVRotateAnimationData(7, 1));
}

TEST(UVAnimation, BodiesAreWhatThePythonWriterWrites) {
    const NamedBytes bodies = RunFormats(R"(
from formats.material import *
emit('speed', uv_speed(1.5, -2.0, max_time=3.0, uv_set=1, repeat=4).body)
emit('sheet', uv_row_column(2, 3, frame_time=100, max_time=0.6).body)
)");
    MUVSpeedAnimationData speed;
    MemoryStream speedIn(bodies.at("speed"));
    // Serialize takes its direction from the stream: one made from bytes is read, an empty one is
    // written to. Writing from a clone below shows that Clone carries the stored fields as well.
    speed.Serialize(speedIn);
    EXPECT_EQ(speed.mMaxTime, 3.0f);
    EXPECT_EQ(speed.mUVSet, 1);
    EXPECT_EQ(speed.mRepeatTime, 4);
    EXPECT_EQ(speed.mSpeedU, 1.5f);
    EXPECT_EQ(speed.mSpeedV, -2.0f);
    MemoryStream speedOut;
    speed.Clone()->Serialize(speedOut);
    EXPECT_EQ(speedOut.Bytes(), bodies.at("speed"));

    MUVRowColumnAnimationData sheet;
    MemoryStream sheetIn(bodies.at("sheet"));
    sheet.Serialize(sheetIn);
    EXPECT_EQ(sheet.mRows, 2);
    EXPECT_EQ(sheet.mColumns, 3);
    EXPECT_EQ(sheet.mFrameTime, 100);
    EXPECT_EQ(sheet.GetMaxAnimTime(), 0.6f);
    MemoryStream sheetOut;
    sheet.Clone()->Serialize(sheetOut);
    EXPECT_EQ(sheetOut.Bytes(), bodies.at("sheet"));

    MTextureLayerUVRotateAnimationData spin;
    // The limit on layers holds for loaded data too, not only in the constructors.
    MemoryStream spinIn(std::vector<unsigned char>{9, 0, 0, 0});
    EXPECT_THROW(spin.Serialize(spinIn), MAssertException) << "layer 9";
}
