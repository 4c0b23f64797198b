/*
 * Checks the table of shared render targets: the size and format of its slots, which names it
 * refuses, and when it makes a target anew. Some slots follow the screen's size and others have a
 * fixed one. A target is made when its slot is first asked for and then shared, while its GPU
 * objects may come later still, so the tests ask for them before reading a size. Resizing means
 * changing the viewport and then telling the table.
 */
#include "render/targets/MGlobalRenderTargetTextures.h"

#include "../textures/TextureTesting.h"
#include "render/Format.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

using Table = MGlobalRenderTargetTextures;

// Width and height differ, so swapped sides would show. Half the screen is 32x16 and a quarter
// 16x8, which no fixed slot in these tests has.
constexpr int kScreenWidth = 64;
constexpr int kScreenHeight = 32;

class GlobalRenderTargets : public RenderTest {
protected:
    GlobalRenderTargets() : RenderTest(kScreenWidth, kScreenHeight) {
        mViewport = RSICreateViewport(1, kScreenWidth, kScreenHeight, false);
    }

    static Table& Targets() { return *Table::GetInstance(); }

    /// The size of the slot's target once its GPU objects exist.
    static std::pair<int, int> SizeOf(Table::ETextureName name) {
        // An empty slot gives {0, 0}, which no row expects. Otherwise GetTextureRSI makes the GPU
        // objects that InfoOf reads the size from.
        const auto target = Targets().GetRenderTargetByName(name);
        if (!target) return {0, 0};
        target->GetTextureRSI();
        return {InfoOf(*target).mWidth, InfoOf(*target).mHeight};
    }

    void ResizeViewport(int width, int height) {
        // The viewport changes before the table hears of it, because the renewed targets take
        // their size from the viewport.
        RSIUpdateViewport(mViewport, width, height, false);
        Targets().OnViewportResize();
    }

    RSIViewportPtr mViewport;
};

TEST_F(GlobalRenderTargets, EachSlotHasTheSizeAndFormatOfItsRow) {
    const struct {
        int name;
        std::pair<int, int> size;
        EFormat format;
    } cases[] = {
        {1, {64, 32}, EF_RGBA8},   {4, {64, 32}, EF_RGBA8},      {5, {32, 16}, EF_RGBA8},    {8, {32, 16}, EF_RGBA8},
        {9, {512, 512}, EF_RGBA8}, {11, {2048, 2048}, EF_RGBA8}, {14, {256, 256}, EF_RGBA8}, {16, {64, 64}, EF_RGBA8},
        {17, {16, 8}, EF_RGBA8},   {20, {16, 8}, EF_RGBA8},      {28, {64, 32}, EF_RGBA8},   {33, {64, 32}, EF_RGBA8},
        {34, {64, 32}, EF_RGBA8},
    };
    for (const auto& c : cases) {
        const auto name = static_cast<Table::ETextureName>(c.name);
        // SizeOf goes first because it also makes the GPU objects that the format check reads.
        EXPECT_EQ(SizeOf(name), c.size) << c.name;
        EXPECT_EQ(InfoOf(*Targets().GetRenderTargetByName(name)).mFormat, c.format) << c.name;
        // Asking twice must give the same object, so users of a slot share one target.
        EXPECT_EQ(Targets().GetRenderTargetByName(name), Targets().GetRenderTargetByName(name)) << c.name;
    }

    const auto screen = Targets().GetRenderTargetByName(Table::RT_BackBuffer);
    ASSERT_TRUE(dynamic_cast<MBackBufferRenderTarget*>(screen.Get()));
    EXPECT_FALSE(screen->GetSurfaceRSI()) << "slot 0 stands for the screen";
}

TEST_F(GlobalRenderTargets, ReservedFormatSlotsAreEmptyWhereTheDeviceLacksTheFormat) {
    gRenderSystemFormats[EF_Reserved32].mSupported = false;
    for (const int name : {21, 22, 23}) {
        EXPECT_FALSE(Targets().GetRenderTargetByName(static_cast<Table::ETextureName>(name))) << name;
        // The second request checks that a slot found empty stays empty and does not fail in
        // another way.
        EXPECT_FALSE(Targets().GetRenderTargetByName(static_cast<Table::ETextureName>(name))) << name;
    }
    // Once the format is supported, slot 22 can be made although it was empty before, so an empty
    // answer is not remembered.
    gRenderSystemFormats[EF_Reserved32].mSupported = true;
    EXPECT_TRUE(Targets().GetRenderTargetByName(static_cast<Table::ETextureName>(22)));
}

TEST_F(GlobalRenderTargets, DepthAndCubeSlotsHaveTheSizeOfTheirRow) {
    const struct {
        int name;
        std::pair<int, int> size;
        EFormat format;
    } cases[] = {
        {0, {64, 32}, EF_Depth24Stencil8},
        {1, {2048, 2048}, EF_Depth24Stencil8},
        {6, {64, 64}, EF_Depth24Stencil8},
        {7, {64, 32}, EF_Depth32},
    };
    for (const auto& c : cases) {
        const auto buffer = Targets().GetDepthStencilBufferByName(static_cast<Table::EDepthStencilBufferName>(c.name));
        // Unlike the colour targets above, a depth buffer is expected to have its surface without
        // a further call. Stopping here also keeps a null buffer from being read below.
        ASSERT_TRUE(buffer && buffer->GetSurfaceRSI()) << c.name;
        EXPECT_EQ(std::pair(buffer->GetWidth(), buffer->GetHeight()), c.size) << c.name;
        EXPECT_EQ(buffer->GetFormat(), c.format) << c.name;
    }
    // The cube slot makes its GPU objects at once, and this driver has no cube targets.
    EXPECT_THROW(Targets().GetCubeRenderTargetByName(static_cast<Table::ECubeTextureName>(5)), MAssertException);
}

TEST_F(GlobalRenderTargets, NamesOutsideTheTableAreRefused) {
    EXPECT_THROW(Targets().GetRenderTargetByName(static_cast<Table::ETextureName>(47)), MAssertException);
    // RT_None has a name of its own but stands for no slot, so it is refused like a number past
    // the end.
    EXPECT_THROW(Targets().GetRenderTargetByName(Table::RT_None), MAssertException);
    EXPECT_THROW(Targets().GetDepthStencilBufferByName(static_cast<Table::EDepthStencilBufferName>(9)),
                 MAssertException);
    EXPECT_THROW(Targets().GetCubeRenderTargetByName(static_cast<Table::ECubeTextureName>(6)), MAssertException);
}

TEST_F(GlobalRenderTargets, AScreenSlotFollowsTheScreenEvenWhileAnotherTargetIsBound) {
    const auto fixed = Targets().GetRenderTargetByName(static_cast<Table::ETextureName>(9));
    // Binds a 512x512 target before slot 5 is first asked for. Half of the bound target would be
    // 256x256; half of the screen is 32x16.
    RSISetRenderTarget(fixed->GetSurfaceRSI());
    EXPECT_EQ(SizeOf(static_cast<Table::ETextureName>(5)), std::pair(32, 16));
    RSISetRenderTarget(RSISurfacePtr());
}

TEST_F(GlobalRenderTargets, AResizeOrAnAntiAliasingSwitchRenewsTheScreenSlotsOnly) {
    const auto half = static_cast<Table::ETextureName>(5);
    const auto fixed = static_cast<Table::ETextureName>(11);
    // Holding the old targets keeps their addresses in use, so a new target cannot land on one and
    // pass for the old.
    const auto halfBefore = Targets().GetRenderTargetByName(half);
    const auto fixedBefore = Targets().GetRenderTargetByName(fixed);
    const auto depthBefore = Targets().GetDepthStencilBufferByName(Table::DSB_Scene);

    ResizeViewport(40, 20);
    EXPECT_NE(Targets().GetRenderTargetByName(half), halfBefore);
    // Half of the new 40x20 screen.
    EXPECT_EQ(SizeOf(half), std::pair(20, 10));
    EXPECT_EQ(Targets().GetRenderTargetByName(fixed), fixedBefore);
    const auto depth = Targets().GetDepthStencilBufferByName(Table::DSB_Scene);
    EXPECT_NE(depth, depthBefore);
    EXPECT_EQ(std::pair(depth->GetWidth(), depth->GetHeight()), std::pair(40, 20));

    // Taken again after the resize, so that the next comparison sees the effect of the switch
    // alone. Switching off is checked in the same way, since both directions must renew the slot.
    const auto halfResized = Targets().GetRenderTargetByName(half);
    MEngineSettings::GetInstance()->mAntiAliasing.Switch(true);
    EXPECT_NE(Targets().GetRenderTargetByName(half), halfResized);
    EXPECT_EQ(Targets().GetRenderTargetByName(fixed), fixedBefore);
    const auto halfSwitched = Targets().GetRenderTargetByName(half);
    MEngineSettings::GetInstance()->mAntiAliasing.Switch(false);
    EXPECT_NE(Targets().GetRenderTargetByName(half), halfSwitched);
}

TEST_F(GlobalRenderTargets, TargetsKeepTheirSizeThroughADeviceReset) {
    // The new size differs from the 64x32 the fixture starts with, so a reset that fell back to
    // the starting size would show.
    ResizeViewport(40, 20);
    const auto full = Targets().GetRenderTargetByName(static_cast<Table::ETextureName>(1));
    full->GetTextureRSI();
    mDevice.ResetDevice();
    EXPECT_TRUE(full->GetTextureRSIPtr()) << "made again by the reset";
    // Slot 1 existed before the reset and is rebuilt by it, while slot 2 is first asked for
    // afterwards. Both must end up with the resized screen.
    EXPECT_EQ(SizeOf(static_cast<Table::ETextureName>(1)), std::pair(40, 20));
    EXPECT_EQ(SizeOf(static_cast<Table::ETextureName>(2)), std::pair(40, 20)) << "one made after the reset";
}

}  // namespace
}  // namespace Fennibar
