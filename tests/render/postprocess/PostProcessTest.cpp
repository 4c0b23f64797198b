/*
 * Checks how a post-processing pipeline wires its stages together, what the full-screen quad
 * holds, and whether the shader files compile. The pipeline tests share a fixture with two
 * recording stages, A and B. Enabling or disabling one rewires the chain, and Wiring shows the
 * result as slot numbers: the first stage reads slot 32, each later one reads what its predecessor
 * wrote, and the last writes slot 0. The shader test needs no device but runs an external
 * validator.
 */
#include <filesystem>

#include "render/postprocess/MPostProcessHelper.h"
#include "render/postprocess/MPostProcessPipeline.h"
#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

using Table = MGlobalRenderTargetTextures;

/// Records what it was wired to and when it ran.
class RecordingStage : public MImagePostProcess {
public:
    RecordingStage(const char* name, int defaultOutput, std::string& runs) : mRuns(runs) {
        SetName(name);
        SetDefaultOutput(static_cast<ETextureName>(defaultOutput));
    }
    void Init() override {}
    void Process() override { mRuns += GetName().c_str(); }

    /// The slot the input provider reads.
    int InputName() const {
        // The provider hands out a texture, not a slot number, so the slot is found by comparing
        // it with the table's targets. The result is -1 if none matches.
        const auto texture = mInput->GetTexture();
        for (int name = 0; name < Table::RT_Count; ++name) {
            if (Table::GetInstance()->GetRenderTargetByName(static_cast<ETextureName>(name)) == texture) return name;
        }
        return -1;
    }

private:
    std::string& mRuns;
};

class PostProcessPipeline : public RenderTest {
protected:
    PostProcessPipeline() {
        // The stages keep a reference to mRuns, which is declared before them and so outlives
        // them. Pushing a stage also enables it, as the tests rely on both running without a call
        // to Enable.
        mA = MakeRefCounted<RecordingStage>("A", 28, mRuns);
        mB = MakeRefCounted<RecordingStage>("B", 29, mRuns);
        mPipeline.PushBack(mA);
        mPipeline.PushBack(mB);
    }

    /// Each enabled stage as "name:input>output".
    std::string Wiring() const {
        std::string wiring;
        for (const auto& entry : mPipeline.GetEnabledStages()) {
            // The cast holds because the fixture pushes nothing but RecordingStages.
            const auto& stage = static_cast<const RecordingStage&>(*entry.mStage);
            wiring += std::string(stage.GetName().c_str()) + ":" + std::to_string(stage.InputName()) + ">" +
                      std::to_string(stage.GetOutputRTName()) + " ";
        }
        return wiring;
    }

    std::string mRuns;
    MRefCountPtr<RecordingStage> mA, mB;
    MAbstractStreamPostProcessPipeline mPipeline;
};

TEST_F(PostProcessPipeline, EnabledStagesReadWhatTheOneBeforeWroteAndTheLastWritesTheScreen) {
    const struct {
        const char* what;
        std::function<void(MAbstractStreamPostProcessPipeline&)> change;
        std::string wiring;
    } steps[] = {
        {"both", [](auto& p) { p.Disable("B"), p.Enable("B"); }, "A:32>28 B:28>0 "},
        {"without A", [](auto& p) { p.Disable("A"); }, "B:32>0 "},
        {"A again, before B", [](auto& p) { p.Enable("A"); }, "A:32>28 B:28>0 "},
        {"a name no stage has", [](auto& p) { p.Disable("C"), p.Enable("C"); }, "A:32>28 B:28>0 "},
    };
    // The steps build on each other: A is still disabled when the third one enables it. It returns
    // to its place before B, because the order is that of pushing, not of enabling. B's default
    // output 29 never appears, since B is last in each step and so writes slot 0.
    for (const auto& s : steps) {
        s.change(mPipeline);
        EXPECT_EQ(Wiring(), s.wiring) << s.what;
    }
    EXPECT_TRUE(mPipeline.Render());
    EXPECT_EQ(mRuns, "AB");
}

TEST_F(PostProcessPipeline, EnablingAnEnabledStageDoesNotRewire) {
    mPipeline.Enable("A");
    // Slot 5 serves as a marker. Wiring A again would put its output back to 28.
    mA->SetOutput(static_cast<Table::ETextureName>(5));
    mPipeline.Enable("A");
    EXPECT_EQ(mA->GetOutputRTName(), 5);
    EXPECT_TRUE(mPipeline.Usable("A"));
    EXPECT_FALSE(mPipeline.Usable("C"));
}

TEST_F(PostProcessPipeline, ItIsUsableWithThePostProcessingSwitchAndAnEnabledStage) {
    EXPECT_TRUE(mPipeline.Usable());
    MEngineSettings::GetInstance()->mPostProcess.Switch(false);
    EXPECT_FALSE(mPipeline.Usable());
    // Switched on again, so that the next refusal can come only from the lack of enabled stages.
    MEngineSettings::GetInstance()->mPostProcess.Switch(true);
    mPipeline.Disable("A");
    mPipeline.Disable("B");
    EXPECT_FALSE(mPipeline.Usable());
    EXPECT_FALSE(mPipeline.Render());
    EXPECT_EQ(mRuns, "");
}

TEST_F(PostProcessPipeline, DeadInputsAreRefused) {
    // An empty texture and an empty provider are refused by separate overloads, and the provider's
    // own constructor refuses an empty texture as well.
    EXPECT_THROW(mA->SetInput(MSafeRefCountPtr<IMTexture>()), MAssertException);
    EXPECT_THROW(mA->SetInput(MTextureProviderPtr()), MAssertException);
    EXPECT_THROW(MImageTextureProvider(MSafeRefCountPtr<IMTexture>()), MAssertException);
}

TEST_F(PostProcessPipeline, TheBackBufferIsTheFirstInput) {
    mPipeline.SetBackBuffer();
    ClearTo(kGreen);
    // An empty surface means the screen, so the count below looks at the screen and not at the
    // target just cleared.
    RSISetRenderTarget(RSISurfacePtr());
    EXPECT_EQ(Screen().Count(kGreen), 0) << "the clear went into target 32";
}

class ScreenQuad : public RenderTest {};

TEST_F(ScreenQuad, ItCoversClipSpaceWithVOneAtTheBottom) {
    // Init has to come first, because there is no quad to draw before it.
    EXPECT_THROW(MPostProcessHelper::GetInstance()->DrawScreen(), MAssertException);
    MPostProcessHelper::GetInstance()->Init();
    ASSERT_TRUE(MPostProcessHelper::GetInstance()->GetQuad());
    const auto& buffer = MPostProcessHelper::GetInstance()->GetQuad()->GetBuffer();
    ASSERT_EQ(buffer.GetVertexNum(), 4);
    // Each row is x, y, z, u, v. The texture runs against clip space vertically, v = (1 - y) / 2,
    // so y = -1 gives 1 and y = 1 gives 0. The corners are in triangle strip order: the first
    // three and the last three each form a triangle.
    const float expected[4][5] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, -1, 0, 1, 1}, {1, 1, 0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        const SVertexEffect& v = *buffer.GetVertexDataAt(i);
        EXPECT_EQ((std::array{v.mX, v.mY, v.mZ, v.mU, v.mV}), std::to_array(expected[i])) << i;
        EXPECT_EQ(v.mColor, 0xFFFFFFFFu) << i;
    }
    // Positions run from 0 to 3; one past the end or a negative one gives null.
    EXPECT_FALSE(buffer.GetVertexDataAt(4));
    EXPECT_FALSE(buffer.GetVertexDataAt(-1));
}

TEST(ShaderFiles, AreEveryOneValidGlslEs100) {
    const TempDir folder;
    std::string command = "glslangValidator";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("data/shader/glsl"))) {
        const std::string name = entry.path().filename().string();
        // GLSL ES 1.00 has no default float precision in fragment shaders, so one is put in front.
        const char* const precision = name.ends_with(".frag") ? "precision mediump float;\n" : "";
        // The version line must come before everything else in a shader. The copy keeps its file
        // name because the validator tells the shader stage from the extension.
        command += " " + folder.Write(name, std::string("#version 100\n") + precision +
                                                "#define SCREEN_WIDTH 64\n#define SCREEN_HEIGHT 32\n" +
                                                ReadNativeFile(entry.path().string()));
        ++count;
    }
    // Keeps the test from passing on an empty or nearly empty folder.
    EXPECT_GE(count, 10);
    const CommandResult result = RunCommand(command);
    EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
}  // namespace Fennibar
