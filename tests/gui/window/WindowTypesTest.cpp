/*
 * Checks how a type name becomes a window, and how that window's properties are read, set and
 * written out. A name may lead straight to a factory, through an alias, or through a mapping that
 * joins a base type with a look and a renderer. Small stand-alone versions of the renderer, its
 * module and the look are defined first, and the fixture registers them together as
 * "DefaultLook/Frame". Tests then create windows by name and examine their type, components,
 * properties and layout text, including what remains after a failure.
 */
#include <sstream>

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/core/modules/WindowRendererModule.h"
#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/window/GUISheet.h"
#include "gui/core/window/WindowLook.h"
#include "gui/core/window/WindowProperties.h"
#include "gui/core/window/WindowRenderer.h"
#include "support/gui/GuiTest.h"
#include "support/gui/TextEntry.h"

namespace Gui {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

// A renderer that draws nothing and adds one property. The second constructor argument names the
// window type it demands, so it attaches to sheets and is refused by a text entry.
class Framed : public WindowRenderer {
public:
    static constexpr const char* TypeName = "Test/Framed";

    explicit Framed(const String& type) : WindowRenderer(type, "GUISheet") {
        // One table serves all instances: it holds a pointer to the member, not a value, so each
        // renderer keeps its own thickness. The default "1" has to agree with the initial value of
        // mThickness.
        static const PropertyTable<Framed> properties{{"Thickness", "1", &Framed::mThickness}};
        registerProperties(properties);
    }
    void render() override {}

private:
    int mThickness = 1;
};

// Only lists the renderer; the fixture decides when its factory is registered and unregistered.
struct Module : WindowRendererModule {
    Module() { addRenderers<Framed>(); }
};

/// The only look, "Frame": a border of ten pixels, half alpha, and a component.
class FrameLook : public WindowLook, public WindowLookSource {
public:
    // The object is its own source and returns itself for its single name. The exception for other
    // names is what makes a mapping to a missing look fail.
    const WindowLook& getWindowLook(const String& name) const override {
        if (name != "Frame") throw UnknownObjectException("no look");
        return *this;
    }
    void initialiseWidget(Window& window) const override {
        window.setProperty("Alpha", mAlpha);
        // The bar's name is derived from the window's, which lets cleanUpWidget find and destroy
        // it without keeping a pointer.
        window.addChildWindow(WindowManager::getSingleton().createWindow("DefaultWindow", BarOf(window)));
    }
    void cleanUpWidget(Window& window) const override { WindowManager::getSingleton().destroyWindow(BarOf(window)); }
    void layoutChildWidgets(const Window&) const override {}
    void renameChildren(const Window&, const String&) const override {}
    Property* findDefinedProperty(const String&) const override { return nullptr; }
    // Reports the same alpha that initialiseWidget sets, so the layout writer can tell it from a
    // value the user chose and leave it out.
    const String* findInitialValue(const String& property) const override {
        return property == "Alpha" ? &mAlpha : nullptr;
    }
    const String* findComponentInitialValue(const String&, const String&) const override { return nullptr; }
    std::optional<Rect> findNamedAreaRect(const String& name, const Window&, const Rect& container) const override {
        // Moves each edge inwards by ten, the right and bottom ones through negative numbers:
        // (100, 100, 300, 200) becomes (110, 110, 290, 190).
        return name == "inner_rect" ? std::optional(container + Rect(10, 10, -10, -10)) : std::nullopt;
    }

private:
    static String BarOf(const Window& window) { return window.getName() + "__auto_bar__"; }

    const String mAlpha{"0.5"};
};

class WindowTypesTest : public GuiTest {
protected:
    WindowTypesTest() {
        mSystem.setLookSource(&mLook);
        mModule.registerAllFactories();
        mTypes.addSkinWindowMapping("DefaultLook/Frame", "DefaultGUISheet", "Frame", "Test/Framed");
    }
    // The windows have to go in this body: mLook and mModule die right after it, before the base
    // class does, and destroying a framed window still calls cleanUpWidget on the look.
    ~WindowTypesTest() override {
        mModule.unregisterAllFactories();
        mWindows.destroyAllWindows();
    }

    std::string Written(const Window& window) {
        std::ostringstream out;
        mWindows.writeWindowLayoutToStream(window, out);
        return out.str();
    }

    FrameLook mLook;
    Module mModule;
    WindowFactoryManager& mTypes = WindowFactoryManager::getSingleton();
};

TEST_F(WindowTypesTest, CreationNamesWindowsAndRefusesWhatItCannotMake) {
    EXPECT_EQ(mWindows.createWindow("DefaultWindow")->getName(), "__window_uid_0");
    EXPECT_EQ(mWindows.createWindow("DefaultWindow")->getName(), "__window_uid_1");
    EXPECT_THROW(mWindows.createWindow("DefaultWindow", "Sheet"), AlreadyExistsException);
    // A name without a slash and one with it end in different messages; the spaces after the colon
    // belong to the matched text.
    EXPECT_THAT([&] { mWindows.createWindow("Nope"); }, ThrowsMessage<UnknownObjectException>(HasSubstr(": old W")));
    EXPECT_THAT([&] { mWindows.createWindow("A/Nope"); }, ThrowsMessage<UnknownObjectException>(HasSubstr(":  new W")));
    EXPECT_THROW(WindowFactoryManager::addFactory<GUISheet>(), AlreadyExistsException);
    // An unlock without a lock before it must not be counted, or the lock that follows would
    // merely make up for it and creation would go through.
    mWindows.unlock();
    mWindows.lock();
    EXPECT_THROW(mWindows.createWindow("DefaultWindow"), InvalidRequestException);
}

TEST_F(WindowTypesTest, AnAliasStacksItsTargets) {
    WindowFactoryManager::addFactory<TextEntry>();
    mTypes.addWindowTypeAlias("A", "DefaultWindow");
    // The later target covers the earlier one. Whether the window takes input shows which of the
    // two was made: only the text entry does.
    mTypes.addWindowTypeAlias("A", "Test/TextEntry");
    EXPECT_TRUE(mWindows.createWindow("A")->canInput());
    mTypes.removeWindowTypeAlias("A", "Test/TextEntry");
    EXPECT_FALSE(mWindows.createWindow("A")->canInput());
    mTypes.removeWindowTypeAlias("A", "DefaultWindow");
    // With its last target removed the alias itself is gone, not left behind empty.
    EXPECT_FALSE(mTypes.isFactoryPresent("A"));
}

TEST_F(WindowTypesTest, CirclesOfAliasesAndMappingsAreRefused) {
    mTypes.addWindowTypeAlias("A", "B");
    mTypes.addSkinWindowMapping("B", "DefaultWindow", "Frame", "Test/Framed");
    // A already leads to B, so sending B back to A, by alias or by mapping, would never reach a
    // factory. Both are refused before anything is changed, which the creation below confirms.
    EXPECT_THROW(mTypes.addWindowTypeAlias("B", "A"), InvalidRequestException);
    EXPECT_THROW(mTypes.addSkinWindowMapping("B", "A", "Frame", "Test/Framed"), InvalidRequestException);
    EXPECT_EQ(mWindows.createWindow("A")->getLookNFeel(), "Frame") << "what was there stays";

    mTypes.addWindowTypeAlias("X", "Y");
    mTypes.addWindowTypeAlias("X", "DefaultWindow");
    // Accepted, because X leads to DefaultWindow at this moment. Removing that target uncovers the
    // older one, X to Y to X, so creation has to notice circles as well and not rely on the checks
    // made when adding.
    mTypes.addWindowTypeAlias("Y", "X");
    mTypes.removeWindowTypeAlias("X", "DefaultWindow");
    EXPECT_THROW(mWindows.createWindow("X"), UnknownObjectException) << "a circle uncovered by a removal";
}

TEST_F(WindowTypesTest, AMappedTypeGetsItsRendererAndLookAlsoByFallingBack) {
    Window* frame = AddWindow("Fancy/Frame", "Frame", {100, 100, 300, 200});
    // Nothing is registered under Fancy/Frame, so one error is logged and the type of the same
    // name under DefaultLook is used, which the window then reports as its own.
    EXPECT_THAT(mLog.errors, testing::ElementsAre(HasSubstr("object type:Fancy/Frameis not registered")));
    EXPECT_EQ(frame->getType(), "DefaultLook/Frame");
    // The bar fills the look's inner_rect, the frame's area less ten pixels on each side.
    EXPECT_EQ(frame->getChild("Frame__auto_bar__")->getUnclippedOuterRect(), Rect(110, 110, 290, 190));

    frame->setProperty("Thickness", "4");
    EXPECT_EQ(frame->getProperty("Thickness"), "4");
    EXPECT_FALSE(mSheet->isPropertyPresent("Thickness")) << "the renderer's properties are not the type's";

    // The window outlives its mapping, so taking it down must not need to look the mapping up
    // again.
    mTypes.removeSkinWindowMapping("DefaultLook/Frame");
    frame->destroy();
    EXPECT_EQ(Render(), Names{"Sheet"});
}

TEST_F(WindowTypesTest, AFailedSkinLeavesNoWindowAndARefusedRendererNone) {
    const size_t buffers = mRenderer.BufferCount();
    mTypes.addSkinWindowMapping("NoLook", "DefaultWindow", "Missing", "Test/Framed");
    mTypes.addSkinWindowMapping("NoRenderer", "DefaultWindow", "Frame", "Missing");
    // Both types fail only at creation, as a mapping takes its names unchecked. The second pass
    // uses the name W again, so the first failure must have left it free; otherwise a different
    // exception would come.
    for (const char* type : {"NoLook", "NoRenderer"}) {
        EXPECT_THROW(mWindows.createWindow(type, "W"), UnknownObjectException) << type;
    }
    Render();
    // The base window is made before its look or renderer turns out to be missing, so its buffer
    // must be given back.
    EXPECT_EQ(mRenderer.BufferCount(), buffers);

    Window* entry = AddTextEntry(*this, "Entry", {});
    EXPECT_THAT([&] { entry->setWindowRenderer("Test/Framed"); },
                ThrowsMessage<InvalidRequestException>(HasSubstr("). It requires a 'GUISheet' based window type.")));
    // A look needs a renderer to be in place, and the entry has none after the refusal above.
    EXPECT_THROW(entry->setLookNFeel("Frame"), NullObjectException);
    EXPECT_THROW(mModule.registerFactory("Other"), UnknownObjectException);
}

TEST_F(WindowTypesTest, ASubscriberMayMoveAWindowThatIsLosingItsRenderer) {
    Window* window = AddWindow("DefaultLook/Frame", "W", {0, 0, 50, 50});
    window->subscribeEvent(Window::EventWindowRendererDetached, [&](const EventArgs&) {
        // Runs while the old renderer is already detached and no other is attached, so moving the
        // window has to cope with there being none.
        window->offsetPixelPosition({5, 0});
        return true;
    });
    EXPECT_THROW(window->setWindowRenderer(""), InvalidRequestException);
    // The failed change does not bring the old renderer back, but the move made by the handler
    // stays: five pixels to the right, from 0 to 5 and from 50 to 55.
    EXPECT_EQ(window->getWindowRenderer(), nullptr);
    EXPECT_EQ(window->getUnclippedOuterRect(), Rect(5, 0, 55, 50));
}

TEST_F(WindowTypesTest, AnotherSkinChangesTheTypeAndRebuildsTheLook) {
    Window* window = AddWindow("DefaultLook/Frame", "W", {0, 0, 50, 50});
    // A reference and not a plain pointer, because it turns null when the bar is destroyed and so
    // shows whether the look was rebuilt.
    const WindowRef bar = window->getChildAtIdx(0);
    window->setSkinType("DefaultLook/Other");
    EXPECT_NE(bar.get(), nullptr) << "the skin is the same";

    window->setSkinType("Frame");
    // Only the part before the slash is exchanged, so DefaultLook/Frame becomes Frame/Frame. The
    // old bar is destroyed and a new one created, which keeps the number of children at one.
    EXPECT_EQ(window->getType(), "Frame/Frame");
    EXPECT_EQ(bar.get(), nullptr);
    EXPECT_EQ(window->getChildCount(), 1u);
}

TEST_F(WindowTypesTest, EveryPropertyReadsBackWhatWasSet) {
    // Each text is both the input and the expected output, so it has to be spelt just as the
    // getter writes it, such as "True" with a capital.
    const std::pair<const char*, const char*> values[] = {
        {"Alpha", "0.25"},
        {"AlwaysOnTop", "True"},
        {"TopMost", "True"},
        {"ClippedByParent", "False"},
        {"Disabled", "True"},
        {"ID", "9"},
        {"Text", "hi"},
        {"Visible", "False"},
        {"ZOrderChangeEnabled", "True"},
        {"VerticalAlignment", "Bottom"},
        {"HorizontalAlignment", "Centre"},
        {"UnifiedPosition", "{{0.5,1},{0,2}}"},
        {"UnifiedXPosition", "{0.5,3}"},
        {"UnifiedYPosition", "{0.5,4}"},
        {"UnifiedSize", "{{0,5},{0.5,6}}"},
        {"UnifiedWidth", "{0,7}"},
        {"UnifiedHeight", "{0,8}"},
        {"UnifiedMinSize", "{{0,1},{0,2}}"},
        {"UnifiedMaxSize", "{{0,3},{0,4}}"},
        {"MousePassThroughEnabled", "True"},
        {"Rotation", "x:1 y:2 z:3"},
        {"YRotation", "5"},
        {"ZRotation", "6"},
        {"Scale", "x:2 y:3 z:1"},
        {"Material", "grey"},
        {"AutoAnimation", "fade"},
        {"InheritsAlpha", "False"},
        {"DestroyedByParent", "False"},
        {"WindowRenderer", "Test/Framed"},
        {"XPos", "12"},
        {"YPos", "13"},
        {"Width", "14"},
        {"Height", "15"},
    };
    for (const auto& [name, value] : values) {
        // A new window for every property keeps one setting from influencing the next, for
        // instance a maximum size from limiting a later width.
        Window* window = AddPanel("", {});
        // Some properties are not listed by the window itself and are found in a separate table.
        // They are therefore set through the property object, not by name through the window.
        Property* property =
            window->isPropertyPresent(name) ? window->getPropertyObject(name) : WindowProperties::optional().find(name);
        ASSERT_TRUE(property) << name;
        property->set(window, value);
        EXPECT_EQ(property->get(window), value) << name;
    }

    // Values that are accepted without an exception and without effect: the property goes on
    // reading its default.
    for (const char* inert : {"Tooltip", "NonClient", "VerticalAlignment"}) {
        mSheet->setProperty(inert, "centre");
        EXPECT_EQ(mSheet->getProperty(inert), mSheet->getPropertyDefault(inert));
    }
    // Width can be set through its property object above, yet by name the sheet does not know it.
    EXPECT_THROW(mSheet->setProperty("Width", "1"), UnknownObjectException);
}

TEST_F(WindowTypesTest, OnlyWhatDiffersFromTheDefaultsAndTheLookIsWritten) {
    Window* frame = AddWindow("DefaultLook/Frame", "Frame", {1, 2, 3, 4});
    frame->disable();
    AddPanel("", {}, frame)->setTextParsingEnabled(false);
    // Excludes this child from the layout altogether, whereas the ban below only drops one
    // property of the frame.
    AddPanel("Secret", {}, frame)->setWritingXMLAllowed(false);
    frame->setID(3);
    frame->banPropertyFromXML("ID");
    // Alpha is missing because 0.5 comes from the look, and ID because it is banned. The pixel
    // area (1, 2, 3, 4) is written as pairs with a relative part of 0. The bar is left out as long
    // as nothing on it was changed.
    EXPECT_THAT(Written(*frame), testing::EndsWith(R"(
<GUILayout >
    <Window Type="DefaultLook/Frame" Name="Frame" >
        <Property Name="Disabled" Value="True" />
        <Property Name="UnifiedAreaRect" Value="{{0,1},{0,2},{0,3},{0,4}}" />
        <Property Name="TextParsingEnabled" Value="True" />
        <Window Type="DefaultWindow" />
    </Window>
</GUILayout>
)"));

    // One changed property is enough for the bar to be written, now as an AutoWindow with only the
    // suffix of its name, since the look creates the window itself.
    frame->getChild("Frame__auto_bar__")->setText("Title");
    EXPECT_THAT(Written(*frame), HasSubstr(R"(<AutoWindow NameSuffix="__auto_bar__")"));
    EXPECT_THAT(Written(*frame), Not(HasSubstr("{1,0}"))) << "a component's area is its look's business";
}

}  // namespace
}  // namespace Gui
