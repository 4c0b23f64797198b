/*
 * Checks the way from a material's XML file to render passes that can be applied. MaterialFile
 * tests parsing alone, comparing the resulting pass data and the logged errors, while Materials
 * goes through the MaterialManager to compiled programs and bound render states. Both write their
 * input into a mounted root and build it with Pass, whose shader paths must exist there. Materials
 * also depends on the manager's cache, so it matters whether a file is rewritten before or after
 * it is first asked for.
 */
#include "render/materials/Material.h"

#include <gmock/gmock.h>

#include "render/materials/MaterialData.h"
#include "render/materials/ShaderProgram.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/GLCalls.h"
#include "support/render/Quad.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The attributes go inside the opening tag and the states become the body, so Pass() alone is a
// valid pass that relies on the default states.
std::string Pass(const std::string& states = "", const std::string& attributes = "") {
    return R"(<Pass vs="/q.vs" ps="/q.ps" )" + attributes + ">" + states + "</Pass>";
}

class MaterialFile : public testing::Test {
protected:
    MaterialFile() {
        mRoot.Write("/q.vs", "vertex");
        mRoot.Write("/q.ps", "pixel");
    }

    // The same path is overwritten on each call. The log is cleared just before parsing, so the
    // messages seen afterwards belong to this file only. The passes are returned by value because
    // data ends here.
    MVector<MaterialPassData> Load(const std::string& file) {
        mRoot.Write("/m.xml", file);
        mLog.Clear();
        MaterialData data;
        data.LoadFromFile("/m.xml");
        return data.GetPasses();
    }

    MountedRoot mRoot;
    LogCapture mLog{ELogLevel::Error};
};

TEST_F(MaterialFile, PassesComeInOrderWithTheStatesTheyName) {
    const auto passes = Load("<Any><!--Pass--><Other/>" + Pass("", R"(EtcAtlasAlphaSupport="TRUE")") +
                             Pass(R"(
        <!-- a remark -->
        <BlendState>
            <!-- another -->
            <BlendOP value="BO_RevSubstract"/><SrcBlend value="BF_Zero"/><DstBlend value="BF_InverseDestColor"/>
            <AlphaBlendOP value="BO_Max"/><SrcAlphaBlend value="BF_DestAlpha"/><DstAlphaBlend value="BF_DestColor"/>
            <NoSuchProperty value="BF_One"/>
        </BlendState>
        <DepthState><DepthEnable value="false"/><WriteDepth value="true"/><CompareFunction value="CF_NotEqual"/></DepthState>
        <RasterizerState><CullMode value="CM_CCW"/><FillMode value="FM_Point"/></RasterizerState>
        <BlendState><SrcBlend value="CF_GreaterEqual"/></BlendState>)",
                                  R"(EtcAtlasAlphaSupport="true")") +
                             "</Any>");
    ASSERT_EQ(passes.size(), 2u);
    // The unknown property in the BlendState passes without an error. DepthState and
    // RasterizerState are stricter: the next test expects a message for their <Bias/>.
    EXPECT_THAT(mLog.Messages(), IsEmpty());

    EXPECT_EQ(passes[0].GetVertexSource(), "vertex");
    EXPECT_EQ(passes[0].GetPixelSource(), "pixel");
    // The attribute is compared exactly, so "TRUE" does not count as "true".
    EXPECT_FALSE(passes[0].HasEtcAtlasAlphaSupport());
    // This pass names no states, so these are the defaults that a block starts from.
    EXPECT_EQ(passes[0].GetBlendState(), (SBlendStateData{0, 4, 5, 0, 1, 1, 7, 0}));
    EXPECT_EQ(passes[0].GetDepthState(), (SDepthStateData{7, 0, 0}));
    EXPECT_EQ(passes[0].GetRasterizerState(), (SRasterizerStateData{2, 0}));

    EXPECT_TRUE(passes[1].HasEtcAtlasAlphaSupport());
    // The second BlendState names only SrcBlend, yet the destination factor is still the 9 from
    // the first block and not the default 5. Blocks of one kind add up instead of starting afresh.
    EXPECT_EQ(passes[1].GetBlendState(), (SBlendStateData{2, 3, 9, 4, 6, 8, 7, 0}));
    EXPECT_EQ(passes[1].GetDepthState(), (SDepthStateData{5, 1, 0}));
    EXPECT_EQ(passes[1].GetRasterizerState(), (SRasterizerStateData{0, 2}));
}

TEST_F(MaterialFile, EachProblemIsLoggedAndLoadingGoesOn) {
    const auto state = [](const std::string& kind, const std::string& property) {
        return Pass("<" + kind + ">" + property + "</" + kind + ">");
    };
    const struct {
        std::string pass;
        const char* message;
        // The problem pass is followed by a good one, which makes two. A pass without a shader
        // attribute is dropped and leaves one; a pass whose shader file cannot be read is kept.
        size_t passCount = 2;
    } cases[] = {
        {R"(<Pass ps="/q.ps"/>)", "MaterialData::LoadFromFile pass missing vs attribute", 1},
        {R"(<Pass vs="/q.vs"/>)", "MaterialData::LoadFromFile pass missing ps attribute", 1},
        {R"(<Pass vs="/q.vs" ps="/gone"/>)", "MaterialData.cpp _GetShaderString get file failed /gone"},
        {Pass("<Fog/>"), "MaterialData::LoadFromFile pass unknown state: Fog"},
        {state("BlendState", R"(<SrcBlend value="%s"/>)"), "MaterialData loadBlendState unknown state %s"},
        {state("DepthState", R"(<DepthEnable value="1"/>)"), "MaterialData loadDepthState unknown DepthEnable"},
        {state("DepthState", "<WriteDepth/>"), "MaterialData loadDepthState unknown WriteDepth"},
        {state("DepthState", R"(<CompareFunction value="x"/>)"),
         "MaterialData loadDepthState unknown CompareFunction x"},
        {state("DepthState", "<Bias/>"), "MaterialData loadDepthState unknown state"},
        {state("RasterizerState", R"(<CullMode value="BF_One"/>)"),
         "MaterialData loadRasterizerState unknown CullMode"},
        {state("RasterizerState", R"(<FillMode value="CM_CW"/>)"), "MaterialData loadRasterizerState unknown FillMode"},
        {state("RasterizerState", "<Bias/>"), "MaterialData loadRasterizerState unknown state"},
    };
    for (const auto& c : cases) {
        const auto passes = Load("<M>" + c.pass + Pass() + "</M>");
        EXPECT_THAT(mLog.Messages(), testing::Contains(c.message));
        // Exactly one message per problem, so the good pass behind it adds none.
        EXPECT_EQ(mLog.Count("MaterialData"), 1) << c.message;
        ASSERT_EQ(passes.size(), c.passCount) << c.message;
        // A value that is not understood leaves its default in place. Where the faulty pass was
        // dropped, this looks at the good one.
        EXPECT_TRUE(passes[0].GetBlendState() == sBlendAlpha && passes[0].GetDepthState() == sDepthOff &&
                    passes[0].GetRasterizerState() == sRasterSolidNoCull)
            << c.message;
    }

    EXPECT_THAT(Load(""), IsEmpty());
    EXPECT_TRUE(mLog.Contains("MaterialData::LoadFromFile Load File Failed /m.xml"));
    // An empty file counts as not loaded, an unclosed element as not parsed. Load clears the log
    // in between, so each message comes from its own call.
    EXPECT_THAT(Load("<M>"), IsEmpty());
    EXPECT_TRUE(mLog.Contains("MaterialData::LoadFromFile OpenData Failed /m.xml"));
}

class Materials : public RenderTest {
protected:
    Materials() {
        // These passes get compiled, so the root holds real shader sources here and not the
        // placeholder words used for parsing.
        mRoot.Write("/q.vs", kQuadVertexShader);
        mRoot.Write("/q.ps", kFlatPixelShader);
        mRoot.Write("/m.xml", "<M>" + Pass() + Pass("", R"(EtcAtlasAlphaSupport="true")") + "</M>");
    }

    MountedRoot mRoot;
    MaterialManager& mManager = *MaterialManager::GetInstance();
};

TEST_F(Materials, AFileIsReadOnceAndCompiledOncePerDefines) {
    EXPECT_FALSE(mManager.GetMaterial(""));
    const auto plain = mManager.GetMaterial("/m.xml");
    // The file does not exist yet. The empty result is remembered, which is why the path still has
    // no passes further down, after the file is written.
    EXPECT_EQ(mManager.GetMaterial("/late.xml")->GetPassNum(), 0);
    // Emptying the file after the first read shows where the next material comes from: with other
    // defines it still has two passes, so it is built from the data already read.
    mRoot.Write("/m.xml", "<M/>");
    mRoot.Write("/late.xml", "<M>" + Pass() + "</M>");

    const auto defined = mManager.GetMaterial("/m.xml", "#define A");
    EXPECT_NE(defined, plain);
    EXPECT_EQ(defined->GetPassNum(), 2);
    EXPECT_EQ(defined->GetName(), "/m.xml#define A");
    EXPECT_EQ(mManager.GetMaterial("/m.xml"), plain);
    EXPECT_EQ(mManager.GetMaterial("/late.xml", "#define A")->GetPassNum(), 0);
    EXPECT_THROW(plain->GetRenderPass(2), MAssertException);

    // Forgetting everything makes the next request read the file again and find its pass. The
    // material held in plain stays usable, as the test still owns a reference.
    mManager.ReleaseAll();
    EXPECT_EQ(mManager.GetMaterial("/late.xml")->GetPassNum(), 1);
    EXPECT_NO_THROW(plain->GetRenderPass(0)->Apply());
}

TEST_F(Materials, DefinesGoBehindTheFirstLineAndAMissingVariantIsThePlainProgram) {
    const auto material = mManager.GetMaterial("/m.xml", "#define A");
    const auto program = [&](int index, bool etc) {
        // The switch stays on the pass, so it is set on each call before the current program is
        // fetched.
        material->GetRenderPass(index)->UseEtcAtlasAlphaProgram(etc);
        return material->GetRenderPass(index)->GetCurrentProgram()->GetProgramPtr();
    };
    EXPECT_THAT(program(1, false)->GetVertexShader()->GetSource(),
                testing::StartsWith("// A quad.\n\r\n#define A\r\nattribute"));
    // The material's own defines come first and the pass's EtcAtlasAlphaSupport after them.
    EXPECT_THAT(program(1, true)->GetPixelShader()->GetSource(),
                testing::StartsWith("\r\n#define A\r\n#define EtcAtlasAlphaSupport\r\nvarying"));
    // Pass 0 lacks the attribute and has no such variant, so asking for it gives the same program.
    EXPECT_EQ(program(0, true), program(0, false));
}

TEST_F(Materials, RuntimeStatesHoldUntilRestoredAndAnUnchangedPassCostsNoCall) {
    RenderPass& pass = *mManager.GetMaterial("/m.xml")->GetRenderPass(0);
    const auto bound = [] {
        return std::tuple(gRenderSystem->GetBlendState(), gRenderSystem->GetDepthState(),
                          gRenderSystem->GetRasterizerState());
    };
    pass.SetRuntimeBlendState(GetPooledState(sBlendAdditive));
    pass.SetRuntimeDepthState(GetPooledState(sDepthLessEqual));
    pass.SetRuntimeRasterizerState(GetPooledState(sRasterSolidCullCCW));
    pass.Apply();
    // The comparison relies on the pool returning the same state for the same data.
    EXPECT_TRUE(bound() == std::tuple(GetPooledState(sBlendAdditive), GetPooledState(sDepthLessEqual),
                                      GetPooledState(sRasterSolidCullCCW)));

    // Restoring goes back to what the file gave the pass, here the defaults, and reaches the
    // device with the next Apply.
    pass.RestoreBlendState();
    pass.RestoreDepthState();
    pass.RestoreRasterizerState();
    pass.Apply();
    EXPECT_TRUE(bound() ==
                std::tuple(GetPooledState(sBlendAlpha), GetPooledState(sDepthOff), GetPooledState(sRasterSolidNoCull)));

    GLCalls calls;
    pass.Apply();
    EXPECT_THAT(calls.Take(), IsEmpty());
    // Pass 1 has the same states and the same shader files but a program of its own, so changing
    // the program is the only call left.
    mManager.GetMaterial("/m.xml")->GetRenderPass(1)->Apply();
    EXPECT_THAT(calls.Take(), ElementsAre("glUseProgram"));
}

}  // namespace
}  // namespace Fennibar
