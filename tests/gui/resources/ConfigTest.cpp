/*
 * Starts a real System from a configuration file in a temporary directory and checks what the
 * elements of that file set up. The tests write the resource files they need before they call
 * Create, since the automatic loading happens inside it, and then inspect the managers, the System
 * and the log.
 */
#include "gui/core/support/Exceptions.h"
#include "gui/looks/WidgetLookManager.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/FontManager.h"
#include "support/gui/GuiTest.h"
#include "support/platform/TempDir.h"

namespace Gui {
namespace {

using testing::HasSubstr;

/// The System makes its own logger and provider here, and reads native files.
class GuiConfig : public testing::Test {
protected:
    // The System has to go before the members it uses, such as mRenderer, which are destroyed
    // after this body has run. The default group of imagesets belongs to the class and would
    // otherwise carry over into the next test.
    ~GuiConfig() override {
        System::destroy();
        Imageset::setDefaultResourceGroup({});
    }

    System& Create(const std::string& settings) {
        const std::string file = mDir.Write("config", "<GuiConfig>" + settings + "</GuiConfig>");
        return System::create(mRenderer, nullptr, nullptr, nullptr, nullptr, file.c_str(), mDir.Path("log").c_str());
    }
    // The group and its directory share one name, so a file written to "art/" is found in the
    // group art.
    std::string Directory(const std::string& group) const {
        return "<ResourceDirectory group=\"" + group + "\" directory=\"" + mDir.Path(group) + "\"/>";
    }

    TempDir mDir;
    RecordingRenderer mRenderer{{800, 600}};
};

// Of the imagesets, a.imageset matches the pattern, b.txt does not, and c.txt is loaded because
// the scheme names it. It is found in art, although the later element without a type makes ui the
// default for schemes and layouts. Of the two default sheets the last one counts.
TEST_F(GuiConfig, SetsUpLogGroupsResourcesAndDefaults) {
    mDir.Write("art/a.imageset", R"(<Imageset Name="a"><Image Name="arrow"/></Imageset>)");
    mDir.Write("art/b.txt", R"(<Imageset Name="unmatched"/>)");
    mDir.Write("art/c.txt", R"(<Imageset Name="c"/>)");
    mDir.Write("ui/s.scheme", R"(<GUIScheme Name="s"><Imageset Filename="c.txt"/></GUIScheme>)");
    mDir.Write("ui/m.layout", R"(<GUILayout><Window Type="DefaultWindow" Name="main"/></GUILayout>)");
    const System& system = Create(Directory("art") + Directory("ui") + R"(
        <Logging level="Anything"/>
        <DefaultResourceGroup type="Imageset" group="art"/>
        <DefaultResourceGroup type="XMLSchema" group="ignored"/>
        <DefaultResourceGroup group="ui"/>
        <AutoLoad type="Imageset" pattern="*.imageset" group="art"/>
        <AutoLoad type="Scheme" pattern="*.scheme"/>
        <AutoLoad type="Layout" pattern="*.layout"/>
        <DefaultMouseCursor imageset="a" image="arrow"/>
        <DefaultGUISheet name="overwritten"/>
        <DefaultGUISheet name="main"/>)");

    const ImagesetManager& imagesets = ImagesetManager::getSingleton();
    EXPECT_TRUE(imagesets.isDefined("c"));
    EXPECT_FALSE(imagesets.isDefined("unmatched"));
    EXPECT_EQ(system.getDefaultMouseCursor(), &imagesets.get("a").getImage("arrow"));
    EXPECT_EQ(system.getGUISheet()->getName(), "main");
    EXPECT_THAT(mDir.Read("log"), HasSubstr("(Std) \tGui::ImagesetManager singleton created"));
    EXPECT_THAT(mDir.Read("log"), testing::Not(HasSubstr("(Error)")));
}

// Three fonts are loaded so that the defaults must come from their elements and not from being the
// first one loaded. With no Logging element the log reads as empty.
TEST_F(GuiConfig, LoadsFontsAndLooksAndPicksTheDefaultFonts) {
    mDir.Write("ui/glyphs.imageset", R"(<Imageset Name="glyphs"/>)");
    for (const std::string name : {"a", "b", "c"}) {
        mDir.Write("ui/" + name + ".font", "<Font Name=\"" + name + R"(" Type="Pixmap" Filename="glyphs.imageset"/>)");
    }
    mDir.Write("ui/plain.look", R"(<Skin><WidgetLook name="Plain"/></Skin>)");
    const System& system = Create(Directory("ui") + R"(
        <DefaultResourceGroup group="ui"/>
        <AutoLoad type="Font" pattern="*.font"/>
        <AutoLoad type="LookNFeel" pattern="*.look"/>
        <DefaultFont name="b"/>
        <DefaultFetchFont name="c"/>)");

    EXPECT_EQ(system.getDefaultFont(), &FontManager::getSingleton().get("b"));
    EXPECT_EQ(system.getDefaultFetchFont(), &FontManager::getSingleton().get("c"));
    EXPECT_TRUE(WidgetLookManager::getSingleton().isWidgetLookAvailable("Plain"));
    EXPECT_EQ(mDir.Read("log"), "");
}

// The element gives no pattern, so the message shows the default, an asterisk. The exception must
// leave no singleton behind.
TEST_F(GuiConfig, ScriptsCannotBeAutoLoaded) {
    EXPECT_THAT([&] { Create(R"(<AutoLoad type="Script" group="g"/>)"); },
                testing::ThrowsMessage<InvalidRequestException>(
                    HasSubstr("type 'Script' is not currently supported.  Pattern was: * group was: g")));
    EXPECT_EQ(System::getSingletonPtr(), nullptr);
}

}  // namespace
}  // namespace Gui
