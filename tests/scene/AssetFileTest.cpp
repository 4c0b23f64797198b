/*
 * Checks how asset files are read, written and refused, with a second implementation of the format
 * in Python as the yardstick. RunFormats runs a script and hands back the bytes it emits under
 * each name; ReadAsset turns them into assets, and WriteAsset must give the same bytes back.
 * Damaged input ends in MAssertException when a code or signature is refused, and in MIOException
 * when the bytes run out. Reading needs creators for the type codes, which the fixture holds
 * during each of its tests. Load scopes keep a path per thread that catches assets including
 * themselves or nesting too deep.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "base/log/MAssert.h"
#include "base/memory/MResBuffer.h"
#include "base/stream/MIOException.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/asset/MAssetLoadScope.h"
#include "scene/asset/MFileHeader.h"
#include "scene/io/MMemoryInputStream.h"
#include "support/base/AssertionOf.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/StreamedFiles.h"
#include "support/scene/TestKinds.h"

using namespace Fennibar;

namespace {

MSafeRefCountPtr<IMResBuffer> Buffer(const Bytes& bytes) {
    auto buffer = MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(bytes.begin(), bytes.end());
    return buffer;
}

MAssetDataPtr ReadAsset(const Bytes& bytes) {
    return ReadWholeFile<MAssetDataPtr>(bytes);
}

Bytes WriteAsset(MAssetDataPtr asset) {
    return WriteStreamed(asset);
}

// The asset that the Python below writes, built by hand.
constexpr const char* kSampleAsset = R"(
track = Record(0x101A, float_map({0.0: 1.0, 2.0: 5.0}, f32))
late = Record(0x101A, float_map({4.0: 2.0}, f32))
sample = Asset(AUDIO, translation=(1, 2, 3), rotation=tuple(range(16)), scale=(2, 2, 2),
               mesh_animations=[track], material_animations=[late, track],
               body=text("Grüße, 名字") + counted([0.5, -1.0], f32))
)";

// Holds the creators of the test kinds, without which a valid type code still cannot be turned
// into an object.
class AssetFile : public testing::Test {
protected:
    TestKinds mKinds;
};

}  // namespace

TEST_F(AssetFile, HeadersAreReadAndWrittenForEveryKind) {
    const NamedBytes files = RunFormats(R"(
for signature in (ASSET_SIGNATURE, MESH_SIGNATURE, SKELETON_SIGNATURE, COLLISION_SIGNATURE, MATERIAL_SIGNATURE,
                  ATTACK_EFFECT_SIGNATURE):
    emit(signature, header(signature))
)");
    ASSERT_EQ(files.size(), 6u);
    for (const auto& [signature, bytes] : files) {
        MemoryStream out;
        SerializeFileHeader(out, signature);
        EXPECT_EQ(out.Bytes(), bytes) << signature;
        MMemoryInputStream in(Buffer(bytes));
        EXPECT_NO_THROW(SerializeFileHeader(in, signature)) << signature;
        EXPECT_EQ(in.GetBytesLeft(), 0u);
    }
}

TEST_F(AssetFile, AWrongSignatureOrVersionIsRefused) {
    const NamedBytes files = RunFormats(R"(
emit("mesh", header(MESH_SIGNATURE, (2, 0)))
emit("1.18", header(ASSET_SIGNATURE, (1, 18)))
emit("2.19", header(ASSET_SIGNATURE, (2, 19)))
)");
    const struct {
        const char* file;
        std::string message;
    } cases[] = {
        {"mesh", ""},  // the signature is checked before the version
        {"1.18", "版本(1.18)不匹配"},
        {"2.19", "版本(2.19)不匹配"},
    };
    for (const auto& c : cases) {
        MMemoryInputStream in(Buffer(files.at(c.file)));
        EXPECT_EQ(AssertionOf([&] { SerializeFileHeader(in, IMAssetData::mSignature); }), c.message) << c.file;
    }
}

TEST_F(AssetFile, AnAssetIsReadAsThePythonWriterWritesIt) {
    const Bytes file = RunFormats(std::string(kSampleAsset) + "emit('asset', sample.encode())").at("asset");
    const MAssetDataPtr asset = ReadAsset(file);
    ASSERT_TRUE(asset);
    const auto& test = static_cast<const TestAsset&>(*asset);
    EXPECT_EQ(test.GetType(), TestAsset::kType);
    EXPECT_EQ(test.GetTranslation(), MVector3(1, 2, 3));
    // The rotation was filled with 0 to 15 row by row, so row 3, column 1 holds 3 * 4 + 1 = 13.
    EXPECT_EQ(test.GetRotation().m[3][1], 13.0f);
    EXPECT_EQ(test.GetScale(), MVector3(2, 2, 2));
    EXPECT_EQ(test.mLabel, "Grüße, 名字");
    EXPECT_EQ(test.mValues, (MVector<float>{0.5f, -1.0f}));
    EXPECT_TRUE(test.GetName().empty());

    ASSERT_EQ(test.GetMeshAnimationData().size(), 1u);
    ASSERT_EQ(test.GetMatlAnimationData().size(), 2u);
    const auto& track = static_cast<const TestTrack&>(*test.GetMeshAnimationData()[0]);
    EXPECT_EQ(track.mKeys, (MKeyFrames<float>{{0.0f, 1.0f}, {2.0f, 5.0f}}));
    // late comes first in the material list and its only key is at 4.0, so this also checks that
    // the order is kept.
    EXPECT_EQ(test.GetMatlAnimationData()[0]->GetMaxAnimTime(), 4.0f);
}

TEST_F(AssetFile, WhatWeWriteIsWhatThePythonWriterWritesAndReadsBack) {
    const Bytes file = RunFormats(std::string(kSampleAsset) + "emit('asset', sample.encode())").at("asset");
    // Equal bytes show only that reading and writing mirror each other; that each field lands in
    // the right place is checked by the test above.
    const Bytes written = WriteAsset(ReadAsset(file));
    EXPECT_EQ(written, file);

    // The script reads our bytes back with its own reader. body and record tell read_asset how to
    // consume the parts that depend on the kind: a text and counted floats for the asset, counted
    // pairs of floats for each record. flag turns the comparison into a 32-bit 1.
    const NamedBytes checked = RunFormats(std::string(kSampleAsset) + R"(
def body(kind, reader):
    reader.text()
    reader.f32(reader.u32())
def record(code, reader):
    for _ in range(reader.u32()):
        reader.f32(2)
emit("same", flag(read_asset(inputs["ours"], body, record) == sample))
)",
                                          {{"ours", written}});
    EXPECT_EQ(checked.at("same"), (Bytes{1, 0, 0, 0}));
}

TEST_F(AssetFile, TheTypeCodeChoosesTheKindAndUnassignedCodesFail) {
    for (const IMAssetData::Type code : {3u, 6u, 16u, 63u, 65u, 73u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(MAssetDataFactory::IsAssetType(code)) << code;
        EXPECT_THROW(MAssetDataFactory::CreateAssetData(code), MAssertException) << code;
        // SetCreator refuses these codes too, so a kind cannot be entered under a number that the
        // factory does not know.
        EXPECT_THROW(MAssetDataFactory::SetCreator(code, nullptr), MAssertException) << code;
    }
    for (const IMAssetData::Type code : {0u, 1u, 2u, 4u, 5u, 7u, 15u, 64u, 66u, 72u}) {
        EXPECT_TRUE(MAssetDataFactory::IsAssetType(code)) << code;
    }
    const std::unique_ptr<IMAssetData> made(MAssetDataFactory::CreateAssetData(TestAsset::kType));
    EXPECT_EQ(made->GetType(), TestAsset::kType);
    EXPECT_EQ(made->GetTranslation(), MVector3(0, 0, 0));
    EXPECT_EQ(made->GetRotation(), MMatrix::Identity);
    EXPECT_EQ(made->GetScale(), MVector3(1, 1, 1));
    EXPECT_TRUE(made->GetMeshAnimationData().empty() && made->GetMatlAnimationData().empty());

    // Entering kinds again and leaving puts back what was there.
    { const TestKinds again; }
    EXPECT_EQ(std::unique_ptr<IMAssetData>(MAssetDataFactory::CreateAssetData(TestAsset::kType))->GetType(),
              TestAsset::kType);

    // A kind that no module has entered fails like an unassigned one.
    EXPECT_THROW(MAssetDataFactory::CreateAssetData(kAssetScreenPlane), MAssertException);
}

TEST_F(AssetFile, DamagedFilesFailCleanly) {
    // Apart from sample, each entry breaks one thing. The three endless ones claim 0xFFFFFFFF
    // items with hardly any bytes behind them; the record list gets there by cutting the last
    // eight bytes off an asset without a body and writing that count instead. Codes 4117 and 4123
    // are 0x1015 and 0x101B, which the animation factory refuses.
    const NamedBytes files = RunFormats(std::string(kSampleAsset) + R"(
emit("sample", sample.encode())
emit("mesh signature", sample.encode(MESH_SIGNATURE))
emit("type 65", Asset(65).encode())
emit("record 4117", Asset(AUDIO, mesh_animations=[Record(4117)], body=text("") + u32(0)).encode())
emit("record 4123", Asset(AUDIO, mesh_animations=[Record(4123)], body=text("") + u32(0)).encode())
emit("bone record", Asset(AUDIO, material_animations=[Record(3)], body=text("") + u32(0)).encode())
emit("endless records", Asset(AUDIO).encode()[:-8] + u32(0xFFFFFFFF) + u32(0) * 4)
emit("endless floats", Asset(AUDIO, body=text("") + u32(0xFFFFFFFF)).encode())
emit("endless text", Asset(AUDIO, body=u32(0xFFFFFFFF)).encode())
)");
    const struct {
        const char* file;
        bool assertion;  // else an I/O failure
    } cases[] = {
        {"mesh signature", true}, {"type 65", true},          {"record 4117", true},     {"record 4123", true},
        {"bone record", true},    {"endless records", false}, {"endless floats", false}, {"endless text", false},
    };
    for (const auto& c : cases) {
        if (c.assertion) {
            EXPECT_THROW(ReadAsset(files.at(c.file)), MAssertException) << c.file;
        } else {
            // A failed allocation for a huge count would be neither of the two exceptions, and
            // would fail the test.
            EXPECT_THROW(ReadAsset(files.at(c.file)), MIOException) << c.file;
        }
    }

    // Cut at every byte, the file fails, and never gives an asset.
    const Bytes& sample = files.at("sample");
    // The full size is left out, as that file is valid; size 0 is the empty file.
    for (size_t size = 0; size < sample.size(); ++size) {
        const Bytes cut(sample.begin(), sample.begin() + size);
        EXPECT_THROW(ReadAsset(cut), MIOException) << size;
    }

    // Changed at any byte, it reads, or fails with one of the two; the sanitizers watch the rest.
    for (size_t at = 0; at < sample.size(); ++at) {
        // The xor yields an int, so the list holds ints, and each value is narrowed back to a
        // byte. One of the three may equal the byte it replaces; the file then simply reads.
        for (const unsigned char value : {0x00, 0xFF, sample[at] ^ 0x80}) {
            Bytes changed = sample;
            changed[at] = value;
            MMemoryInputStream in(Buffer(changed));
            MAssetDataPtr asset;
            try {
                in << asset;
            } catch (const MAssertException&) {
            } catch (const MIOException&) {
            }
        }
    }
}

TEST_F(AssetFile, NestedAssetsAreReadUpToTheDepthBound) {
    // Wraps a leaf in depth - 1 groups, so the file holds depth assets, one inside another. Each
    // group's body is a count of 1 and the encoded asset below it.
    const auto nested = [](int depth) {
        return RunFormats(
                   "leaf = Asset(AUDIO, body=text('leaf') + u32(0))\n"
                   "for _ in range(" +
                   std::to_string(depth - 1) +
                   "):\n"
                   "    leaf = Asset(GROUP, body=u32(1) + leaf.encode())\n"
                   "emit('file', leaf.encode())")
            .at("file");
    };
    const MAssetDataPtr deepest = ReadAsset(nested(MAssetLoadScope::kMaxDepth));
    EXPECT_EQ(deepest->GetType(), TestGroup::kType);
    EXPECT_EQ(WriteAsset(deepest), nested(MAssetLoadScope::kMaxDepth));
    EXPECT_EQ(AssertionOf([&] { ReadAsset(nested(MAssetLoadScope::kMaxDepth + 1)); }), "assets nest deeper than 32");
    // The load that went one level too deep was left by an exception, and the scopes on the way
    // out must have given their levels back.
    EXPECT_EQ(MAssetLoadScope::GetDepth(), 0);
}

TEST(AssetLoadScope, AnAssetThatNamesItselfOrAnAncestorFailsAtOnce) {
    // Both scopes stay alive through the test. An ancestor counts as well as the direct parent, so
    // naming either again fails.
    const MAssetLoadScope group("/model/group.amd");
    const MAssetLoadScope member("/model/member.amd");
    EXPECT_EQ(AssertionOf([] { MAssetLoadScope again("/model/group.amd"); }), "asset /model/group.amd includes itself");
    EXPECT_EQ(AssertionOf([] { MAssetLoadScope again("/model/member.amd"); }),
              "asset /model/member.amd includes itself");
    EXPECT_EQ(AssertionOf([] { MAssetLoadScope sibling("/model/other.amd"); }), "none");
    EXPECT_EQ(MAssetLoadScope::GetDepth(), 2);
}

TEST(Threads, EachThreadHasItsOwnLoadPath) {
    // Two threads that miss the cache at once both load the same file.
    const MAssetLoadScope here("/model/shared.amd");
    std::string there;
    std::thread other([&] { there = AssertionOf([] { MAssetLoadScope again("/model/shared.amd"); }); });
    // The other thread writes the result, so it has to be joined before the string is read.
    other.join();
    EXPECT_EQ(there, "none");
    EXPECT_EQ(MAssetLoadScope::GetDepth(), 1);
}

TEST_F(AssetFile, ACopyHasItsOwnAnimationDataAndNoName) {
    MAssetDataPtr original = ReadAsset(RunFormats(std::string(kSampleAsset) + "emit('a', sample.encode())").at("a"));
    original->SetName("/model/sample.amd");
    // The copy constructor clones each animation datum: equal keys, but a separate object, so
    // changing the tracks of one asset leaves the other alone. The name stays with the original.
    const TestAsset copy(static_cast<const TestAsset&>(*original));

    EXPECT_TRUE(copy.GetName().empty());
    EXPECT_EQ(copy.GetTranslation(), original->GetTranslation());
    ASSERT_EQ(copy.GetMatlAnimationData().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& theirs = static_cast<const TestTrack&>(*original->GetMatlAnimationData()[i]);
        const auto& ours = static_cast<const TestTrack&>(*copy.GetMatlAnimationData()[i]);
        EXPECT_NE(&ours, &theirs);
        EXPECT_EQ(ours.mKeys, theirs.mKeys);
    }
}

TEST_F(AssetFile, AnimationDataAreAddedAndFoundByType) {
    TestAsset asset;
    EXPECT_FALSE(asset.AddMeshAnimationData(nullptr));
    const MAnimationDataPtr track = MakeSafeRefCounted<TestTrack>();
    EXPECT_TRUE(asset.AddMeshAnimationData(track));
    EXPECT_TRUE(asset.AddMatlAnimationData(track));

    // The lookups append: found starts with one entry, the mesh list adds its one match, the type
    // kAnimUVRowColumn adds nothing, and the material list makes it three.
    MAnimationDataList found{track};
    asset.GetMeshAnimDataByType(TestTrack::kType, found);
    asset.GetMeshAnimDataByType(kAnimUVRowColumn, found);
    EXPECT_EQ(found, (MAnimationDataList{track, track}));
    asset.GetMatlAnimDataByType(TestTrack::kType, found);
    EXPECT_EQ(found.size(), 3u);
}

TEST_F(AssetFile, EveryDatumMakesItsControllerAndTheLongestCycleCounts) {
    const auto track = [](float cycle) {
        const auto data = MakeSafeRefCounted<TestTrack>();
        data->mKeys = {{0.0f, 0.0f}, {cycle, 1.0f}};
        return data;
    };
    TestAsset asset;
    MVector<MAnimationCtrlPtr> controllers;
    EXPECT_EQ(asset.CreateAnimationCtrls(nullptr, controllers), 0.0f);
    EXPECT_TRUE(controllers.empty());

    // Added as 2, 5, 3, but the controllers come out as 2, 3, 5, because mesh data are handled
    // before material data. The result is the longest cycle, 5, and a controller that was already
    // in the list keeps its place in front.
    asset.AddMeshAnimationData(track(2));
    asset.AddMatlAnimationData(track(5));
    asset.AddMeshAnimationData(track(3));
    TestTrack idle;
    const MAnimationCtrlPtr kept = MakeRefCounted<TestTrackCtrl>(&idle);
    controllers.push_back(kept);
    EXPECT_EQ(asset.CreateAnimationCtrls(nullptr, controllers), 5.0f);
    ASSERT_EQ(controllers.size(), 4u);
    EXPECT_EQ(controllers[0], kept);
    const float cycles[] = {2, 3, 5};  // the node's, then the materials'
    for (int i = 0; i < 3; ++i) EXPECT_EQ(controllers[i + 1]->GetMaxAnimTime(), cycles[i]) << i;
}

TEST_F(AssetFile, RecordListsAppendToWhatTheyHold) {
    const Bytes list = RunFormats("emit('l', records([Record(0x101A, float_map({1.0: 3.0}, f32))]))").at("l");
    const MAnimationDataPtr kept = MakeSafeRefCounted<TestTrack>();
    // Reading a list does not clear it: the one record in the stream goes behind the one held
    // before.
    MAnimationDataList records{kept};
    MMemoryInputStream in(Buffer(list));
    in << records;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], kept);
    EXPECT_EQ(records[1]->GetMaxAnimTime(), 1.0f);
}

TEST(AssetText, TextTravelsAsUtf16BothWays) {
    const NamedBytes files = RunFormats(R"(
for name, value in (("empty", ""), ("latin", "Grüße"), ("cjk", "名字€")):
    emit(name, text(value))
)");
    // In memory the text is UTF-8, where ü takes two bytes and 名 three; in the file each is a
    // single UTF-16 unit of two bytes.
    const struct {
        const char* name;
        MString text;
    } cases[] = {{"empty", ""}, {"latin", "Grüße"}, {"cjk", "名字€"}};
    for (const auto& c : cases) {
        // The old text shows that reading replaces the string, even with an empty one; record
        // lists, by contrast, grow.
        MString read = "old";
        MMemoryInputStream in(Buffer(files.at(c.name)));
        in << read;
        EXPECT_EQ(read, c.text) << c.name;
        MemoryStream out;
        MString written = c.text;
        out << written;
        EXPECT_EQ(out.Bytes(), files.at(c.name)) << c.name;
    }
}
