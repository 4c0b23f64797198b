/*
 * Drags, taps and types on sliders and spinners and compares the value with the distance travelled
 * or the text entered. The first slider tests use the default look, where the thumb is 44 pixels
 * wide. A later one defines its own look in XML to set the track apart from the slider's edges.
 * The spinner tests work through the edit box and the two buttons, and check the shown text and
 * the number separately because the two can differ.
 */
#include "gui/widgets/buttons/PushButton.h"
#include "gui/widgets/text/Editbox.h"
#include "gui/widgets/values/Slider.h"
#include "gui/widgets/values/Spinner.h"
#include "gui/widgets/values/Thumb.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/LookTest.h"

namespace Gui {
namespace {

using Sliders = DefaultLookTest;

TEST_F(Sliders, TheValueFollowsTheThumbInEveryDirectionAndStaysWhenItIsLetGo) {
    const struct {
        const char *type, *reversed;
        // A unit vector from the zero end to the maximum. Screen y grows downwards, so an upright
        // slider has its maximum at {0, -1} unless reversed.
        Vector2 towardsMax;
    } cases[] = {
        {"DefaultLook/Slider", "False", {1, 0}},
        {"DefaultLook/Slider", "True", {-1, 0}},
        {"DefaultLook/VerticalSlider", "False", {0, -1}},
        {"DefaultLook/VerticalSlider", "True", {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + c.reversed);
        auto* slider = Add<Slider>(c.type, "", {200, 200, 444, 444});  // The thumb travels 200 pixels.
        slider->setProperty("ReversedDirection", c.reversed);
        // Eight units over 200 pixels make 25 pixels a unit, so the drag of 50 below gives 2.
        slider->setMaxValue(8);
        slider->setClickStep(1);
        const Vector2 zero = CentreOf(*slider->getThumb());

        Drag(zero, zero + c.towardsMax * 50);
        EXPECT_FLOAT_EQ(slider->getCurrentValue(), 2);
        // A tap on the track moves by one click step, not to the finger: from 2 to 3, which is 75
        // pixels from zero. The tap at zero then steps back to 2.
        Tap(zero + c.towardsMax * 190);
        EXPECT_EQ(CentreOf(*slider->getThumb()), zero + c.towardsMax * 75);
        Tap(zero);
        EXPECT_FLOAT_EQ(slider->getCurrentValue(), 2);
        // The drag runs 300 pixels on from the thumb at 50, past the end at 200, so the value must
        // stop at 8.
        Drag(zero + c.towardsMax * 50, zero + c.towardsMax * 350, 2);
        EXPECT_EQ(slider->getCurrentValue(), 8);
        // The next slider takes the same place, so this one must not be left there to catch its
        // touches.
        slider->destroy();
    }
}

TEST_F(Sliders, ATapOnTheThumbSwitchesBetweenTheEnds) {
    auto* slider = Add<Slider>("DefaultLook/Slider", "S", {0, 0, 244, 44});
    slider->setCurrentValue(0.4f);
    Watch(slider, {Slider::EventValueChanged, Slider::EventThumbTrackStarted, Slider::EventThumbTrackEnded});
    // The thumb jumps from 0.4 to the maximum of 1, and the second tap sends it back to 0.
    // Listeners get track events for it, with no ValueChanged among them.
    Tap(*slider->getThumb());
    EXPECT_EQ(slider->getCurrentValue(), 1);
    EXPECT_EQ(TakeEvents(), (Names{"S:ThumbTrackStarted", "S:ThumbTrackEnded", "S:ThumbTrackEnded"}));
    Tap(*slider->getThumb());
    EXPECT_EQ(slider->getCurrentValue(), 0);
}

TEST_F(Sliders, NoMaximumAndNoRoomToMoveGiveZero) {
    // Each pair leaves a zero to divide by: a maximum of 0, or a slider as wide as its 44-pixel
    // thumb, which leaves 0 pixels to travel.
    for (const auto& [width, max] : {std::pair(244.0f, 0.0f), std::pair(44.0f, 1.0f)}) {
        auto* slider = Add<Slider>("DefaultLook/Slider", "", {0, 0, width, 44});
        slider->setMaxValue(max);
        EXPECT_EQ(CentreOf(*slider->getThumb()), Vector2(22, 22));
        Drag({22, 22}, {100, 22});
        EXPECT_EQ(slider->getValueFromThumb(), 0);
        slider->destroy();
    }
}

using SliderLooks = LookTest;

TEST_F(SliderLooks, AnInsetTrackIsTravelledFromEndToEndAndTheFillShowsTheValue) {
    DefineLook("Inset", R"(<NamedArea name="ThumbTrackArea">)" + AreaXml({30, 0, 140, 10}) +
                            R"(</NamedArea><NamedArea name="BlueArea">)" + AreaXml({0, 0, 8, 8}) +
                            R"(</NamedArea><Child type="Gui/Thumb" nameSuffix="__auto_thumb__">)" +
                            AreaXml({0, 0, 10, 10}) + R"(<Property name="HorzFree" value="True"/></Child>)" +
                            StateXml("Enabled", "") + StateXml("EnabledProgress", ImageXml("A")));
    auto* slider = Add<Slider>("Gui/Slider", "S", {0, 0, 200, 10});
    // The thumb's place depends on the look, so updating it before a renderer is set is refused.
    EXPECT_THROW(slider->updateThumb(), InvalidRequestException);
    slider->setWindowRenderer("Skin/Slider");
    slider->setLookNFeel("Inset");
    // The range is for the thumb's left edge as a share of the 200 pixels: 30 / 200 = 0.15, and
    // (140 - 10) / 200 = 0.65 because the thumb is 10 wide.
    EXPECT_EQ(slider->getThumb()->getProperty("HorzRange"), "min:0.150000 max:0.650000");

    Drag({35, 5}, {190, 5});
    // The left edge stops at 130, which puts the centre at 135 although the finger went on to 190.
    EXPECT_EQ(CentreOf(*slider->getThumb()).x, 135);
    Drag({135, 5}, {0, 5});
    EXPECT_EQ(slider->getCurrentValue(), 0);

    slider->setCurrentValue(0.25f);
    // The fill is the 8-pixel area cut to a quarter, so it is 2 wide.
    EXPECT_EQ(AreasOf(*slider), (Rects{{0, 0, 2, 8}}));
}

class Spinners : public DefaultLookTest {
protected:
    const String& Shown() { return mSpinner->getEditbox()->getText(); }
    void Retype(const String& text) {
        Tap(*mSpinner->getEditbox());
        // Clears the old text, so that each case starts from an empty box.
        mSystem.injectChar(String(), true);
        Type(text);
    }

    Spinner* mSpinner = Add<Spinner>("DefaultLook/Spinner", "Spin", {0, 0, 300, 52});
};

TEST_F(Spinners, TheButtonsStepWithinTheLimits) {
    EXPECT_EQ(Shown(), "0");
    mSpinner->setStepSize(4);
    mSpinner->setMaximumValue(6);
    Tap(*mSpinner->getIncreaseButton());
    // The second step would reach 8 and is held at 6. The decrease then counts from there: 6 - 4 =
    // 2.
    Tap(*mSpinner->getIncreaseButton());
    EXPECT_EQ(Shown(), "6");
    Tap(*mSpinner->getDecreaseButton());
    EXPECT_EQ(mSpinner->getCurrentValue(), 2);
    mSpinner->setMinimumValue(10);
    EXPECT_EQ(Shown(), "10") << "the minimum wins";
}

TEST_F(Spinners, TypedTextIsReadInTheModesBase) {
    // Characters the mode cannot use are dropped while typing: "178" in octal keeps "17", which is
    // 1 * 8 + 7 = 15. A lone sign or point is kept as an unfinished number that counts as 0, and
    // "10.0" is not rewritten to "10".
    const struct {
        const char *mode, *typed, *shown;
        double value;
    } cases[] = {
        {"Integer", "-1x2", "-12", -12},       {"Integer", "-", "-", 0},
        {"Hexadecimal", "1a", "1A", 26},       {"Octal", "178", "17", 15},
        {"FloatingPoint", "-.", "-.", 0},      {"FloatingPoint", "-0.05", "-0.05", -0.05},
        {"FloatingPoint", "10.0", "10.0", 10},
    };
    for (const auto& c : cases) {
        mSpinner->setProperty("TextInputMode", c.mode);
        Retype(c.typed);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(mSpinner->getCurrentValue(), c.value) << c.typed;
    }
}

TEST_F(Spinners, HugeNumbersSaturate) {
    Tap(*mSpinner->getEditbox());
    for (const auto mode : {Spinner::Integer, Spinner::FloatingPoint, Spinner::Hexadecimal}) {
        mSpinner->setTextInputMode(mode);
        // A number of 400 digits is too large even for a double, so reading it must end at the
        // limit, 32767, in each mode.
        mSystem.injectChar(String(400, u'9'), true);
        EXPECT_EQ(mSpinner->getCurrentValue(), 32767) << mode;
    }
    mSpinner->setMaximumValue(1e30);
    mSpinner->setCurrentValue(1e20);
    // The mode is still hexadecimal from the loop, and its text stops at the largest 32-bit signed
    // number.
    EXPECT_EQ(Shown(), "7FFFFFFF");
    mSpinner->setTextInputMode(Spinner::FloatingPoint);
    // The value itself was not cut to fit the hexadecimal text, so 1e20 is back in full.
    EXPECT_EQ(Shown(), "1.000000e+20");
    EXPECT_THROW(mSpinner->setTextInputMode(static_cast<Spinner::TextInputMode>(4)), InvalidRequestException);
}

}  // namespace
}  // namespace Gui
