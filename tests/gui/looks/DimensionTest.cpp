/*
 * Checks how the dimensions of a look turn into pixels. The fixture builds one window with a child
 * and a few properties, and the tests ask dimension objects for their value against that window:
 * first singly, then chained by operators, then joined into an area. The last test needs no window
 * and covers the conversion between enum values and their texts.
 */
#include "gui/looks/Dimensions.h"
#include "support/gui/LookTest.h"

namespace Gui {
namespace {

class Dimensions : public LookTest {
protected:
    // The odd width of 101 makes a half of it end in .5, which shows the rounding; the height is
    // 40. The expected numbers below depend on these rectangles and texts.
    Dimensions() {
        DefineLook("L", R"(<PropertyDefinition name="Number" initialValue="2.5"/>
            <PropertyDefinition name="Share" initialValue="{0.5,1}"/>
            <PropertyDefinition name="Icon" initialValue="set:Set image:Wide"/>
            <PropertyDefinition name="None"/>
            <PropertyDefinition name="Spot" initialValue="{{0,1},{0.5,0},{1,-1},{1,0}}"/>)");
        mWindow = AddLooked("L", {7, 9, 108, 49});
        mWindow->setText("abc");
        AddPanel(mWindow->getName() + "/kid", {1, 2, 21, 32}, mWindow)->setText("kiddo");
    }

    Window* mWindow;
};

TEST_F(Dimensions, EachKindMeasuresItsSource) {
    const struct {
        // A reference avoids slicing the derived dimensions. Brace initialisation ties each
        // temporary's lifetime to the array; passing them through a constructor would leave the
        // references dangling.
        const BaseDim& dimension;
        float value;
    } cases[] = {
        {UnifiedDim({0.5f, 3}, DT_WIDTH), 54},  // 50.5 rounds away from zero
        {UnifiedDim({-0.5f, 0}, DT_X_OFFSET), -51},
        {UnifiedDim({0.5f, 3}, DT_TOP_EDGE), 23},
        {ImageDim("Set", "Wide", DT_WIDTH), 30},
        {ImageDim("Set", "Wide", DT_RIGHT_EDGE), 46},
        {ImageDim("Set", "Moved", DT_Y_OFFSET), 3},
        {ImagePropertyDim("Icon", DT_BOTTOM_EDGE), 24},
        {ImagePropertyDim("None", DT_WIDTH), 0},
        {WidgetDim("", DT_Y_POSITION), 9},
        {WidgetDim("/kid", DT_RIGHT_EDGE), 21},
        {WidgetDim("/kid", DT_HEIGHT), 30},
        {WidgetDim("", DT_X_OFFSET), 0},
        {FontDim("", "", "", FMT_HORZ_EXTENT, 1), 31},
        {FontDim("/kid", "", "", FMT_HORZ_EXTENT), 50},
        {FontDim("", "Block", "ab", FMT_HORZ_EXTENT), 20},
        {FontDim("", "", "", FMT_LINE_SPACING, 2), 22},
        {FontDim("", "", "", FMT_BASELINE), 16},
        {PropertyDim("", "Number"), 2.5f},
        {PropertyDim("", "Share", DT_HEIGHT), 21},
    };
    // Subtracting the array's start from the element's address gives its index for the message.
    // Font cases count 10 pixels a letter plus the padding: "abc" with 1 is 31. Share on the
    // height is 0.5 * 40 + 1 = 21.
    for (const auto& c : cases) EXPECT_EQ(c.dimension.getValue(*mWindow), c.value) << "case " << &c - cases;

    // Without a font there is nothing to measure, and just the padding of 4 remains.
    mSystem.setDefaultFont(nullptr);
    EXPECT_EQ(FontDim("", "", "", FMT_BASELINE, 4).getValue(*mWindow), 4);
}

TEST_F(Dimensions, WhatCannotBeMeasuredThrows) {
    EXPECT_THROW(UnifiedDim({}, DT_INVALID).getValue(*mWindow), InvalidRequestException);
    EXPECT_THROW(PropertyDim("", "Share", DT_LEFT_EDGE).getValue(*mWindow), InvalidRequestException);
    EXPECT_THROW(ImageDim("Set", "Nothing", DT_WIDTH).getValue(*mWindow), UnknownObjectException);
    EXPECT_THROW(WidgetDim("/nobody", DT_WIDTH).getValue(*mWindow), UnknownObjectException);
}

TEST_F(Dimensions, OperatorsAssociateToTheRightAndCopiesAreIndependent) {
    AbsoluteDim inner(4);
    inner.setDimensionOperator(DOP_SUBTRACT);
    inner.setOperand(AbsoluteDim(2));
    AbsoluteDim outer(10);
    outer.setOperand(inner);
    // The operand was copied when it was set, so this late change must not reach outer.
    inner.setValue(100);

    const std::pair<DimensionOperator, float> cases[] = {
        {DOP_NOOP, 10}, {DOP_ADD, 12}, {DOP_SUBTRACT, 8}, {DOP_MULTIPLY, 20}, {DOP_DIVIDE, 5}};
    // The operand is worked out first, as 4 - 2 = 2, and then applied to 10. Subtraction thus
    // gives 10 - 2 = 8, where going from left to right would give 4.
    for (const auto& [op, value] : cases) {
        outer.setDimensionOperator(op);
        EXPECT_EQ(outer.clone()->getValue(*mWindow), value) << op;
    }
}

TEST_F(Dimensions, AreasFollowTheirContainerUnlessAPropertyHoldsThem) {
    const Rect container(10, 20, 110, 220);
    ComponentArea area;
    area.left = {AbsoluteDim(1), DT_LEFT_EDGE};
    area.top = {AbsoluteDim(2), DT_TOP_EDGE};
    area.rightOrWidth = {AbsoluteDim(30), DT_RIGHT_EDGE};
    area.bottomOrHeight = {UnifiedDim({0.2f, 0}, DT_HEIGHT), DT_HEIGHT};
    // Without a container the height is a fifth of the window's 40, so the bottom is 2 + 8 = 10.
    // With one it is a fifth of 200, which gives 22 + 40 = 62, and the edges are shifted by the
    // container's corner.
    EXPECT_EQ(area.getPixelRect(*mWindow), Rect(1, 2, 30, 10));
    EXPECT_EQ(area.getPixelRect(*mWindow, container), Rect(11, 22, 40, 62));

    // The property replaces the four dimensions and is measured against the window of 101 by 40,
    // so the container no longer counts: the right edge is 101 - 1 = 100.
    area.setAreaPropertySource("Spot");
    EXPECT_EQ(area.getPixelRect(*mWindow, container), Rect(1, 20, 100, 40));
}

TEST(LookEnums, UnknownTextsAndValuesHaveTheirFallbacks) {
    // The same word has different values for text and for images, so the two conversions can't
    // stand in for each other.
    EXPECT_EQ(SkinXMLHelper::stringToHorzTextFormat("CentreAligned"), 2);
    EXPECT_EQ(SkinXMLHelper::stringToHorzFormat("CentreAligned"), 1);
    EXPECT_EQ(SkinXMLHelper::stringToVertTextFormat("Stretched"), VTF_TOP_ALIGNED);
    EXPECT_EQ(SkinXMLHelper::stringToFontMetricType(""), FMT_HORZ_EXTENT);
    // Names are matched with their case, so a small "width" is unknown.
    EXPECT_EQ(SkinXMLHelper::stringToDimensionType("width"), DT_INVALID);
    EXPECT_EQ(SkinXMLHelper::dimensionTypeToString(static_cast<DimensionType>(-1)), "Invalid");
    EXPECT_EQ(SkinXMLHelper::fontMetricTypeToString(static_cast<FontMetricType>(3)), "LineSpacing");
}

}  // namespace
}  // namespace Gui
