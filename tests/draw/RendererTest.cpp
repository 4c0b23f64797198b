/*
 * Exercises the renderer through GLES2 and checks the handles it returns, the pixels read back
 * from the screen and the errors it logs. Most tests share a fixture whose renderer starts
 * counting handles at 1, so the order of the creating calls decides the exact numbers they expect.
 * The later tests build renderers of their own to follow creation, a lost context and destruction.
 * The last one wraps the GLSL sources in a header and hands them to an external validator.
 */
#include <GLES2/gl2.h>

#include <filesystem>

#include "render/RSI.h"
#include "render/textures/MFileCaches.h"
#include "support/base/LogCapture.h"
#include "support/draw/DrawTest.h"
#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"

using namespace Zandrel;
using namespace Fennibar;
using Lines = std::vector<std::string>;

namespace {

// GoogleTest constructs a new fixture for each test, so the handles one test uses up do not shift
// the numbers expected in another.
class Pictures : public DrawTest {
protected:
    // The odd width makes rounding visible: scaled by 1.5 it is 1501.5, which the frame buffer
    // test expects to be cut to 1501.
    Pictures() : DrawTest(1001, 16) {}

    // Handle 0 asks for the next free number; any other value becomes the picture's handle,
    // replacing a picture that already has it. The result is the handle, or 0 if the bytes cannot
    // be loaded.
    int LoadInto(int handle, std::string_view bytes) {
        PictureInfo info;
        return mRenderer.LoadPictureFromMem(bytes.data(), static_cast<int>(bytes.size()), info, QVTEXFMT_A8R8G8B8,
                                            handle);
    }

    Rgba ColorOf(int handle) {
        // The sample at (500, 8) is the middle of the drawn rectangle, so filtering at its edges
        // cannot affect the colour. The screen is not cleared first, so a test that expects the
        // same colour repeatedly has to clear it in between.
        mRenderer.DrawPicture(handle, {480, 0, 520, 16}, 0xFFFFFFFF);
        return Screen().At(500, 8);
    }

    const std::string mRedPng = Frame(6, 3, kRed).EncodePng();
    LogCapture mLog{ELogLevel::Error};
};

// Freed handle 1 is not given out again, so the render target gets 2. Handle 3 was chosen by the
// caller, so the next picture skips it and gets 4.
TEST_F(Pictures, HandlesAreNeverReusedAndSkipThoseThatCallersChose) {
    EXPECT_EQ(mRenderer.NewPicture(1, 1), 1);
    EXPECT_TRUE(mRenderer.FreePicture(1));
    EXPECT_EQ(LoadInto(3, mRedPng), 3);
    EXPECT_EQ(mRenderer.CreateRenderTarget(1, 1), 2);
    EXPECT_EQ(LoadSolid(kGreen), 4);
    EXPECT_EQ(ColorOf(3), kRed);

    // Loading into a handle in use keeps the number and swaps the picture: 4 was green and now
    // draws red.
    EXPECT_EQ(LoadInto(4, mRedPng), 4);
    EXPECT_EQ(ColorOf(4), kRed);
    EXPECT_FALSE(mRenderer.FreePicture(1));
    EXPECT_EQ(mLog.Messages(), Lines{" FreePicture(1) Failed.\n"});
}

TEST_F(Pictures, LoadFromVirtualAndNativePathsUnderTheirName) {
    const std::string nativePath = Files().Write("/art/red.png", mRedPng);
    // The name goes in and the size comes out: a name set here replaces the path as the stored
    // name, and the load fills in the width.
    PictureInfo info{.name = "chosen"};
    const std::pair<int, std::string> loaded[] = {
        {mRenderer.LoadPicture("/art/red.png"), "/art/red.png"},
        {mRenderer.LoadPicture("/art/red.png", &info), "chosen"},
        {mRenderer.LoadPictureFromNativePath(nativePath), nativePath},
    };
    EXPECT_EQ(info.width, 6);
    for (const auto& [handle, name] : loaded) {
        PictureInfo stored;
        ASSERT_TRUE(mRenderer.GetPictureInfo(handle, stored));
        EXPECT_EQ(std::tie(stored.width, stored.height, stored.format, stored.name),
                  std::tuple(6, 3, QVTEXFMT_DEFAULT, name));
        // Wipes the red of the previous round, which would otherwise hide a picture that draws
        // nothing.
        mRenderer.Clear(0);
        EXPECT_EQ(ColorOf(handle), kRed);
    }
}

TEST_F(Pictures, LoadFromDecodedPixels) {
    // Two blue pixels, matching the 2 x 1 size that the image info declares.
    const auto pixels = MakeSafeRefCounted<MVectorResBuffer<Rgba>>(2u, kBlue);
    const SImageInfo image{.mWidth = 2, .mHeight = 1, .mMipLevels = 1, .mFormat = EF_RGBA8};
    const int handle = mRenderer.LoadImageFromBuffer("decoded", pixels, image);
    EXPECT_EQ(ColorOf(handle), kBlue);
    EXPECT_EQ(mRenderer.GetPicInfo(handle)->format, QVTEXFMT_A8R8G8B8);
    EXPECT_TRUE(glIsTexture(mRenderer.GetPictureRenderName(handle)));
}

// Each kind of failure returns 0. The closing checks show that picture 1 survived the failed load
// into its own handle, and that the next new handle is 2, so no failure used up a number.
TEST_F(Pictures, AFailedLoadTakesNoHandleAndReplacesNothing) {
    ASSERT_EQ(LoadInto(0, mRedPng), 1);
    EXPECT_EQ(LoadInto(1, "not a picture"), 0);
    // A PNG's signature and header chunk take 33 bytes, so 40 bytes keep the size but lose the
    // pixel data.
    EXPECT_EQ(LoadInto(0, mRedPng.substr(0, 40)), 0);
    EXPECT_EQ(LoadInto(0, {}), 0);
    EXPECT_EQ(mRenderer.LoadPicture("/missing.png"), 0);
    EXPECT_EQ(mRenderer.LoadPictureFromNativePath("/missing.png"), 0);
    EXPECT_EQ(mRenderer.LoadImageFromBuffer("none", nullptr, {}), 0);
    EXPECT_EQ(mRenderer.LoadImageFromBuffer("empty", MakeSafeRefCounted<MBlockResBuffer>(0u), {}), 0);
    EXPECT_EQ(mRenderer.CreateRenderTarget(-1, 4), 0);

    EXPECT_EQ(ColorOf(1), kRed);
    EXPECT_EQ(mRenderer.NewPicture(1, 1), 2);
}

TEST_F(Pictures, TheBytesOfLoadedFilesDoNotPileUp) {
    for (int i = 0; i < 10; ++i) {
        const std::string path = "/art/" + std::to_string(i) + ".png";
        Files().Write(path, mRedPng);
        ASSERT_NE(mRenderer.LoadPicture(path), 0);
    }
    // Asks for the first of ten files, whose bytes must have left the file cache by the time the
    // last one is loaded.
    EXPECT_FALSE(MImageFileManager::GetInstance()->GetData("/art/0.png"));
}

// For a width of 9, four bytes per pixel give 36, while two give 18, which is rounded up to a
// multiple of 4, hence 20. DXT5 stores 16 bytes per block of 4 x 4 pixels, and 9 pixels need 3
// blocks, hence 48. R5G6B5 reports 0, yet the call still succeeds.
TEST_F(Pictures, ThePitchFollowsTheRecordedFormat) {
    const std::pair<QVTEXTURE_FORMAT, int> cases[] = {
        {QVTEXFMT_DEFAULT, 36}, {QVTEXFMT_A4R4G4B4, 20}, {QVTEXTURE_FORMAT(827611204), 24},
        {QVTEXFMT_DXT5, 48},    {QVTEXFMT_R5G6B5, 0},
    };
    for (const auto& [format, expected] : cases) {
        // Starting at -1 tells a pitch that was written as 0 from one that was not written.
        int pitch = -1, width = 0, height = 0;
        EXPECT_TRUE(mRenderer.GetPictureInfo(mRenderer.NewPicture(9, 2, nullptr, format), pitch, width, height));
        EXPECT_EQ(std::tie(pitch, width, height), std::tuple(expected, 9, 2)) << format;
    }
}

TEST_F(Pictures, APictureWithoutATextureHasNoNameAndCannotBeSaved) {
    // The old name must be overwritten with an empty one, along with the size and the format.
    PictureInfo info{.name = "stale"};
    const int blank = mRenderer.NewPicture(64, 32, &info);
    EXPECT_EQ(std::tie(info.width, info.height, info.format, info.name), std::tuple(64, 32, QVTEXFMT_A8R8G8B8, ""));
    for (const int handle : {blank, 0, 12345}) {
        EXPECT_EQ(mRenderer.GetPictureRenderName(handle), -1);
        EXPECT_FALSE(mRenderer.SaveTextureToFile(handle, QVIFF_PNG, "unused"));
    }
}

// The last argument of the save is a folder, and the renderer picks the file's name, so the test
// only asks that the folder is no longer empty.
TEST_F(Pictures, ARenderTargetIsSavedIntoTheFolder) {
    const TempDir folder;
    const int target = mRenderer.CreateRenderTarget(8, 8);
    mRenderer.PushRenderTarget(target);
    mRenderer.PopRenderTarget();
    EXPECT_TRUE(mRenderer.SaveTextureToFile(target, QVIFF_PNG, folder.Path()));
    EXPECT_FALSE(std::filesystem::is_empty(folder.Path()));
}

// With tiling on, the R5G6B5 picture is refused and takes no handle, so the next one is still 1.
// That one has the default alpha format and reports the 600 asked for, not a power of two.
TEST_F(Pictures, TilingTakesOnlyUncompressedAlphaFormats) {
    mRenderer.SetPowerOfTwoTiling(true);
    EXPECT_EQ(mRenderer.NewPicture(600, 600, nullptr, QVTEXFMT_R5G6B5), 0);
    EXPECT_EQ(mRenderer.NewPicture(600, 600), 1);
    EXPECT_EQ(mRenderer.GetPicInfo(1)->width, 600);
}

TEST_F(Pictures, PushingWhatIsNoWholeTargetIsLogged) {
    const int target = mRenderer.CreateRenderTarget(8, 8);
    const int picture = mRenderer.NewPicture(8, 8);
    EXPECT_FALSE(mRenderer.PushRenderTarget(picture));
    EXPECT_FALSE(mRenderer.FreeRenderTarget(picture));
    // Frees the picture but leaves the target's own record, so the next push gets past the first
    // lookup and fails at the second, with the other message.
    mRenderer.FreePicture(target);
    EXPECT_FALSE(mRenderer.PushRenderTarget(target));
    EXPECT_EQ(mLog.Messages(), (Lines{"PushRenderTarget Err, m_setRenderTargets can't find handle\n",
                                      "PushRenderTarget Err, m_mapPictures can't find handle\n"}));
    // Both pushes failed, so there is nothing to pop. The half that is left of the target can
    // still be freed, but just once.
    EXPECT_FALSE(mRenderer.PopRenderTarget());
    EXPECT_TRUE(mRenderer.FreeRenderTarget(target));
    EXPECT_FALSE(mRenderer.FreeRenderTarget(target));
}

TEST_F(Pictures, TheFrameBufferTargetFollowsTheScale) {
    // A scale this close to 1 counts as 1 and creates no target, which is why the target for 1.5
    // gets handle 1.
    mRenderer.SetDefaultFrameBufferScale(1.00005f);
    EXPECT_EQ(mRenderer.GetDefaultFrameBufferScale(), 1);
    mRenderer.SetDefaultFrameBufferScale(1.5f);
    ASSERT_NE(mRenderer.GetPicInfo(1), nullptr);
    EXPECT_EQ(mRenderer.GetPicInfo(1)->width, 1501);
    mRenderer.SetDefaultFrameBufferScale(1);
    EXPECT_EQ(mRenderer.GetPicInfo(1), nullptr);
    EXPECT_EQ(mRenderer.GetPicInfo(2), nullptr);
}

/// Owns a picture, and writes down what happens to it.
struct RecordingParticles : IRendererParticles {
    RecordingParticles(IBaseRenderer* renderer, Lines& events) : mRenderer(renderer), mEvents(events) {}
    // FreePicture succeeds only while the renderer still knows the picture, so the word recorded
    // tells whether the manager was destroyed in time.
    ~RecordingParticles() override { mEvents.push_back(mRenderer->FreePicture(mPicture) ? "freed" : "too late"); }
    void SetParticlePath(const std::string& directory) override { mEvents.push_back(directory); }
    bool OnResetDevice() override {
        mEvents.push_back("reset");
        return true;
    }
    ParticleManager* AsParticleManager() override { return nullptr; }

    IBaseRenderer* mRenderer;
    // Refers to the test's own list, which has to outlive the renderer because the destructor
    // still writes to it.
    Lines& mEvents;
    // Initialised through mRenderer, so it must stay declared after it: members are initialised in
    // order of declaration.
    int mPicture = mRenderer->NewPicture(1, 1);
};

// The expected events give the order: the particle path is set during creation, the reset is
// passed on after the context is lost, and the manager is destroyed while its picture can still be
// freed.
TEST(RendererLife, ItOwnsTheParticleManager) {
    Lines events;
    const MountedRoot files(MountedRoot::kWithData);
    RenderDevice device(16, 16);
    Renderer* renderer = nullptr;
    ASSERT_EQ(CreateRenderer(&renderer, {640, 480, 32, 0}, nullptr, 0, QVRV_GLES2, QVMULTISAMPLE_NONE,
                             [&](IBaseRenderer* owner, FileIOManager*, bool asyncLoad) {
                                 EXPECT_TRUE(asyncLoad);
                                 return std::make_unique<RecordingParticles>(owner, events);
                             }),
              QVCRR_OK);
    EXPECT_EQ(renderer->GetDisplayMode(), (XDisplayMode{640, 480, 32, 0}));
    device.LoseAndRecreateContext();
    renderer->OnResetDevice();
    DestroyRenderer(renderer);
    EXPECT_EQ(events, (Lines{"/effect/particle/", "reset", "freed"}));
}

TEST(RendererLife, CreationRefusesAnUnknownVersionAndANullOutput) {
    MRenderer other(nullptr);
    // Starts out non-null, so that the null found afterwards must have been written by the failing
    // call.
    Renderer* renderer = &other;
    EXPECT_EQ(CreateRenderer(&renderer, {}, nullptr, 0, QVRENDERER_VERSION(3), QVMULTISAMPLE_NONE), -8);
    EXPECT_EQ(renderer, nullptr);
    EXPECT_EQ(CreateRenderer(nullptr, {}, nullptr, 0, QVRV_GLES2, QVMULTISAMPLE_NONE), -8);
}

TEST(RendererLife, WithoutItsMaterialsItDrawsNothingAndCarriesOn) {
    // Mounted without the data, so the renderer finds no materials. The clear to blue still works,
    // and the circle leaves all 256 pixels as they were.
    const MountedRoot files;
    const RenderDevice device(16, 16);
    MRenderer renderer(nullptr);
    renderer.Create({16, 16, 32, 0}, 0, QVMULTISAMPLE_NONE);
    renderer.Begin(0xFF0000FF);
    renderer.SetBlendMode(QVTEXBM_COPY);
    renderer.DrawCircle(8, 8, 8, 0xFFFF0000, QVFM_SOLIDFILL);
    EXPECT_EQ(device.ReadScreen().Count(kBlue), 16 * 16);
}

// The driver under these tests accepts more than a device's must.
TEST(Shaders, AreValidGlslEs100) {
    const TempDir folder;
    std::string command = "glslangValidator";
    for (const std::string name :
         {"2dcommon.vert", "pos_color.vert", "2dcommon.frag", "pos_color.frag", "2dhsv.frag", "2deffect.frag"}) {
        const std::string source = ReadNativeFile(SourcePath("data/shader/glsl/" + name));
        for (const std::string define :
             {"EtcAtlasAlphaSupport", "QVTOP_MODULATE", "QVTOP_SELECTARG1", "QVTOP_SELECTARG2", "QVTOP_ADD",
              "QVTOP_SUBTRACT", "QVTOP_ADDSMOOTH", "QVTOP_ADDSIGNED", "QVTOP_MODULATE2X"}) {
            // The QVTOP variants matter to 2deffect.frag; the other shaders are checked with
            // EtcAtlasAlphaSupport and QVTOP_MODULATE alone. That makes 9 + 5 * 2 = 19 files for
            // one validator run.
            if (define.starts_with("QVTOP") && name != "2deffect.frag" && define != "QVTOP_MODULATE") continue;
            // The shader's name comes last to keep its extension, from which the validator tells
            // the stage. The version line has to come first in the source, and a fragment shader
            // has no default precision for floats in GLSL ES 1.00.
            command += " " + folder.Write(define + "-" + name,
                                          "#version 100\nprecision mediump float;\n#define " + define + "\n" + source);
        }
    }
    const CommandResult result = RunCommand(command);
    EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
