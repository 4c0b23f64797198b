/*
 * Checks the binary material format against the Python writer and reader in both directions.
 * Scripts produce the bytes, the C++ reader turns them into levels, passes, slots and animations,
 * and the C++ writer must give the same bytes back. Further tests feed in wrong signatures and
 * versions, absurd counts, cut files and changed bytes, and tell assertions apart from I/O
 * failures. The fixture has to register the animation kinds first, because passes carry animation
 * records that are made through a shared factory.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/material/MMaterialAnimation.h"
#include "scene/material/MStandardMaterialData.h"
#include "support/base/DamagedBytes.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/StreamedFiles.h"

using namespace Fennibar;

namespace {

/// The animation data of materials entered into the factory while it lives.
class MaterialFile : public testing::Test {
protected:
    MaterialFile() { RegisterMaterialAnimationData(); }
    ~MaterialFile() override {
        // The factory is reached through static calls and outlives the fixture, so both kinds are
        // reset here; otherwise later tests would still find them.
        MAnimDataFactory::SetCreator(kAnimUVSpeed, nullptr);
        MAnimDataFactory::SetCreator(kAnimUVRowColumn, nullptr);
    }
};

/// Runs the scripts one after the other with the material writer at hand.
NamedBytes Materials(std::initializer_list<const char*> scripts, const NamedBytes& inputs = {}) {
    // The parts run as one script, so a later part can use names that an earlier one defined, as
    // `sample` is used below. The added line ends keep a part without one from running into the
    // next.
    std::string script = "from formats.material import *\n";
    for (const char* part : scripts) script.append(part).append("\n");
    return RunFormats(script, inputs);
}

MFullLodMaterialDataPtr ReadMaterial(const Bytes& bytes) {
    return ReadWholeFile<MFullLodMaterialDataPtr>(bytes);
}

Bytes WriteMaterial(MFullLodMaterialDataPtr material) {
    return WriteStreamed(material);
}

/// A material that uses every field, as the Python below writes it.
constexpr const char* kRichMaterial = R"(
rich = Pass(flags=DIFFUSE_MAP | COLOR_MASK | LIGHT_MAP | ALPHA_CLIP, blend=(0, 4, 6, 0, 1, 1, 7, 0),
            stencil_front=(3, 1, 2, 3), stencil_back=(4, 5, 6, 7), stencil_masks=(0xF0, 0x0F, 9),
            fill_cull=(1, 0), rasterizer=(0.25, -1.5),
            slots={0: Slot("石头.png", 1, (0, 2, 1), 0, 0), 1: Slot("mask.png", uv=1), 4: Slot("light.png", uv=1),
                   6: Slot("spare.png")},
            ambient=(0.1, 0.2, 0.3, 0.4), diffuse=(0.5, 0.6, 0.7, 0.8), specular=(1.0, 0.5, 0.25, 0.125),
            specular_floats=(8.0, 1.0, 2.0, 3.0), alpha_clip_ref=(0.5, 0.0, 0.0, 1.0),
            animations=[uv_speed(1.5, -0.5, uv_set=1), uv_row_column(2, 3, frame_time=100)],
            table=bytes(range(256)))
plain = Pass(flags=DIFFUSE_MAP | ALPHA_BLEND, slots={0: Slot("plain.png", uv=0)})
sample = Material([Level(0.0, {2: plain, 7: rich}), Level(50.0, {1: plain})], textures_in_dir=0)
)";

}  // namespace

TEST_F(MaterialFile, ReadsEveryFieldThatThePythonWriterWrites) {
    const MFullLodMaterialDataPtr material =
        ReadMaterial(Materials({kRichMaterial, "emit('file', sample.encode())"}).at("file"));
    // An assertion rather than an expectation, because the checks below index both levels.
    ASSERT_EQ(material->GetLodCount(), 2);
    EXPECT_FALSE(material->IsMaterialTextureInMatDir());
    EXPECT_EQ(material->GetLevel(1).mLodMetric, 50.0f);
    MVector<int> ids;
    material->GetMaterialData(0).GetMatIDs(ids);
    // Passes are found by id, not by position: this level holds two, under 2 and 7.
    EXPECT_EQ(ids, (MVector<int>{2, 7}));

    const MStandardMaterialPassData& rich = material->GetMaterialData(0).GetPassData(7);
    EXPECT_TRUE(rich.HasAlphaClip());
    // The flags of this pass do not include ALPHA_BLEND; the answer is derived from the blend
    // record, whose destination factor is 6 where the default has 5.
    EXPECT_TRUE(rich.HasAlphaBlend()) << "destination factor 6 is not the default blend";
    EXPECT_EQ(*rich.GetBlendStateData(), (SBlendStateData{0, 4, 6, 0, 1, 1, 7, 0}));
    // The two zeros before the front and back groups are the enable words. The rest is the
    // script's values in order: 3 1 2 3, then 4 5 6 7, then the masks and the 9.
    EXPECT_EQ(*rich.GetStencilStateData(), (SStencilStateData{0, 3, 1, 2, 3, 0, 4, 5, 6, 7, 0xF0, 0x0F, 9}))
        << "the enable words are not stored";
    EXPECT_EQ(*rich.GetRasterizerStateData(), (SRasterizerStateData{1, 0, 0.25f, -1.5f}));
    EXPECT_EQ(rich.GetSlot(0).mName, "石头.png");
    // The script's filter 1 comes first, then its three address modes 0, 2, 1, then the 0 that
    // follows them.
    EXPECT_EQ(rich.GetSlot(0).mSampler, (SSamplerStateData{1, 0, 2, 1, 0}));
    EXPECT_EQ(rich.GetSlot(0).mUVIndex, 0);
    EXPECT_EQ(rich.GetSlot(1).mName, "mask.png");
    EXPECT_EQ(rich.GetSlot(4).mName, "light.png");
    // The name is read although no flag of this pass uses slot 6. The script gives the slot no UV
    // set, which reads as -1.
    EXPECT_EQ(rich.GetSlot(6).mName, "spare.png");
    EXPECT_EQ(rich.GetSlot(6).mUVIndex, -1);
    EXPECT_EQ(rich.GetSlot(2).mSampler, (SSamplerStateData{3, 1, 1, 1, 0})) << "an unused slot keeps the defaults";
    EXPECT_EQ(rich.GetAmbientColor().b, 0.3f);
    EXPECT_EQ(rich.GetDiffuseColor().a, 0.8f);
    EXPECT_EQ(rich.GetSpecularColor().a, 0.125f);
    // The exponent is the first of the four specular floats.
    EXPECT_EQ(rich.GetSpecularExpon(), 8.0f);
    EXPECT_EQ(rich.GetAlphaClipRef().r, 0.5f);

    ASSERT_EQ(rich.GetAnimations().size(), 2u);
    // The cast checks that the record came back as its own class, since the list holds only the
    // common base type.
    const auto* speed = dynamic_cast<const MUVSpeedAnimationData*>(rich.GetAnimations()[0].Get());
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->mSpeedU, 1.5f);
    EXPECT_EQ(speed->mSpeedV, -0.5f);
    EXPECT_EQ(speed->mUVSet, 1);
    const auto* sheet = dynamic_cast<const MUVRowColumnAnimationData*>(rich.GetAnimations()[1].Get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->mRows, 2);
    EXPECT_EQ(sheet->mColumns, 3);
    EXPECT_EQ(sheet->mFrameTime, 100);

    const MStandardMaterialPassData& plain = material->GetMaterialData(1).GetPassData(1);
    // The opposite case to pass 7: the file sets ALPHA_BLEND, but the blend record is the default
    // one, so the pass counts as opaque.
    EXPECT_FALSE(plain.HasAlphaBlend()) << "the stored bit yields to the default blend";
    EXPECT_FALSE(plain.HasAlphaClip());
    EXPECT_EQ(*plain.GetStencilStateData(), DefaultDXStencilStateData());
}

TEST_F(MaterialFile, WhatWeWriteThePythonReaderReadsBackAsItWrote) {
    // Reading replaces the stored ALPHA_BLEND bit with what the blend record implies. The script
    // therefore sets the flags to that result beforehand, off for both plain passes and on for the
    // rich one; otherwise the written bytes would differ from the file.
    const Bytes file = Materials({kRichMaterial, R"(
sample.levels[0].passes[2].flags = DIFFUSE_MAP
sample.levels[1].passes[1].flags = DIFFUSE_MAP
sample.levels[0].passes[7].flags |= ALPHA_BLEND
emit('file', sample.encode())
)"})
                           .at("file");
    const Bytes written = WriteMaterial(ReadMaterial(file));
    EXPECT_EQ(written, file);
    // The bytes written here go back to Python as an input, so its reader has to accept them and
    // its writer has to reproduce them.
    const NamedBytes again = Materials({R"(
material = read_material(inputs['ours'])
emit('again', material.encode())
emit('name', material.levels[0].passes[7].slots[0].name)
)"},
                                       {{"ours", written}});
    EXPECT_EQ(again.at("again"), file);
    const std::string name = "石头.png";
    // Compared as bytes: the name is not ASCII and must come through in the encoding of this
    // source file.
    EXPECT_EQ(again.at("name"), Bytes(name.begin(), name.end()));
}

// The three floats after the specular exponent are kept and not read, so whatever they hold the material loads; the
// exponent itself must be a number.
TEST_F(MaterialFile, TheFloatsCarriedAfterTheSpecularExponentMayHoldAnythingAndTheExponentMayNot) {
    // The two materials differ only in where the odd values stand: behind a valid exponent of 8 in
    // the first, in the exponent itself in the second.
    const NamedBytes files = Materials({R"(
nan, inf = float("nan"), float("inf")
for name, floats in [("carried", (8.0, nan, inf, -inf)), ("exponent", (nan, 0.0, 0.0, 1.0))]:
    emit(name, Material([Level(0.0, {0: Pass(specular_floats=floats)})]).encode())
)"});
    EXPECT_EQ(ReadMaterial(files.at("carried"))->GetMaterialData(0).GetPassData(0).GetSpecularExpon(), 8.0f);
    EXPECT_THROW(ReadMaterial(files.at("exponent")), MIOException);
}

TEST_F(MaterialFile, DamagedFilesFailCleanly) {
    // The good material is small but has a texture slot and an animation, so cuts and changed
    // bytes reach those records too. The endless ones claim huge counts or lengths with little or
    // nothing behind them: the name is said to be 0x7FFFFFFF bytes long, and 600 follow. Reading
    // must fail for want of data.
    const NamedBytes files = Materials({R"(
one = Material([Level(0.0, {0: Pass(flags=DIFFUSE_MAP, slots={0: Slot('a.png', uv=0)}, animations=[uv_speed(1, 1)])})])
emit('good', one.encode())
emit('mesh', one.encode(signature=MESH_SIGNATURE))
emit('1.18', one.encode(version=(1, 18)))
emit('2.19', one.encode(version=(2, 19)))
emit('endless levels', header(MATERIAL_SIGNATURE) + u32(0xFFFFFFFF))
emit('endless passes', header(MATERIAL_SIGNATURE) + u32(1) + f32(0) + u32(0xFFFFFFFF))
emit('endless name', header(MATERIAL_SIGNATURE) + u32(1) + f32(0) + u32(1) + i32(0) + Pass().encode()[:85] +
     u32(0x7FFFFFFF) + bytes(600))
)"});
    // An empty string is not the same as null here: a wrong signature asserts with an empty
    // message, whereas null means that no assertion may occur. Version messages carry the number
    // found in the file.
    const struct {
        const char* file;
        const char* assertion;  ///< null for an I/O failure
    } cases[] = {
        {"mesh", ""},
        {"1.18", "版本(1.18)不匹配"},
        {"2.19", "版本(2.19)不匹配"},
        {"endless levels", nullptr},
        {"endless passes", nullptr},
        {"endless name", nullptr},
    };
    for (const auto& c : cases) {
        try {
            ReadMaterial(files.at(c.file));
            ADD_FAILURE() << c.file << " was read";
        } catch (const MAssertException& failure) {
            // Reached for any assertion, so a case that expected an I/O failure ends the test here
            // and shows the message it got.
            ASSERT_NE(c.assertion, nullptr) << c.file << ": " << failure.GetMessage();
            EXPECT_STREQ(failure.GetMessage(), c.assertion) << c.file;
        } catch (const MIOException&) {
            EXPECT_EQ(c.assertion, nullptr) << c.file;
        }
    }

    const Bytes& good = files.at("good");
    // Each proper prefix, from no bytes to one short of the whole, must end in an I/O failure and
    // not in an assertion.
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_THROW(ReadMaterial(Bytes(good.begin(), good.begin() + length)), MIOException) << length;
    }
    // A changed byte need not make the material unreadable, so no single exception is named here,
    // unlike for the cuts.
    TryEveryDamagedByte(good, {0x00, 0x80, 0xFF},
                        [](const Bytes& damaged) { ReadStreamed<MFullLodMaterialDataPtr>(damaged); });
}

TEST_F(MaterialFile, PassMapsAloneAreACountThenIdsAndRecords) {
    // The count says two, but both records carry id 4, with flags 1 and then 2. One pass is left,
    // and its flags are those of the second.
    const Bytes map =
        Materials({"emit('map', u32(2) + i32(4) + Pass(flags=1).encode() + i32(4) + Pass(flags=2).encode())"})
            .at("map");
    const auto material = ReadStreamed<MSafeRefCountPtr<MStandardMaterialData>>(map);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetPasses().size(), 1u);
    EXPECT_EQ(material->GetPassData(4).GetFlags(), 2u) << "a repeated id replaces the earlier pass";
    EXPECT_THROW(material->GetPassData(5), MAssertException);

    MemoryStream out;
    MSafeRefCountPtr<MStandardMaterialData> none;
    // A null pointer has no form in the file, so writing one asserts instead of leaving an empty
    // record.
    EXPECT_THROW(out << none, MAssertException);
}
