/*
 * Checks the life of a whole look: defining it, giving it to windows, replacing it, erasing it,
 * and reading and writing its file. Looks are registered by name from XML, and windows created or
 * changed afterwards take children, properties and imagery from them. Several tests provoke a
 * failure and then check that windows, looks and log are left as they should be. The window
 * manager, the look manager and the log belong to the fixture, so what one step leaves behind is
 * seen by the next.
 */
#include <fstream>
#include <sstream>

#include "gui/core/factories/WindowFactoryManager.h"
#include "support/gui/LookTest.h"
#include "support/platform/Paths.h"

namespace Gui {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class WidgetLook : public LookTest {
protected:
    // Gives the message of the exception, or a text that the expected messages don't contain, so
    // that an action which fails to throw also fails its test.
    template <class Action>
    static std::string Refusal(Action action) {
        try {
            action();
        } catch (const Exception& e) {
            return e.getMessage().toUtf8();
        }
        return "nothing was thrown";
    }
    size_t WindowCount() const { return std::ranges::distance(mWindows.getIterator()); }
    std::string Written(const String& prefix) const {
        std::ostringstream out;
        mLooks.writeWidgetLookSeriesToStream(prefix, out);
        return out.str();
    }

    // A look that touches much of the machinery at once. Gap2 has no widget and so links to the
    // window's own Gap, setting it to 4 over its initial 1. The unknown property must do no harm,
    // and of the two values for ID the later one counts.
    static inline const std::string kWithChild = R"(<StateImagery name="Enabled"/>
        <PropertyLinkDefinition name="Caption" widget="__auto_kid__" targetProperty="Text" initialValue="linked"/>
        <PropertyLinkDefinition name="Gap2" targetProperty="Gap" initialValue="4"/>
        <PropertyDefinition name="Gap" initialValue="1" layoutOnWrite="true"/>
        <Property name="NoSuchProperty" value="1"/>
        <Child type="DefaultWindow" nameSuffix="__auto_kid__">
            <Area>
                <Dim type="LeftEdge"><PropertyDim name="Gap"/></Dim>
                <Dim type="Width"><UnifiedDim scale="0.5" type="Width"/></Dim>
                <Dim type="Height"><AbsoluteDim value="10"/></Dim>
            </Area>
            <VertAlignment type="BottomAligned"/>
            <Property name="ID" value="1"/><Property name="ID" value="2"/>
        </Child>)";
};

TEST_F(WidgetLook, ComponentsAreCreatedLinkedAndLaidOut) {
    DefineLook("L", kWithChild);
    Window* window = AddLooked("L", {0, 0, 100, 50});
    Window* kid = window->getChild(window->getName() + "__auto_kid__");
    EXPECT_EQ(kid->getText(), "linked");
    EXPECT_EQ(kid->getID(), 2u);
    EXPECT_EQ(window->getUserString("Gap_skin_auto_prop__"), "4");
    // The left edge is Gap, the width half of 100, and bottom alignment puts the top at 50 - 10 =
    // 40. With Gap at 7 and a width of 60, the kid spans 7 to 37.
    EXPECT_EQ(kid->getUnclippedOuterRect(), Rect(4, 40, 54, 50));

    window->setProperty("Gap", "7");
    window->setWidth({0, 60});
    EXPECT_EQ(kid->getUnclippedOuterRect(), Rect(7, 40, 37, 50));

    // The kid must still be found through its suffix once the name of its parent has changed.
    window->rename("Renamed");
    kid->setText("own");
    EXPECT_EQ(window->getProperty("Caption"), "own");

    kid->destroy();
    // Writing Gap lays the children out again, which has to cope with the one that is gone.
    // Reading through the link can't do without it and throws.
    EXPECT_NO_THROW(window->setProperty("Gap", "8"));
    EXPECT_THROW(window->getProperty("Caption"), UnknownObjectException);
}

TEST_F(WidgetLook, ChangingTheLookTakesComponentsAndPropertiesAway) {
    DefineLook("DefaultLook/Box", kWithChild);
    DefineLook("Bare", "");
    // The second name is not defined and falls back to the first, so the clean-up has to match the
    // look that was really applied, not the name asked for.
    for (const char* look : {"DefaultLook/Box", "FallsBack/Box"}) {
        Window* window = AddLooked(look, {0, 0, 100, 50});
        // A look may not clean up after another one; the refusal leaves the window in a state from
        // which the proper change below still works.
        EXPECT_THROW(mLooks.getWidgetLook("Bare").cleanUpWidget(*window), InvalidRequestException);
        window->setLookNFeel("Bare");
        EXPECT_EQ(window->getChildCount(), 0u) << look;
        EXPECT_FALSE(window->isPropertyPresent("Gap")) << look;
    }
}

TEST_F(WidgetLook, DefinitionsThatGoRoundInACircleAreRefused) {
    WindowFactoryManager::getSingleton().addSkinWindowMapping("Looped", "DefaultWindow", "L", "Skin/Default");
    // The circles are a link to itself, two links to each other, a child with the same look, and a
    // child whose type is mapped to that look. In the last, the child "a" already exists when "b"
    // is refused.
    const char* const bodies[] = {
        R"(<PropertyLinkDefinition name="Self"/>)",
        R"(<PropertyLinkDefinition name="A" targetProperty="B"/><PropertyLinkDefinition name="B" targetProperty="A"/>)",
        R"(<Child type="DefaultWindow" renderer="Skin/Default" look="L" nameSuffix="a"/>)",
        R"(<Child type="DefaultWindow" nameSuffix="a"/><Child type="Looped" nameSuffix="b"/>)",
    };
    for (const char* body : bodies) {
        DefineLook("L", body);
        EXPECT_THAT(Refusal([&] { mWindows.createWindow("Looped"); }), HasSubstr("refers to itself")) << body;
        // Just the sheet is left, so the half-built window and its children have been destroyed.
        EXPECT_EQ(WindowCount(), 1u) << body;
    }

    // This circle runs through an area: its width reads HorzExtent, and working that out needs the
    // area again. It is found when the property is read, not when the window is made.
    DefineLook("L", R"(<NamedArea name="WithFrameTextRenderArea">
        <Area><Dim type="Width"><PropertyDim name="HorzExtent"/></Dim></Area></NamedArea>)");
    EXPECT_THROW(AddLooked("L", {}, "Skin/StaticText")->getProperty("HorzExtent"), InvalidRequestException);
}

TEST_F(WidgetLook, AMissingLookFallsBackToTheDefaultLookOnce) {
    DefineLook("DefaultLook/Button", StateXml("Enabled", ImageXml("A")));
    EXPECT_EQ(mLooks.getWidgetLook("Plain/Button").getName(), "DefaultLook/Button");
    EXPECT_THAT(mLog.errors, ElementsAre(HasSubstr("not registered with the system type:Plain/Button")));
    EXPECT_EQ(PicturesOf(*AddLooked("Plain/Button", {0, 0, 9, 9})), Names{"A"});

    // The fallback swaps the part before the slash, and DefaultLook/Box does not exist either. The
    // message names the look that was asked for. Without a slash, as in "Button" below, there is
    // nothing to swap, and the other message appears.
    EXPECT_THAT(Refusal([&] { mLooks.getWidgetLook("Plain/Box"); }),
                testing::AllOf(testing::StartsWith(" new WidgetLookManager::getWidgetLook"), HasSubstr("'Plain/Box'")));
    EXPECT_THAT(Refusal([&] { mLooks.getWidgetLook("Button"); }), testing::StartsWith("old WidgetLookManager"));
    EXPECT_EQ(Refusal([&] { mLooks.getWidgetLook("DefaultLook/Button").getNamedArea("X"); }),
              "WidgetLookFeel::getNamedArea - unknown named area: 'X' in look 'DefaultLook/Button'.");
}

TEST_F(WidgetLook, ExistingWindowsDrawWithAReplacedLook) {
    DefineLook("L", StateXml("Enabled", ImageXml("A")));
    Window* window = AddLooked("L", {0, 0, 9, 9});
    DefineLook("L", StateXml("Enabled", ImageXml("B")));
    EXPECT_TRUE(mLog.Contains("Replacing previous definition. 'L"));
    // The window follows the name of its look and not the definition it was given at first.
    EXPECT_EQ(PicturesOf(*window), Names{"B"});
}

// Writing Text fires the handler in the middle of the assignment, before ID is written. The ID of
// 7 shows that the assignment goes on with the definition it began with, even after that has been
// replaced or erased.
TEST_F(WidgetLook, AHandlerMayReplaceOrEraseTheLookThatIsBeingAssigned) {
    for (const bool erase : {false, true}) {
        DefineLook("L", R"(<Property name="Text" value="first"/><Property name="ID" value="7"/>)");
        Window* window = AddPanel("", {0, 0, 9, 9});
        window->setWindowRenderer("Skin/Default");
        window->subscribeEvent(Window::EventTextChanged, [&](const EventArgs&) {
            if (erase) mLooks.eraseWidgetLook("L");
            DefineLook("L", "");
            return true;
        });
        window->setLookNFeel("L");
        EXPECT_EQ(window->getID(), 7u);
    }
}

TEST_F(WidgetLook, AnErrorEndsTheFileButKeepsTheLooksBeforeIt) {
    for (const std::string fault : {R"(<Area><Dim type="XOffset"><AbsoluteDim/></Dim></Area>)",
                                    R"(<StateImagery clipped="maybe"/>)", R"(<AbsoluteDim value="wide"/>)"}) {
        LoadLookFile(R"(<Skin><WidgetLook name="Before"/><WidgetLook name="Bad">)" + fault +
                     R"(</WidgetLook><WidgetLook name="After"/></Skin>)");
        // One error is logged for each file. Reading stops inside "Bad", which is therefore not
        // registered, and "After" is never reached.
        EXPECT_THAT(std::exchange(mLog.errors, {}), ElementsAre(HasSubstr("InvalidRequestException"))) << fault;
        EXPECT_TRUE(mLooks.isWidgetLookAvailable("Before"));
        EXPECT_FALSE(mLooks.isWidgetLookAvailable("Bad") || mLooks.isWidgetLookAvailable("After"));
        // Otherwise the next round would find "Before" even if its own file had failed to define
        // it.
        mLooks.eraseWidgetLook("Before");
    }
}

TEST_F(WidgetLook, StrayElementsChangeNothingAndUnknownOnesAreLookedInto) {
    DefineLook("L", R"(<Novel><Property name="ID" value="5"/></Novel>
        <Text string="x"/><Image/><ImageProperty/><VertAlignment/><AreaProperty/><DimOperator/><Colour/><Area/>
        <Section/><Layer/><TextComponent/><Dim type="XOffset"><AbsoluteDim/></Dim><HorzFormatProperty/>)");
    // Novel is the one element that is reported, yet the property inside it still counts. The
    // others are known but stand where they have no meaning, so the written look equals one with
    // nothing but that property.
    EXPECT_THAT(mLog.errors, ElementsAre(testing::AllOf(HasSubstr("'Novel'"), testing::EndsWith("look and feel : L"))));
    const std::string written = Written("L");
    DefineLook("L", R"(<Property name="ID" value="5"/>)");
    EXPECT_EQ(written, Written("L"));
}

TEST_F(WidgetLook, ALookWithEveryElementDrawsTheSameAfterBeingWrittenAndRead) {
    // Turns the drawing of the window and its first child into plain numbers, eight for each
    // vertex, so that two drawings can be compared exactly. The translation is added because the
    // positions are relative to it.
    const auto draw = [&] {
        Window* window = AddLooked("Test/Look", {10, 10, 210, 110});
        Render();
        std::vector<float> numbers;
        for (const Window* drawn : {window, window->getChildAtIdx(0)}) {
            for (const Vertex& v : GeometryOf(*drawn).vertices) {
                const Vector3 at = v.position + GeometryOf(*drawn).translation;
                const colour& c = v.colour_val;
                numbers.insert(numbers.end(), {at.x, at.y, v.tex_coords.x, v.tex_coords.y, c.getRed(), c.getGreen(),
                                               c.getBlue(), c.getAlpha()});
            }
        }
        return numbers;
    };
    std::ostringstream file;
    file << std::ifstream(SourcePath("fuzz/gui/looks.seeds/every-element.looknfeel")).rdbuf();
    LoadLookFile(file.str());
    const std::vector<float> original = draw();
    // At least fifty quads of six vertices must be there, or two nearly empty drawings could pass
    // as equal.
    ASSERT_GT(original.size(), 50 * 6 * 8u);

    const std::string written = Written("Test/");
    // Both looks go first, so that the second drawing can rest on nothing but the written text.
    mLooks.eraseWidgetLook("Test/Look");
    mLooks.eraseWidgetLook("Test/Part");
    LoadLookFile(written);
    EXPECT_EQ(draw(), original);
    EXPECT_EQ(Written("Test/"), written);
    EXPECT_THAT(mLog.errors, IsEmpty());
    // These leave no trace in the vertices, so the comparison above would not notice their loss.
    for (const char* undrawn : {R"(clipped="false")", "<DefaultColourEnableProperty", R"(layoutOnWrite="true")"}) {
        EXPECT_THAT(written, HasSubstr(undrawn));
    }
    // The prefix selects by the start of the name: "Test/P" takes in Test/Part and leaves
    // Test/Look out.
    EXPECT_THAT(Written("Test/P"), testing::Not(HasSubstr("Test/Look")));
}

}  // namespace
}  // namespace Gui
