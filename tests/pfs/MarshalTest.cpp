#include <gtest/gtest.h>

#include <random>

#include "pfs/XMarshal.h"
#include "support/pfs/MountedRoot.h"

using namespace Zandrel;
using namespace std::string_literals;

namespace {

XBuffer Buffer(std::string_view bytes) {
    return {bytes.data(), static_cast<unsigned>(bytes.size())};
}

struct Point {
    int x, y;
};

struct Rect {
    int left, top, right, bottom;
};

struct Path : PObject {
    void marshal(XOStream& out) const override {
        if (name.empty()) throw Exception();
        out.WriteUnitString(name) << static_cast<unsigned>(points.size());
        for (const Point& point : points) out << point;
    }
    void unmarshal(const XIStream& in) override {
        in >> name;
        points.resize(in.ReadCount(sizeof(Point)));
        for (Point& point : points) in >> point;
    }

    std::string name;
    std::vector<Point> points;
};

}  // namespace

TEST(XBuffer, BehavesLikeAStringWhoseCopiesAreIndependent) {
    std::minstd_rand random(1);
    XBuffer buffer;
    std::string model;
    for (int step = 0; step < 3000; ++step) {
        const XBuffer copy = step % 3 == 0 ? buffer : Buffer(model);
        const std::string before = model;
        const size_t at = random() % (model.size() + 1);
        const size_t from = random() % (model.size() + 1);
        const auto length = static_cast<unsigned>(random() % (std::min<size_t>(model.size() - from, 40) + 1));
        const uint8_t* data = buffer.constbegin();
        switch (random() % 16) {
            case 0:
                buffer.replace(data + from, length);
                model = before.substr(from, length);
                break;
            case 1:
            case 2:
                buffer.erase(data + from, data + from + length);
                model.erase(from, length);
                break;
            case 3:
            case 4:
            case 5:
                buffer.insert(data + at, data + from, length);
                model.insert(at, before, from, length);
                break;
            default: buffer.append(&step, 1); model += static_cast<char>(step);
        }
        ASSERT_EQ(buffer.view(), model) << step;
        ASSERT_EQ(copy.view(), before) << step;
    }
}

TEST(XBuffer, GrowsToPowersOfTwoAndRefusesOverflow) {
    EXPECT_EQ(XBuffer(16).capacity(), 16u);
    EXPECT_EQ(XBuffer(17).capacity(), 32u);
    XBuffer buffer = Buffer("abc");
    EXPECT_THROW(buffer.reserve(0x80000001), std::bad_alloc);
    EXPECT_THROW(buffer.append("", 0xFFFFFFFF), std::bad_alloc);
    EXPECT_EQ(buffer, Buffer("abc"));
}

TEST(XMarshal, ValuesAreLittleEndianWithoutPadding) {
    const std::string bytes = "\1\xfe\xff\xff\xff\0\0\x80\x3f\1\0\0\0\2\0\0\0\3\0\0\0\4\0\0\0\2\0\0\0ab"s;
    XOStream out;
    out << true << -2 << 1.0f << Rect{1, 2, 3, 4} << "ab";
    EXPECT_EQ(out.buffer().view(), bytes);

    bool flag;
    int number;
    float real;
    Rect rect;
    const XIStream in(Buffer(bytes));
    in >> flag >> number >> real >> rect;
    EXPECT_TRUE(flag && number == -2 && real == 1.0f && rect.left == 1 && rect.top == 2 && rect.right == 3 &&
                rect.bottom == 4);

    std::string text;
    XIStream(Buffer("\2\0\0\0a\0b\x7f"s)) >> text;
    EXPECT_EQ(text, "ab");
}

TEST(XMarshal, ShortDataThrowsAndKeepsThePosition) {
    for (const std::string& bytes : {"\1\0\0"s, "\2\0\0\0a\0b"s, "\1\0\0\200a\0"s, "\xff\xff\xff\xff"s}) {
        const XIStream in(Buffer(bytes));
        std::string text;
        Point point;
        EXPECT_THROW(in >> text, XMarshal::Exception);
        EXPECT_THROW(in >> point, XMarshal::Exception);
        EXPECT_THROW(in.ReadCount(4), XMarshal::Exception);
        EXPECT_THROW(in.Require(uint64_t{1} << 63, 2), XMarshal::Exception);
        EXPECT_EQ(in.position(), 0u);
    }
}

TEST(PObject, SavesNativelyAndLoadsEveryWay) {
    const MountedRoot root;
    const std::string native = root.Path("a.path");
    Path path;
    path.name = "p";
    path.points = {{5, -1}};
    ASSERT_TRUE(path.SaveToNativePath(native.c_str()));
    EXPECT_FALSE(Path().SaveToNativePath(native.c_str()));
    const std::string bytes = root.Read("a.path");
    ASSERT_EQ(bytes, "\1\0\0\0p\0\1\0\0\0\5\0\0\0\xff\xff\xff\xff"s);

    Path loaded[3];
    EXPECT_TRUE(loaded[0].Load("/a.path"));
    EXPECT_TRUE(loaded[1].LoadFromNativePath(native.c_str()));
    EXPECT_TRUE(loaded[2].LoadFromMem(bytes.data(), static_cast<int>(bytes.size())));
    for (const Path& each : loaded) EXPECT_TRUE(each.name == "p" && each.points.at(0).y == -1);

    EXPECT_FALSE(path.Load("/missing"));
    EXPECT_FALSE(path.LoadFromNativePath(root.Path().c_str()));
    EXPECT_FALSE(path.LoadFromMem(bytes.data(), static_cast<int>(bytes.size()) - 1));
    EXPECT_FALSE(path.LoadFromMem(bytes.data(), -1));
    EXPECT_FALSE(path.SaveToNativePath("/dev/full"));
}
