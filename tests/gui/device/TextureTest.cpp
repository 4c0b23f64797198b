/*
 * Follows textures from file or memory to the screen, and through sharing, destruction, device
 * resets and background loading. Pictures are written to the test's file store, loaded through the
 * renderer or an imageset, and judged by the frame drawn or by the exception thrown. With
 * asynchronous loading on, a texture starts out as loading, and the test has to call
 * updateTextureLoadingStates until it is finished. The last test destroys textures and whole
 * devices while such loads may still be running.
 */
#include <thread>

#include "gui/core/support/Exceptions.h"
#include "gui/device/DeviceRenderer.h"
#include "gui/device/DeviceTexture.h"
#include "gui/resources/ImagesetManager.h"
#include "support/gui/GuiDeviceTest.h"
#include "support/imaging/ImageFiles.h"

namespace Gui {
namespace {

// The red corner shows whether the picture is flipped or scaled wrongly.
const Frame kPicture = Frame(8, 4, kGreen).Fill({0, 0, 2, 2}, kRed);

class DeviceTextures : public GuiDeviceTest {
protected:
    DeviceTexture& Load(const String& file, float priority) {
        return static_cast<DeviceTexture&>(mRenderer.createTexture(file, "", priority));
    }

    // Loops until the load has finished or failed, without a time limit. The renderer is polled on
    // each turn because this thread has to take over the result.
    void FinishLoading(const Texture& texture) {
        while (static_cast<const DeviceTexture&>(texture).isLoading()) {
            std::this_thread::yield();
            mRenderer.updateTextureLoadingStates();
        }
    }
};
using DeviceTextureThreads = DeviceTextures;

TEST_F(DeviceTextures, OnlyAMissingOrEmptyFileIsNotFoundAndOtherFailuresNameTheFileAndWhy) {
    mFiles.Write("/empty.png", "");
    // The first 60 bytes still hold the PNG signature and header, 33 bytes together, so the file
    // is recognised and fails only in its pixel data.
    mFiles.Write("/cut.png", kPicture.EncodePng().substr(0, 60));
    mFiles.Write("/text.png", "no picture at all");
    // Both sides are within 65535, but 3600000000 pixels exceed the limit on the area, which must
    // be noticed from the header alone as the data is tiny.
    mFiles.Write("/huge.png", WithClaimedSize(kPicture.EncodePng(), 60000, 60000));
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"/missing.png", "DeviceRenderer::createTexture: file not found"},
        {"/empty.png", "DeviceRenderer::createTexture: file not found"},
        {"/cut.png", "DeviceRenderer::createTexture: /cut.png: damaged picture data"},
        {"/text.png", "DeviceRenderer::createTexture: /text.png: no kind of picture that can be read"},
        {"/huge.png",
         "DeviceRenderer::createTexture: /huge.png: a picture of 60000 x 60000 pixels, beyond 67108864 "
         "pixels or 65535 a side"},
    };
    for (const auto& c : cases) {
        try {
            Load(c.file, 1);
            ADD_FAILURE() << c.file << " was loaded";
        } catch (const FileIOException& failure) {
            EXPECT_EQ(failure.getMessage(), c.message) << c.file;
        }
    }
}

TEST_F(DeviceTextures, AFileIsUploadedOnce) {
    mFiles.Write("/shared.png", kPicture.EncodePng());
    const DeviceTexture& first = Load("/shared.png", 1);
    const DeviceTexture& second = Load("/shared.png", 0);
    // Both textures share one engine texture. Its texel scaling is one over the size, 1/8 and 1/4.
    EXPECT_EQ(second.getEngineTexture().Get(), first.getEngineTexture().Get());
    EXPECT_EQ(second.getTexelScaling(), Vector2(0.125f, 0.25f));
}

TEST_F(DeviceTextures, TexturesAndWindowsMayGoInEitherOrder) {
    const Image& image = AddImage("picture", kPicture);
    Window* first = AddPicture(image, {0, 0, 8, 4});
    const Frame expected = Draw();
    const int firstID = static_cast<DeviceTexture*>(image.getImageset()->getTexture())->getID();

    mWindows.destroyWindow(first);
    // This frame lets go of the destroyed window and of the texture it was the last to use, so the
    // next picture loads the file again under a new ID.
    Draw();
    AddPicture(image, {0, 0, 8, 4});
    EXPECT_EQ(Draw(), expected);
    EXPECT_NE(static_cast<DeviceTexture*>(image.getImageset()->getTexture())->getID(), firstID)
        << "the texture goes with its last window";

    // The window's geometry still refers to the destroyed texture, so it has to be rebuilt before
    // the next draw.
    mRenderer.destroyAllTextures();
    EXPECT_EQ(Draw(), expected) << "the window builds its geometry again";
}

TEST_F(DeviceTextures, CoverageWrittenInPartsIsTintedAndOutlastsTheContext) {
    Texture& texture = mRenderer.createTexture();
    // Null data only reserves the space, which counts as uncovered until it is written. The width
    // of 5 makes rows that are not a multiple of four bytes.
    texture.loadFromMemory(nullptr, {5, 4}, Texture::PF_A8, false);
    const uint8_t covered[] = {255, 255, 255, 255, 255, 255};
    texture.updataFromMemory(covered, {1, 2, 4, 4}, Texture::PF_A8);
    // This area reaches past the 5 by 4 texture and is ignored as a whole. Even its one texel
    // inside, (4, 3), stays uncovered.
    texture.updataFromMemory(covered, {4, 3, 6, 5}, Texture::PF_A8);
    AddPicture(ImagesetManager::getSingleton().create("glyphs", texture).defineImage("all", {0, 0, 5, 4}, {}),
               {10, 10, 15, 14}, 0xFFFFFF00);

    // Texels {1, 2, 4, 4} land at {11, 12, 14, 14} as the picture starts at (10, 10). Coverage
    // carries no colour, so the yellow is the window's tint.
    const Frame expected = Frame(320, 240, kBlue).Fill({11, 12, 14, 14}, kYellow);
    EXPECT_EQ(Draw(kBlue), expected);
    ResetDevice();
    EXPECT_EQ(Draw(kBlue), expected);
}

TEST_F(DeviceTextures, AnEtcPictureTakesItsAlphaFromItsLowerHalf) {
    // One block is eight bytes for 4 by 4 pixels. The length is given because the zero bytes would
    // otherwise end the string.
    const auto block = [](const char* rgb) { return std::string(rgb, 3) + std::string(5, '\0'); };
    const std::string red = block("\xFF\0\0"), opaque = block("\xFF\xFF\xFF"), clear = block("\0\0\0");
    // The 8 by 16 picture has two blocks in each of its four rows. Four red ones fill the upper
    // half; below, the left block of each row is opaque and the right one clear.
    mFiles.Write("/atlas.pkm", PkmHeader(8, 16, 8, 16) + red + red + red + red + opaque + clear + opaque + clear);
    Imageset& atlas = ImagesetManager::getSingleton().createFromImageFile("atlas", "/atlas.pkm");
    AddPicture(atlas.defineImage("upper", {0, 0, 8, 8}, {}), {10, 10, 18, 18});

    constexpr int kTolerance = 4;  // each block adds 2 to its colour
    const Frame screen = Draw(kBlue);
    // Only the left four columns are opaque, so 4 by 8 pixels are red and the blue background
    // shows through the rest.
    EXPECT_EQ(screen.BoundsOf(kRed, kTolerance), (PixelBox{10, 10, 14, 18}));
    EXPECT_EQ(screen.Count(kBlue, kTolerance), 320 * 240 - 4 * 8);
}

TEST_F(DeviceTextures, ImpossibleMemoryImagesAreRefused) {
    Texture& texture = mRenderer.createTexture();
    EXPECT_THROW(texture.loadFromMemory(nullptr, {4, 4}, static_cast<Texture::PixelFormat>(2), false),
                 RendererException);
    for (const float width : {0.0f, -1.0f, 1e9f}) {
        EXPECT_THROW(texture.loadFromMemory(nullptr, {width, 4}, Texture::PF_RGBA, false), RendererException);
    }
}

TEST_F(DeviceTextureThreads, BackgroundLoadGivesTheSamePixelsAndHoldsBackTheChildren) {
    const Image& dot = AddImage("dot", Frame(1, 1, kBlue));
    Window* immediate = AddPicture(AddImage("now", kPicture), {0, 0, 8, 4});
    AddPicture(dot, {6, 2, 8, 4}, 0xFFFFFFFF, immediate);
    const Frame expected = Draw();
    immediate->hide();

    mSystem.SetLoadAsyncEnable(true);
    const Image& later = AddImage("later", kPicture);
    AddPicture(dot, {6, 2, 8, 4}, 0xFFFFFFFF, AddPicture(later, {0, 0, 8, 4}));
    // The dot's own texture is ready, yet it stays hidden as long as its parent's picture is
    // loading.
    EXPECT_EQ(Draw(), Frame(320, 240));

    FinishLoading(*later.getImageset()->getTexture());
    EXPECT_EQ(Draw(), expected);
    // A second frame would show it if the texture coordinates were scaled again after the load.
    EXPECT_EQ(Draw(), expected) << "the coordinates are scaled once";
}

TEST_F(DeviceTextureThreads, FailedBackgroundLoadIsLoggedAndLetsTheChildrenDraw) {
    const Image& dot = AddImage("dot", Frame(1, 1, kBlue));
    // Loads the dot before asynchronous loading is switched on, so that only the absent file takes
    // the background way.
    dot.getImageset()->getTexture();
    mSystem.SetLoadAsyncEnable(true);
    Imageset& missing = ImagesetManager::getSingleton().createFromImageFile("missing", "/missing.png");
    AddPicture(dot, {1, 1, 3, 3}, 0xFFFFFFFF, AddPicture(missing.defineImage("all", {0, 0, 8, 4}, {}), {0, 0, 8, 4}));
    Draw();

    FinishLoading(*missing.getTexture());
    // The parent has nothing to show, but its failed load counts as finished and no longer holds
    // back the child.
    EXPECT_EQ(Draw(), Frame(320, 240).Fill({1, 1, 3, 3}, kBlue));
    EXPECT_TRUE(mLog.Contains("Unable to load '/missing.png'"));
}

TEST(DeviceShutdownThreads, TexturesAndRendererMayGoWhileFilesAreInFlight) {
    for (int round = 0; round < 3; ++round) {
        const auto gui = std::make_unique<GuiDevice>(8, 8);
        gui->mFiles.Write("/big.png", Frame(128, 128, kRed).EncodePng());
        for (int i = 0; i < 40; ++i) {
            Texture& texture = gui->mRenderer.createTexture("/big.png", "", 0);
            // Half of the textures go right after their load was requested, and the others are
            // left for the device to take down at the end of the round.
            if (i % 2 == 0) gui->mRenderer.destroyTexture(texture);
        }
        gui->mRenderer.updateTextureLoadingStates();
        EXPECT_THAT(gui->mLog.errors, testing::IsEmpty());
    }
}

}  // namespace
}  // namespace Gui
