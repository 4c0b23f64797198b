/*
 * Checks the rules that material data keeps in memory, without a render device. Most materials
 * come from small Python scripts whose bytes are read back; the rest are built directly from
 * default objects. The tests cover what a pass answers by default, how far apart detail levels
 * must lie, and which texture slots count as used. They also cover renaming textures, which works
 * once per material, and the state that setters change along the way.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/log/MAssert.h"
#include "scene/material/MStandardMaterialData.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/StreamedFiles.h"

using namespace Fennibar;

namespace {

/// One material of one level made by the Python writer from the passes given as "id: Pass(...)".
MFullLodMaterialDataPtr MaterialOf(const std::string& passes) {
    // The passes are pasted into the script as the body of a Python dict, so the text must be
    // valid there. They become one level of metric 0, and the result is emitted under the name
    // 'm'.
    const Bytes bytes =
        RunFormats("from formats.material import *\nemit('m', Material([Level(0.0, {" + passes + "})]).encode())")
            .at("m");
    return ReadStreamed<MFullLodMaterialDataPtr>(bytes);
}

// Joins the names with single spaces in the order the set yields them, so the expected strings
// must follow that order.
std::string Names(const MSet<MString>& names) {
    std::string text;
    for (const MString& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

/// A pass that answers only what every pass must.
struct BarePass final : IMMaterialPassData {
    MString GetShaderMacro(MModelNode*, IMRenderTarget*) const override { return {}; }
};

}  // namespace

TEST(MaterialPassData, AKindThatOverridesNothingHasTheSharedDefaultsAndAssertsElsewhere) {
    const BarePass pass;
    EXPECT_EQ(pass.GetTextureLayerCount(), 0);
    EXPECT_EQ(pass.GetDepthStateData(), nullptr);
    EXPECT_EQ(*pass.GetBlendStateData(), (SBlendStateData{0, 4, 5, 0, 1, 1, 7, 0}));
    EXPECT_EQ(*pass.GetRasterizerStateData(), (SRasterizerStateData{2, 2, 0, 0})) << "culling, unlike XML materials";
    EXPECT_EQ(*pass.GetStencilStateData(),
              (SStencilStateData{0, 7, 0, 0, 0, 0, 7, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0}));
    // The calls are wrapped in functions so that the loop can check them one at a time; a plain
    // list of calls would stop at the first throw.
    const std::function<void()> asserting[] = {
        [&] { pass.GetAmbientColor(); },         [&] { pass.GetBlendColor(); },
        [&] { pass.GetUVTransform1(); },         [&] { pass.HasAlphaBlend(); },
        [&] { pass.GetDiffuseMapRenderData(); }, [&] { pass.GetColorMaskRenderData(); },
        [&] { pass.GetTextureLayerUVTrans(0); }, [&] { pass.GetTextureLayerTextureRenderData(0); },
    };
    for (const auto& call : asserting) EXPECT_THROW(call(), MAssertException);
}

TEST(MaterialData, LevelsTooNearAnotherAreRefused) {
    MFullLodMaterialData material;
    const MStandardMaterialData level;
    EXPECT_TRUE(material.AddLodMaterialData(100, level));
    // The cases build on one another, so their order matters. 102 and 95.5 lie 2 and 4.5 from 100
    // and are refused, while 105, exactly 5 away, is taken, and so is 94. 103 then falls between
    // 100 and 105, too near both.
    const struct {
        float metric;
        bool added;
    } cases[] = {{102, false}, {95.5f, false}, {105, true}, {94, true}, {103, false}};
    for (const auto& c : cases) EXPECT_EQ(material.AddLodMaterialData(c.metric, level), c.added) << c.metric;
    // Left are 100, 105 and 94, so valid indices run from 0 to 2.
    EXPECT_EQ(material.GetLodCount(), 3);
    EXPECT_THROW(material.GetMaterialData(3), MAssertException);
    EXPECT_THROW(material.GetMaterialData(-1), MAssertException);
    EXPECT_THROW(material.GetShaderMacros(3, 0, nullptr, nullptr), MAssertException);
    // Level 0 exists here, but it was added from a default object without passes, so it is the
    // pass lookup that asserts.
    EXPECT_THROW(material.GetShaderMacros(0, 0, nullptr, nullptr), MAssertException) << "no pass 0";
}

TEST(MaterialData, NamesTheTexturesOfTheSlotsItsFlagsUse) {
    // Slots 0 to 6 are filled in each case, named "0.png" to "6.png", so a missing name can only
    // come from the flags.
    const char* const slots = "slots={s: Slot(f'{s}.png', uv=0) for s in range(7)}";
    // COLOR_MASK names its texture, slot 1, only together with DIFFUSE_MAP. ALPHA_CLIP adds no
    // name, since it has no slot of its own.
    const struct {
        const char* flags;
        const char* names;
    } cases[] = {
        {"0", ""},
        {"DIFFUSE_MAP", "0.png"},
        {"COLOR_MASK", ""},
        {"DIFFUSE_MAP | COLOR_MASK", "0.png 1.png"},
        {"NORMAL_MAP | SLOT_3 | LIGHT_MAP", "2.png 3.png 4.png"},
        {"REFLECT_MAP | SLOT_6 | ALPHA_CLIP", "5.png 6.png"},
    };
    for (const auto& c : cases) {
        MSet<MString> names;
        MaterialOf(std::string("0: Pass(flags=") + c.flags + ", " + slots + ")")->GetImageTexFiles(names);
        EXPECT_EQ(Names(names), c.names) << c.flags;
    }
}

TEST(MaterialData, ReplacingTexturesRenamesTheSlotsInUseOnce) {
    // Slot 3 has a name but its flag is not set, which makes it the slot out of use.
    const char* const passes =
        "0: Pass(flags=DIFFUSE_MAP | NORMAL_MAP, slots={0: Slot('a.png', uv=0), 2: Slot('b.png', uv=1), "
        "3: Slot('unknown.png')})";
    EXPECT_THROW(MaterialOf(passes)->RelpaceTexture({{"a.png", "/x/a.png"}}), MAssertException)
        << "b.png has no new name";

    // A fresh copy is read, so that nothing the refused call may have changed carries over.
    const MFullLodMaterialDataPtr material = MaterialOf(passes);

    material->RelpaceTexture({{"a.png", "/x/a.png"}, {"b.png", "/x/b.png"}});
    // The new names are whole paths, so the material must no longer claim that its textures lie in
    // its folder.
    EXPECT_FALSE(material->IsMaterialTextureInMatDir());
    const MStandardMaterialPassData& pass = material->GetMaterialData(0).GetPassData(0);
    EXPECT_EQ(pass.GetSlot(0).mName, "/x/a.png");
    EXPECT_EQ(pass.GetSlot(2).mName, "/x/b.png");
    EXPECT_EQ(pass.GetSlot(3).mName, "unknown.png") << "a slot out of use is not looked up";

    // An empty map has no name for either slot and would assert if it were looked at, so the quiet
    // return shows that the call ends before any lookup.
    material->RelpaceTexture({});
    EXPECT_EQ(pass.GetSlot(0).mName, "/x/a.png") << "the second time does nothing";
}

TEST(MaterialData, SettingTheFolderAssertsForAnEmptyOne) {
    const MFullLodMaterialDataPtr material = MaterialOf("0: Pass()");
    material->SetMatDir("/model/rock");
    // The folder is set on the material and must be passed on to its levels, which is where it is
    // read here.
    EXPECT_EQ(material->GetMaterialData(0).GetMatDir(), "/model/rock");
    EXPECT_THROW(material->SetMatDir(""), MAssertException);
}

TEST(MaterialData, AClipReferenceSwitchesClippingOn) {
    MStandardMaterialPassData pass;
    EXPECT_FALSE(pass.HasAlphaClip());
    pass.SetAlphaClipRef(0.25f);
    EXPECT_TRUE(pass.HasAlphaClip());
    // Only the red component takes the reference; the others keep their 1.
    EXPECT_EQ(pass.GetAlphaClipRef(), (MLinearColor{0.25f, 1, 1, 1}));
    EXPECT_THROW(pass.SetBlendColor({}), MAssertException) << "instances change those";
    // Clipping is on, but no render info has been made for this pass, and the defines stay empty.
    EXPECT_EQ(pass.GetShaderMacro(nullptr, nullptr), "");
}
