/*
 * Checks properties declared as table rows, from reading and writing to defaults, sharing between
 * sets and XML output, and then the text forms of the value types. A sample set registers a static
 * table when constructed, and the rows then act on whichever object is passed as receiver. The
 * later tests leave sets aside and run text through the converters directly.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/properties/PropertySet.h"
#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/xml/XMLSerializer.h"

namespace Gui {

enum class GaugeSide { Left, Right };
// An explicit specialization cannot be declared in the unnamed namespace, so the enum and its
// names stand before it.
template <>
inline constexpr EnumName<GaugeSide> kEnumNames<GaugeSide>[] = {{GaugeSide::Left, "Left"}, {GaugeSide::Right, "Right"}};

namespace {

struct Gauge : PropertySet {
    // Only declared here: the body needs the table, and the table needs the complete type for its
    // member pointers.
    explicit Gauge(const char* setName = "PropertyTest/Gauge");

    float getLevel() const { return level; }
    // Clamps from above only; a negative level is stored as it is.
    void setLevel(float value) { level = std::min(value, 1.0f); }

    float level = 0;
    GaugeSide side = GaugeSide::Left;
    String label;
};

// A row holds a name, the default as text, and either a getter and setter or a plain member,
// followed by optional rules. Side is written to XML only while the level is above 0, Label counts
// as default below two units whatever its text, and Full has no setter and stays out of XML.
const PropertyTable<Gauge> kGaugeProperties{
    {"Level", "0", &Gauge::getLevel, &Gauge::setLevel},
    {"Side", "Left", &Gauge::side, {.isWritten = [](const Gauge& g) { return g.level > 0; }}},
    {"Label", "", &Gauge::label, {.isDefault = [](const Gauge& g) { return g.label.size() < 2; }}},
    {"Full", "False", [](Gauge& g) { return g.level == 1; }, nullptr, {.writeXML = false}},
};

Gauge::Gauge(const char* setName) : PropertySet(setName) {
    addProperties(kGaugeProperties);
}

TEST(Properties, RowsReadAndWriteTheirOwnReceiver) {
    Gauge gauge, other;
    // The leading blank is skipped and the setter clamps 7 to 1, which is also what makes Full
    // read as True.
    gauge.setProperty("Level", " 7");
    gauge.setProperty("Side", "Right");
    // With no setter the write is ignored rather than refused.
    gauge.setProperty("Full", "False");
    gauge.setProperty("Label", "é");
    EXPECT_EQ(gauge.getProperty("Level"), "1");
    EXPECT_EQ(gauge.getProperty("Side"), "Right");
    EXPECT_EQ(gauge.getProperty("Full"), "True");
    EXPECT_EQ(gauge.label, String(u"é"));
    EXPECT_FALSE(gauge.isPropertyDefault("Level"));
    EXPECT_TRUE(other.isPropertyDefault("Level"));
    EXPECT_TRUE(gauge.isPropertyDefault("Label"));

    // Names match by exact case; a text that matches none gives Left, so this overwrites the Right
    // set above.
    gauge.setProperty("Side", "right");
    EXPECT_EQ(gauge.side, GaugeSide::Left);
    EXPECT_THAT([&] { gauge.setProperty("Nope", ""); },
                testing::ThrowsMessage<UnknownObjectException>(
                    testing::EndsWith("There is no Property named 'Nope' available in the set.")));
}

TEST(Properties, SetsOfOneNameShareATableThatOnlyGrows) {
    // Static, because rows are registered by pointer in a table that other sets of the same name
    // go on using.
    static const PropertyTable<Gauge> kMore{{"Level", "second", &Gauge::label}, {"Extra", "", &Gauge::label}};
    Gauge first("PropertyTest/Shared"), second("PropertyTest/Shared"), stranger;
    // The result tells whether the name was already there: Extra is new, whereas Level came with
    // the constructor.
    EXPECT_FALSE(first.addProperty(kMore.find("Extra")));
    EXPECT_TRUE(second.addProperty(kMore.find("Level")));
    second.removeProperty("Extra");
    EXPECT_TRUE(second.isPropertyPresent("Extra"));
    EXPECT_FALSE(stranger.isPropertyPresent("Extra"));
    // The row registered first wins, so the default is still 0 and not the text of the second
    // Level row.
    EXPECT_EQ(second.getPropertyDefault("Level"), "0");
    EXPECT_THROW(first.addProperty(nullptr), NullObjectException);

    // As when a font is named like a window type.
    EXPECT_THROW(PropertySet("PropertyTest/Shared").setProperty("Level", "1"), InvalidRequestException);
}

TEST(Properties, WriteThemselvesAsTheirRulesSay) {
    Gauge gauge;
    gauge.label = "a\nb";
    std::ostringstream out;
    XMLSerializer xml(out);
    // Level is written although it holds its default, so leaving out defaults is not the row's own
    // job. Side is held back by its rule because the level is 0, and Full by its flag. A text with
    // a line break goes into the element's body instead of the Value attribute.
    for (const auto& [name, property] : gauge.getIterator()) property->writeXMLToStream(&gauge, xml);
    EXPECT_THAT(out.str(), testing::EndsWith("?>\n\n<Property Name=\"Label\" >a\nb</Property>\n"
                                             "<Property Name=\"Level\" Value=\"0\" />"));
}

template <class Value>
String Rewritten(const String& text) {
    // Going there and back shows both what the reader accepts and the single form the writer
    // produces.
    return PropertyText<Value>::toString(PropertyText<Value>::fromString(text));
}

TEST(PropertyHelper, ReadsLenientlyAndWritesOneForm) {
    // Reading stops at the first mismatch and the remaining parts keep their defaults: in
    // {{1,2},{3;4}} the semicolon ends it after 3, so the last offset is 0. Floats are written
    // with six significant digits. The int64 case is one beyond 2^53 in magnitude, which a detour
    // through double would round. A lone colour fills all four corners.
    const struct {
        String (*rewrite)(const String&);
        const char* text;
        const char* written;
    } cases[] = {
        {Rewritten<bool>, "true", "True"},
        {Rewritten<bool>, "TRUE", "False"},
        {Rewritten<int>, " -12px", "-12"},
        {Rewritten<unsigned>, "4294967295", "4294967295"},
        {Rewritten<int64_t>, "-9007199254740993", "-9007199254740993"},
        {Rewritten<float>, "1234567.5", "1.23457e+06"},
        {Rewritten<float>, "x", "0"},
        {Rewritten<Size>, "w:1.5 x:2", "w:1.5 h:0"},
        {Rewritten<Vector2>, " x:1y: 2", "x:1 y:2"},
        {Rewritten<Vector3>, "x:10 y:20 z:30", "x:10 y:20 z:30"},
        {Rewritten<Rect>, "l:1 t:2 r:3 b:4", "l:1 t:2 r:3 b:4"},
        {Rewritten<UDim>, " { 0.5 , -10 } ", "{0.5,-10}"},
        {Rewritten<UVector2>, "{{1,2},{3;4}}", "{{1,2},{3,0}}"},
        {Rewritten<URect>, "{ {1,2}, {3,4}, {5,6}, {7,8} }", "{{1,2},{3,4},{5,6},{7,8}}"},
        {Rewritten<UBox>, "{ top: {1,2}, left: {3,4}, bottom: {5,6}, right: {7,8} }",
         "{top:{1,2},left:{3,4},bottom:{5,6},right:{7,8}}"},
        {Rewritten<colour>, "80a0b0c0FF", "80A0B0C0"},
        {Rewritten<colour>, "", "FF000000"},
        {Rewritten<ColourRect>, "FF00FF00", "tl:FF00FF00 tr:FF00FF00 bl:FF00FF00 br:FF00FF00"},
        {Rewritten<ColourRect>, "tl:1 tr:2 bl:3", "tl:00000001 tr:00000002 bl:00000003 br:FF000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rewrite(c.text).toUtf8(), c.written) << c.text;
}

TEST(PropertyHelper, LongRunsOfDigitsSaturate) {
    // Digits beyond the range stop at the limit instead of wrapping. For unsigned, a negative text
    // saturates as an int first and is then converted modulo 2^32: -1 gives 4294967295, and the
    // long negative run gives 2^32 - 2^31 = 2147483648. The minimums are spelled as a subtraction
    // because their magnitudes do not fit the signed type as literals.
    const struct {
        const char* text;
        int asInt;
        unsigned asUint;
        int64_t asInt64;
    } cases[] = {
        {" 42", 42, 42u, 42},
        {"-1", -1, 4294967295u, -1},
        {"99999999999999999999999", 2147483647, 4294967295u, 9223372036854775807},
        {"-99999999999999999999999", -2147483647 - 1, 2147483648u, -9223372036854775807 - 1},
        {"4294967296", 2147483647, 4294967295u, 4294967296},
        {"word", 0, 0u, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PropertyHelper::stringToInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(PropertyHelper::stringToUint(c.text), c.asUint) << c.text;
        EXPECT_EQ(PropertyHelper::stringToInt64(c.text), c.asInt64) << c.text;
    }
}

TEST(PropertyHelper, TurnsQuaternionsIntoDegrees) {
    // w is the cosine of half the angle and the axis part its sine: 0.9659258 and 0.258819 belong
    // to 15 degrees, so x turns by 30. A word that merely begins with w yields no rotation.
    const struct {
        const char* text;
        Vector3 degrees;
    } cases[] = {
        {"w:1 x:0 y:0 z:0", {0, 0, 0}},
        {"w:0.9659258 x:0.258819 y:0 z:0", {30, 0, 0}},
        {"w:0.9238795 x:0 y:0.3826834 z:0", {0, 45, 0}},
        {"w:0.8660254 x:0 y:0 z:-0.5", {0, 0, -60}},
        {"what", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 degrees = PropertyHelper::stringToVector3(c.text);
        // The inputs carry about seven digits, so the angles cannot be compared exactly.
        EXPECT_NEAR(degrees.x, c.degrees.x, 1e-3) << c.text;
        EXPECT_NEAR(degrees.y, c.degrees.y, 1e-3) << c.text;
        EXPECT_NEAR(degrees.z, c.degrees.z, 1e-3) << c.text;
    }
}

}  // namespace
}  // namespace Gui
