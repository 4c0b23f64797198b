/*
 * Checks the static hooks through which a host hands over its render system and its view
 * parameters. Both tests work on global state: the settings record, which the first test saves and
 * puts back, and the frame manager's registry, which the fixture empties after each test. The view
 * parameters are followed from the hook through the currently selected frame to the projection
 * that comes out of it.
 */
#include "framework/host/GZandrel.h"

#include "scene/frame/MRenderFrame2D.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

/// A frame that is not the 2D one.
class OtherFrame final : public IMRenderFrame {
public:
    OtherFrame() : IMRenderFrame("Other") {}
    void BuildRenderFrame() override {}
    void Render() override {}
};

class HostHooks : public RenderTest {
protected:
    // The manager is a singleton and outlives the fixture, and the parameter test begins by
    // relying on no frame being there.
    ~HostHooks() override { MRenderFrameManager::GetInstance()->UnregisterAllRenderFrame(); }

    MountedRoot mFiles{MountedRoot::kWithData};
};

TEST_F(HostHooks, TheHostsRenderSystemIsRecordedAsSuppliedByIt) {
    // Without this copy the global settings would go on pointing at the local renderSystem after
    // the test returns.
    const SAppSettings saved = gSAppSettings;
    int renderSystem = 0;
    GZandrel::SetRenderSystem(&renderSystem);
    EXPECT_EQ(gSAppSettings.mRenderSystemType, 3u);
    EXPECT_EQ(static_cast<void*>(gSAppSettings.mExternalRenderSystem), &renderSystem);
    gSAppSettings = saved;
}

TEST_F(HostHooks, RenderParametersReachTheSelectedTwoDFrameOnly) {
    MRenderFrameManager& frames = *MRenderFrameManager::GetInstance();
    GZandrel::UpdateRenderParameters(64, 48, 500);  // no frame: nothing to reach
    GZandrel::SetDefaultRenderState();

    const auto frame = MakeRefCounted<MRenderFrame2D>();
    frame->BuildRenderFrame();
    ASSERT_TRUE(frames.RegisterRenderFrame(frame));
    ASSERT_TRUE(frames.RegisterRenderFrame(MakeRefCounted<OtherFrame>()));
    ASSERT_TRUE(frames.SelectRenderFrame("Other"));
    GZandrel::UpdateRenderParameters(64, 48, 500);
    EXPECT_EQ(frame->GetFar(), 100000.0f) << "the 2D frame is not the current one";

    ASSERT_TRUE(frames.SelectRenderFrame(MRenderFrame2D::kName));
    GZandrel::UpdateRenderParameters(64, 48, 500);
    EXPECT_EQ(frame->GetFar(), 500.0f);
    // An orthographic box of 64 x 48 from depth 0 to 500: its far top right corner is clip space's.
    const MVector4 corner = frame->GetProjection().TransformPoint3({32, 24, 500});
    EXPECT_FLOAT_EQ(corner.x / corner.w, 1);
    EXPECT_FLOAT_EQ(corner.y / corner.w, 1);
    EXPECT_FLOAT_EQ(corner.z / corner.w, 1);
    // A far depth of 0 would leave a box without any depth, so it is refused by an assertion.
    EXPECT_THROW(GZandrel::UpdateRenderParameters(64, 48, 0), MAssertException);
    GZandrel::SetDefaultRenderState();
}

}  // namespace
}  // namespace Fennibar
