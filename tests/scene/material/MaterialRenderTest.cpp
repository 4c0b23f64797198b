/*
 * Checks materials on their way from files to textures and render states. The resource manager
 * loads a file once, gives the material its folder and, when asked to bind, creates its textures,
 * sampler states and shader defines. Instances then replace light and reflect maps without
 * changing the shared material. The manager and the texture manager are singletons, so the fixture
 * clears the material cache around each test and keeps files and a device ready. The last two
 * tests look up blend modes and split folder names, and need neither.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "base/memory/MResBuffer.h"
#include "render/RenderStatePool.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/io/MMemoryInputStream.h"
#include "scene/material/MMaterialSchemeFactory.h"
#include "scene/material/MMaterialWrapper.h"
#include "scene/material/MStandardMatlResManager.h"
#include "support/base/AssertionOf.h"
#include "support/base/LogCapture.h"
#include "support/imaging/ImageFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/HeadlessGL.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

/// Files in the packs and a render system to bind their textures with; the material cache starts and ends empty.
class MaterialRender : public testing::Test {
protected:
    // Both members are already built when this body runs, so the pictures can be written to the
    // root at once. Materials refer to them by name only, so the files must exist before anything
    // is bound.
    MaterialRender() {
        MStandardMatlResManager::GetInstance()->RemoveAll();
        for (const char* picture : {"/m/stone.png", "/m/light.png", "/m/reflect.png"}) {
            mRoot.Write(picture, PngFile(4, 4, GradientPixels(4, 4)));
        }
    }
    // The body runs before the members are destroyed, so cached materials are dropped while the
    // device still exists.
    ~MaterialRender() override { MStandardMatlResManager::GetInstance()->RemoveAll(); }

    /// Writes a material file of the passes given as "id: Pass(...)", one level each of `levels`.
    void WriteMaterial(const std::string& path, const std::string& passes, int levels = 1, int texturesInDir = 1) {
        // The levels share one dict of passes and differ only in their metric: 0, 100, 200 and so
        // on.
        const Bytes bytes = RunFormats("from formats.material import *\nlevel = {" + passes +
                                       "}\nemit('m', Material([Level(100.0 * n, level) for n in range(" +
                                       std::to_string(levels) + ")], " + std::to_string(texturesInDir) + ").encode())")
                                .at("m");
        mRoot.Write(path, std::string(bytes.begin(), bytes.end()));
    }

    // A failed load is reported but does not stop the test, so the result can be null. With `bind`
    // false the material is read without creating its textures.
    MFullLodMaterialDataPtr Load(const MString& name, bool bind) {
        MFullLodMaterialDataPtr material;
        EXPECT_TRUE(MStandardMatlResManager::GetInstance()->CreateOrRetrieve(name, material, bind)) << name;
        return material;
    }

    MountedRoot mRoot;
    RenderDevice mDevice{16, 16};
};

constexpr const char* kStone = "0: Pass(flags=DIFFUSE_MAP, slots={0: Slot('stone.png', 1, (0, 0, 0), uv=1)})";

}  // namespace

TEST_F(MaterialRender, TheManagerSharesOneMaterialPerFileAndGivesItItsFolder) {
    WriteMaterial("/m/rock.mat", kStone);
    const MFullLodMaterialDataPtr first = Load("/m/rock.mat", false);
    // The new content is not a material at all, so a second read could not succeed; getting the
    // same pointer means the cache answered.
    mRoot.Write("/m/rock.mat", "changed");
    EXPECT_EQ(Load("/m/rock.mat", false), first) << "the file is read once";
    EXPECT_EQ(first->GetMatDir(), "/m");
    EXPECT_EQ(first->GetMaterialData(0).GetMatDir(), "/m");
    // The pass names a diffuse texture, but nothing was bound, so there is none yet.
    EXPECT_FALSE(first->GetMaterialData(0).GetPassData(0).GetDiffuseMapRenderData().mTexture);

    const LogCapture log;
    MFullLodMaterialDataPtr none;
    EXPECT_EQ(AssertionOf([&] { MStandardMatlResManager::GetInstance()->CreateOrRetrieve("/m/no.mat", none, false); }),
              "文件(/m/no.mat)不存在");
    // The same file name without its folder: relative names are not searched for next to materials
    // already loaded.
    EXPECT_EQ(AssertionOf([&] { MStandardMatlResManager::GetInstance()->CreateOrRetrieve("rock.mat", none, false); }),
              "文件(rock.mat)不存在");
}

TEST_F(MaterialRender, AFileCutShortGivesNothingAndIsReadAgainNextTime) {
    WriteMaterial("/m/cut.mat", kStone);
    const std::string whole = mRoot.Read("/m/cut.mat");
    // Three bytes are missing at the end. The manager returns false and leaves the pointer empty,
    // where the missing files of the test above assert.
    mRoot.Write("/m/cut.mat", whole.substr(0, whole.size() - 3));
    MFullLodMaterialDataPtr material;
    EXPECT_FALSE(MStandardMatlResManager::GetInstance()->CreateOrRetrieve("/m/cut.mat", material, false));
    EXPECT_FALSE(material);
    // With the file whole again the load must succeed, so the failure may not have left an entry
    // in the cache.
    mRoot.Write("/m/cut.mat", whole);
    EXPECT_TRUE(Load("/m/cut.mat", false));
}

TEST_F(MaterialRender, BindingRenderInfoTakesTheDiffuseTextureFromTheFolderAndWritesTheDefines) {
    WriteMaterial("/m/rock.mat", kStone);
    const MFullLodMaterialDataPtr rock = Load("/m/rock.mat", true);
    const MStandardMaterialPassData& pass = rock->GetMaterialData(0).GetPassData(0);
    EXPECT_EQ(pass.GetDiffuseMapRenderData().mTexture, MImageTextureManager::GetInstance()->GetData("/m\\stone.png"))
        << "the folder and the name are joined with a backslash";
    // Pooled states are compared by identity: asking the pool for the same description yields the
    // object that the pass holds.
    EXPECT_EQ(pass.GetDiffuseMapRenderData().mSamplerState, GetPooledState(SSamplerStateData{1, 0, 0, 0, 0}));
    // Both defines take their number from the slot's uv=1.
    EXPECT_EQ(pass.GetShaderMacro(nullptr, nullptr), "#define DIFFUSE_UV_INDEX UV1\n#define DeclareOutputUV1\n");
    EXPECT_EQ(rock->GetShaderMacros(0, 0, nullptr, nullptr), pass.GetShaderMacro(nullptr, nullptr));

    WriteMaterial("/m/absolute.mat", "0: Pass(flags=DIFFUSE_MAP, slots={0: Slot('/m/reflect.png', uv=0)})", 1, 0);
    const MFullLodMaterialDataPtr absolute = Load("/m/absolute.mat", true);
    EXPECT_EQ(absolute->GetMaterialData(0).GetPassData(0).GetDiffuseMapRenderData().mTexture,
              MImageTextureManager::GetInstance()->GetData("/m/reflect.png"))
        << "a material whose textures are not in its folder names them as they stand";

    WriteMaterial("/m/renamed.mat", "0: Pass(flags=DIFFUSE_MAP, slots={0: Slot('stone.png', uv=0)})");
    // Loaded without binding, because the names have to change before the render info is made from
    // them.
    const MFullLodMaterialDataPtr renamed = Load("/m/renamed.mat", false);
    renamed->RelpaceTexture({{"stone.png", "/m/light.png"}});
    // The renaming cleared the flag, so false is passed and "/m/light.png" is used as it stands.
    // With the old value the folder would be put in front of a full path.
    renamed->CreateRenderInfo(renamed->IsMaterialTextureInMatDir());
    EXPECT_EQ(renamed->GetMaterialData(0).GetPassData(0).GetDiffuseMapRenderData().mTexture,
              MImageTextureManager::GetInstance()->GetData("/m/light.png"))
        << "renamed textures are taken as they stand";

    MStandardMaterialPassData& changed = rock->GetMaterialData(0).GetPassData(0);
    // Only the last field of the sampler description changes, from 0 to 2, and the pass switches
    // to the pooled state for the new description.
    EXPECT_TRUE(changed.SetDifuseMipMapBias(static_cast<ESamplerMipMapLODBias>(2)));
    EXPECT_EQ(changed.GetDiffuseMapRenderData().mSamplerState, GetPooledState(SSamplerStateData{1, 0, 0, 0, 2}));

    // Slot 0 has a texture name, but the flag is missing, and binding goes by the flag.
    WriteMaterial("/m/bare.mat", "0: Pass(slots={0: Slot('/m/stone.png', uv=0)})");
    EXPECT_THROW(Load("/m/bare.mat", true), MAssertException) << "a pass without a diffuse map";
    MStandardMaterialPassData unbound;
    // Without a bound diffuse map there is no sampler state to change, so the call reports false
    // instead of asserting.
    EXPECT_FALSE(unbound.SetDifuseMipMapBias(MIPBIAS_None));
}

TEST_F(MaterialRender, InstancesReplaceLightAndReflectMapsOnEveryPassOfEveryLevel) {
    // Only pass 1 has the LIGHT_MAP flag. Pass 2 goes without, to show below that a replacement
    // does not depend on it.
    WriteMaterial("/m/lit.mat",
                  "1: Pass(flags=DIFFUSE_MAP | LIGHT_MAP, slots={0: Slot('stone.png', uv=0)}), "
                  "2: Pass(flags=DIFFUSE_MAP, slots={0: Slot('stone.png', uv=0)})",
                  2);
    const MFullLodMaterialDataPtr shared = Load("/m/lit.mat", false);
    MInstanceFullLodMaterialData instance(shared.Get());
    ASSERT_EQ(instance.GetLodCount(), 2);
    EXPECT_EQ(instance.GetLodMetric(1).mLodMetric, 100.0f);
    EXPECT_THROW(instance.GetLodMetric(2), MAssertException);
    // An instance answers null for a pass id it does not have, so callers must check before using
    // the result.
    EXPECT_EQ(instance.GetPassData(0, 3), nullptr);
    EXPECT_FALSE(instance.GetLightMap());

    instance.ReplaceLightMap("/m/light.png", MInstanceStandardMaterialData::kAllPasses);
    // The replacement by name has loaded the picture, so a plain lookup finds the texture.
    const MTexturePtr light = MImageTextureManager::GetInstance()->GetData("/m/light.png");
    ASSERT_TRUE(light);
    for (int level = 0; level < 2; ++level) {
        for (const int id : {1, 2}) {
            const STextureRenderData& map = instance.GetPassData(level, id)->GetLightMapRenderData();
            EXPECT_EQ(map.mTexture, light) << level << "/" << id;
            EXPECT_FALSE(map.mSamplerState) << "a replaced map has no sampler state";
        }
    }
    EXPECT_FALSE(shared->GetMaterialData(0).GetPassData(1).GetLightMapRenderData().mTexture)
        << "the shared pass is not touched";
    EXPECT_EQ(instance.GetLightMap(), light);

    // Nothing has used this picture yet, so it must be created here rather than looked up.
    const MTexturePtr reflect = MImageTextureManager::GetInstance()->CreateOrRetrieveTex("/m/reflect.png", 0, true);
    // With an id only that pass changes, but on both levels: on level 1 pass 2 now has the new map
    // and pass 1 keeps the old one.
    instance.ReplaceLightMap(reflect, 2);
    EXPECT_EQ(instance.GetPassData(1, 2)->GetLightMapRenderData().mTexture, reflect);
    EXPECT_EQ(instance.GetPassData(1, 1)->GetLightMapRenderData().mTexture, light);
    // Id 3 matches no pass, which asserts instead of silently changing nothing.
    EXPECT_THROW(instance.ReplaceLightMap(reflect, 3), MAssertException);

    // No id is passed, and pass 2 of the second level gets the map although its flags name no
    // reflect map.
    instance.ReplaceReflectMap(reflect);
    EXPECT_EQ(instance.GetReflectMap(), reflect);
    EXPECT_EQ(instance.GetPassData(1, 2)->GetReflectMapRenderData().mTexture, reflect);
}

TEST(MaterialSchemes, BlendModesSelectTheirRecordsAndTextureModesTheirFunctions) {
    const MMaterialSchemeFactory& schemes = *MMaterialSchemeFactory::GetInstance();
    // Only the two factors vary between modes; the other six fields are the same throughout. Some
    // modes share a record: 0 and 2 both give 4 and 5, 3 and 8 both give 1 and 3.
    const struct {
        int mode;
        uint8_t source;
        uint8_t destination;
    } blends[] = {{0, 4, 5}, {1, 1, 0}, {2, 4, 5}, {3, 1, 3}, {4, 1, 1}, {5, 2, 3}, {6, 4, 1}, {8, 1, 3}};
    for (const auto& b : blends) {
        const SBlendStateData expected{0, b.source, b.destination, 0, 1, 1, 7, 0};
        EXPECT_EQ(*schemes.GetBlendState(static_cast<MMaterialSchemeFactory::EBlendMode>(b.mode)), expected) << b.mode;
    }
    // 7 is a gap inside the range, 9 and -1 lie outside it. They assert instead of falling back to
    // a default record.
    for (const int mode : {7, 9, -1}) {
        EXPECT_THROW(schemes.GetBlendState(static_cast<MMaterialSchemeFactory::EBlendMode>(mode)), MAssertException)
            << mode;
    }
    // Modes 0 and 11 have no function and give an empty name, so 11 is a gap between two named
    // modes, not the end of the list.
    const std::pair<int, const char*> functions[] = {
        {0, ""}, {1, "colorPlus"}, {6, "colorSuperSuperBlend"}, {10, "colorMultiplyx2"}, {11, ""}, {12, "colorEqual"}};
    for (const auto& [mode, name] : functions) {
        EXPECT_EQ(schemes.GetTextureBlendFunction(static_cast<MMaterialSchemeFactory::ETextureBlendMode>(mode)), name);
    }
}

TEST(MaterialFolders, AreTheNameBeforeItsLastSeparator) {
    // Slash and backslash count alike and the later one wins, so "d/e\x.mat" gives "d/e". A name
    // without either has an empty folder.
    const std::pair<const char*, const char*> cases[] = {
        {"d/e/x.mat", "d/e"}, {"d\\e\\x.mat", "d\\e"}, {"d/e\\x.mat", "d/e"}, {"d\\e/x.mat", "d\\e"}, {"x.mat", ""}};
    for (const auto& [name, folder] : cases) EXPECT_EQ(GetMaterialDirectory(name), folder) << name;
}
