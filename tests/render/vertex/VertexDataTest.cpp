/*
 * Tests vertex data as a block of floats described by a list of elements, and the declarations
 * built from such lists. Layout turns short attribute descriptions into an element list, Vertices
 * joins one with values, and ValuesOf and HasLayout read both halves back after an operation. The
 * streaming tests take valid bytes from Stored, change single fields and read them again, so they
 * depend on the exact layout: three integers, the element list, then the vertices. The last tests
 * cover how elements are selected by mask and how equal lists share a declaration.
 */
#include <gtest/gtest.h>

#include <limits>

#include "render/vertex/MVertexData.h"
#include "render/vertex/MVertexDeclaration.h"
#include "support/base/MemoryStream.h"
#include "support/render/HeadlessGL.h"

using namespace Fennibar;

namespace {

using Floats = std::vector<float>;

// Layout uses the number of floats twice: as the element's type and, times 4, as its size in
// bytes.
struct Attribute {
    uint8_t usage;
    uint8_t floats;
    uint8_t index = 0;
};

constexpr Attribute kX{VEU_Position, 1};
constexpr Attribute kShade{VEU_Color, 1};
constexpr Attribute kUV0{VEU_TextureCoordinate, 2, 0};
constexpr Attribute kUV1{VEU_TextureCoordinate, 2, 1};

MVertexElementList Layout(const std::vector<Attribute>& attributes) {
    MVertexElementList list;
    size_t count = 0;
    // Offsets are single bytes, so an element must start below 256.
    uint8_t offset = 0;
    for (const Attribute& a : attributes) {
        list[count] = {0, offset, a.floats, a.usage, a.index, static_cast<uint8_t>(4 * a.floats)};
        offset += list[count++].mSize;
    }
    // The end marker takes an entry of its own behind the last element.
    list[count] = gVE_END;
    return list;
}

MVertexDataPtr Vertices(const std::vector<Attribute>& attributes, const Floats& values, bool software = true) {
    const auto buffer = MakeSafeRefCounted<MVectorResBuffer<float>>(values.begin(), values.end());
    return MakeSafeRefCounted<MVertexData>(buffer, Layout(attributes), software);
}

// Counts in whole vertices, so the floats of an incomplete last vertex are left out.
Floats ValuesOf(const MVertexData& data) {
    const auto* first = reinterpret_cast<const float*>(data.GetOriginVertexAt(0));
    return {first, first + data.GetVertexCount() * data.GetStride() / 4};
}

// Compares the whole lists, so offsets, sizes and the end marker must agree as well as the usages.
bool HasLayout(const MVertexData& data, const std::vector<Attribute>& attributes) {
    return std::ranges::equal(data.GetElements(), Layout(attributes));
}

// The reference is not const because writing changes the data: the software flag is off
// afterwards.
std::vector<unsigned char> Stored(MVertexData& data) {
    return WriteStreamed(data);
}

}  // namespace

TEST(VertexData, VerticesAndElementsAreFoundByTheLayout) {
    // A vertex has 1 + 2 + 2 floats, or 20 bytes, so 17 floats make three vertices with 8 bytes
    // left over. Those do not count as a vertex, and index 3 gives null.
    const auto data = Vertices({kX, kUV0, kUV1}, Floats(17));
    EXPECT_EQ(data->GetStride(), 20u);
    EXPECT_EQ(data->GetVertexCount(), 3u);
    EXPECT_EQ(data->GetUsageOffset(VEU_TextureCoordinate, 1), 12);
    EXPECT_EQ(data->GetUsageOffset(VEU_Color, 0), -1);
    EXPECT_EQ(data->GetOriginVertexAt(2), data->GetBuffer()->GetData() + 40);
    EXPECT_EQ(data->GetOriginVertexAt(3), nullptr);
    EXPECT_EQ(data->GetOriginVertexAt(-1), nullptr);
    EXPECT_THROW(Vertices({}, {1}), MAssertException);
}

TEST(VertexData, RemovingAVertexKeepsTheOthersInOrder) {
    const auto original = Vertices({kX, kShade}, {1, 2, 3, 4, 5, 6});
    // Index 3 is one past the last vertex and removes nothing. Each case works on its own clone,
    // whose separate buffer keeps the source intact for the next one.
    const std::pair<int, Floats> cases[] = {
        {0, {3, 4, 5, 6}}, {1, {1, 2, 5, 6}}, {2, {1, 2, 3, 4}}, {3, {1, 2, 3, 4, 5, 6}}};
    for (const auto& [index, expected] : cases) {
        const auto clone = original->Clone(false);
        EXPECT_NE(clone->GetBuffer(), original->GetBuffer());
        EXPECT_FALSE(clone->IsSoftware());
        clone->RemoveVertex(index);
        EXPECT_EQ(ValuesOf(*clone), expected);
    }
}

TEST(VertexData, OptimisingDropsTextureSetsThatLookUnused) {
    // The second set goes when both vertices sit at (1, 0), but stays when one v moves to 0.5 or
    // both share a point inside the square. A value of 1.2 or -0.2 drops it and -0.05 does not;
    // 1.05 drops it as the first u, yet not in the row where the other three values have it.
    const struct {
        float u0, v0, u1, v1;
        bool dropped;
    } cases[] = {
        {0.25f, 0.5f, 0.25f, 0.5f, false}, {1, 0, 1, 0, true},    {1, 0, 1, 0.5f, false}, {1.05f, 0.5f, 0, 0, true},
        {0, 1.05f, 1.05f, 1.05f, false},   {0, 0, 0, 1.2f, true}, {0, 0, -0.2f, 0, true}, {-0.05f, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const Floats values{1, 0.5f, 0.5f, c.u0, c.v0, 2, /**/ 3, 0.5f, 0.5f, c.u1, c.v1, 4};
        const auto data = Vertices({kX, kUV0, kUV1, kShade}, values);
        data->OptimiseData();
        // Dropping the set takes two floats out of every vertex: the stride falls from 24 to 16
        // and the shade moves from offset 20 to 12, which the layout check below covers.
        EXPECT_EQ(ValuesOf(*data), c.dropped ? Floats({1, 0.5f, 0.5f, 2, 3, 0.5f, 0.5f, 4}) : values);
        EXPECT_EQ(HasLayout(*data, {kX, kUV0, kShade}), c.dropped);
    }

    // Both vertices are at (1, 0), which cost the second set its place above, but the only set is
    // kept.
    const auto single = Vertices({kX, kUV0}, {1, 1, 0, 2, 1, 0});
    single->OptimiseData();
    EXPECT_TRUE(HasLayout(*single, {kX, kUV0}));
}

TEST(VertexData, CombiningInterleavesAndLeavesRoomForExtras) {
    const auto positions = Vertices({kX}, {1, 2});
    const auto uvs = Vertices({kUV0}, {3, 4, 5, 6});
    const auto combined = MVertexData::SCombineVertexData({positions, uvs}, Layout({kShade}));
    // Each vertex takes its floats from the inputs in their order, and the extra element is filled
    // with zero. The inputs are software data, the result is not.
    EXPECT_EQ(ValuesOf(*combined), Floats({1, 3, 4, 0, 2, 5, 6, 0}));
    EXPECT_TRUE(HasLayout(*combined, {kX, kUV0, kShade}));
    EXPECT_FALSE(combined->IsSoftware());
    EXPECT_EQ(MVertexData::SCombineVertexData({uvs}), uvs);
    EXPECT_FALSE(MVertexData::SCombineVertexData({}));

    // Two vertices of 252 bytes each. Followed by the UVs at offset 252, the positions would start
    // at 260, which does not fit into a byte.
    const auto wide = Vertices({{VEU_Normal, 63}}, Floats(126));
    // Refused in turn: vertex counts of 2 and 3, differing software flags, sixteen elements that
    // leave no entry for the end marker, and the offset that is too large.
    const MVector<MVertexDataPtr> refused[] = {
        {positions, Vertices({kX}, {1, 2, 3})},
        {positions, Vertices({kX}, {1, 2}, false)},
        MVector<MVertexDataPtr>(16, positions),
        {wide, uvs, positions},
    };
    for (const auto& inputs : refused)
        EXPECT_THROW(MVertexData::SCombineVertexData(inputs), MAssertException) << &inputs - refused;
}

TEST(VertexData, TheStoredFormIsExactAndReadsBack) {
    const auto data = Vertices({kUV1}, {1, 2});
    // Three integers come first: 0, one vertex, a stride of 8. An element entry takes 15 bytes, of
    // which six are used here, so the end marker starts at 12 + 15; sixteen entries make 240
    // bytes. The floats 1 and 2 follow in little-endian order.
    std::vector<unsigned char> expected{0, 0, 0, 0, /**/ 1, 0, 0, 0, /**/ 8, 0, 0, 0, /**/ 0, 0, 2, 1, 1, 8};
    expected.resize(12 + 15);
    expected.resize(12 + 20, 0xFF);
    expected.resize(12 + 240);
    expected.insert(expected.end(), {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40});
    EXPECT_EQ(Stored(*data), expected);
    EXPECT_FALSE(data->IsSoftware());

    // Even with 1 in the first integer, the data does not come back as software data.
    expected[0] = 1;
    MemoryStream in(expected);
    MVertexData read;
    in << read;
    EXPECT_EQ(ValuesOf(read), Floats({1, 2}));
    EXPECT_TRUE(HasLayout(read, {kUV1}));
    EXPECT_FALSE(read.IsSoftware());
}

TEST(VertexData, ImpossibleCountsAndStridesAreRefusedBeforeAllocating) {
    // Only 8 bytes of vertices are stored, and several rows get past a check of the product alone:
    // -1 * -8 and 2 * 4 are 8, and 0x20000001 * 8 wraps to 8 in 32 bits. The last row is
    // consistent in itself but asks for 2 GiB, so the stream runs out instead.
    const struct {
        int count, stride;
        bool runsOut;
    } cases[] = {{0, 8, false}, {-1, 8, false},         {1, 0, false},        {-1, -8, false},
                 {2, 4, false}, {0x20000001, 8, false}, {0x10000000, 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const auto data = Vertices({kUV0}, {1, 2});
        auto bytes = Stored(*data);
        std::memcpy(&bytes[4], &c.count, 4);
        std::memcpy(&bytes[8], &c.stride, 4);
        MemoryStream in(bytes);
        if (c.runsOut) {
            EXPECT_THROW(in << *data, MIOException);
        } else {
            EXPECT_THROW(in << *data, MAssertException);
        }
        // A failed read must leave the object with the vertices it had before.
        EXPECT_EQ(ValuesOf(*data), Floats({1, 2}));
    }
}

TEST(VertexData, AnElementWhoseTypeReachesPastTheVertexIsRefused) {
    // The elements start after the 12 bytes of integers, and the type is the third byte of an
    // entry. Three floats need 12 bytes, but the vertex has only 8.
    constexpr size_t kTypeOfFirstElement = 14;
    const auto data = Vertices({kUV0}, {1, 2});
    auto bytes = Stored(*data);
    bytes[kTypeOfFirstElement] = VET_Float3;
    MemoryStream in(bytes);
    EXPECT_THROW(in << *data, MAssertException);
}

TEST(VertexData, PlacesThatAreNotFiniteAreRefusedAndOtherValuesKept) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
    const Attribute place{VEU_Position, 3};
    // The bad places sit in the second vertex, and once behind another element, so looking at the
    // first vertex or at offset 0 is not enough. 3e38 is large but still finite. Writing accepts
    // all of these; only reading refuses.
    const struct {
        std::vector<Attribute> layout;
        Floats values;
        bool refused;
    } cases[] = {
        {{place, kUV0}, {0, 1, 2, 0, 0, /**/ 3, kNaN, 5, 0, 0}, true},
        {{kUV0, place}, {0, 0, 1, 2, 3, /**/ 0, 0, -kInf, 2, 3}, true},
        {{place, kUV0}, {3e38f, -3e38f, 0, kNaN, kInf}, false},  // only places carry into boxes
        {{kShade, kX}, {kNaN, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        MemoryStream in(Stored(*Vertices(c.layout, c.values)));
        MVertexData read;
        if (c.refused) {
            EXPECT_THROW(in << read, MIOException);
        } else {
            EXPECT_NO_THROW(in << read);
        }
    }
}

TEST(VertexDeclaration, TheMaskSelectsElementsAndTheirDefines) {
    // One float each, so that an element's offset tells its slot.
    const MVertexElementList all = Layout({kX,
                                           {VEU_Normal, 1},
                                           {VEU_TextureCoordinate, 1, 0},
                                           {VEU_TextureCoordinate, 1, 1},
                                           {VEU_TextureCoordinate, 1, 2},
                                           kShade,
                                           {VEU_BlendWeight, 1},
                                           {10, 1},
                                           {14, 1},
                                           {VEU_Tangent, 1}});
    MVertexElementList withoutTangent = all;
    withoutTangent[9] = gVE_END;
    // Slot 3, the second UV set, is kept in every row. Alpha clipping adds slot 2 under mask 1 but
    // not under mask 2, where slot 2 comes along with the tangent instead. Mask 20 combines bits 4
    // and 16. Slots 0, 7 and 8 are kept without adding a define.
    const struct {
        uint32_t mask;
        bool alphaClip;
        const MVertexElementList& input;
        std::string slots;
        MVector<MString> defines;
    } cases[] = {
        {1, false, all, "036", {"DeclareInputUV1", "Declare_BlendWeight"}},
        {1, true, all, "0236", {"DeclareInputUV0", "DeclareInputUV1", "Declare_BlendWeight"}},
        {2, true, withoutTangent, "13", {"DeclareNormal", "DeclareInputUV1"}},
        {2, false, all, "1239", {"DeclareNormal", "DeclareInputUV0", "DeclareInputUV1", "Declare_USE_Tangent"}},
        {20, false, all, "23457", {"DeclareInputUV0", "DeclareInputUV1", "DeclareInputUV2", "DeclareColor"}},
        {255,
         false,
         withoutTangent,
         "012345678",
         {"DeclareNormal", "DeclareInputUV0", "DeclareInputUV1", "DeclareInputUV2", "DeclareColor",
          "Declare_BlendWeight"}},
    };
    for (const auto& c : cases) {
        MVector<MString> defines;
        const MVertexElementList kept =
            MVertexDeclarationSplitter::GetDeclaration(c.mask, c.alphaClip, c.input, defines);
        std::string slots;
        // Kept elements retain their offsets from the input list, since the vertices themselves
        // are not repacked.
        for (size_t i = 0; kept[i] != gVE_END; ++i) slots += std::to_string(kept[i].mOffset / 4);
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(defines, c.defines) << c.slots;
    }
}

// The two layouts differ only in the index of their texture set, which is enough for a separate
// declaration. A device reset keeps the pool's entries; ReleaseRes drops them, so the same list
// then gets a new one.
TEST(VertexDeclaration, EqualListsShareOneDeclarationUntilThePoolIsEmptied) {
    RenderDevice device(4, 4);
    MVertexDeclarationPool& pool = *MVertexDeclarationPool::GetInstance();
    const RSIVertexDeclarationPtr first = pool.GetRSIVertexDeclaration(Layout({kX, kUV0}));
    device.ResetDevice();
    EXPECT_EQ(pool.GetRSIVertexDeclaration(Layout({kX, kUV0})), first);
    EXPECT_NE(pool.GetRSIVertexDeclaration(Layout({kX, kUV1})), first);
    pool.ReleaseRes();
    EXPECT_NE(pool.GetRSIVertexDeclaration(Layout({kX, kUV0})), first);
}
