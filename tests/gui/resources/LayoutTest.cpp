/*
 * Loads window layouts by parsing XML and by replaying the cache that a successful parse leaves,
 * and checks that both give the same windows. The helpers build layout text, Define stores it
 * under a file name, and Load creates its windows with a prefix before their names. The read
 * counter tells the two routes apart, since a replay reads no file. A load that is aborted returns
 * null.
 */
#include <sstream>

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/core/modules/ScriptModule.h"
#include "support/gui/GuiTest.h"

namespace Gui {
namespace {

std::string Panel(const std::string& name, const std::string& content = "") {
    return R"(<Window Type="DefaultWindow" Name=")" + name + "\">" + content + "</Window>";
}

std::string Prop(const std::string& name, const std::string& value) {
    return "<Property Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

std::string Import(const std::string& file, const std::string& prefix) {
    return "<LayoutImport Filename=\"" + file + "\" Prefix=\"" + prefix + "\"/>";
}

/// A widget with a component that has one of its own.
struct Composite : Window {
    static constexpr const char* WidgetTypeName = "Test/Composite";

    // Both names are built from the widget's own, so a layout can reach the inner component too,
    // with the suffix __auto_a__b.
    Composite(const String& type, const String& name) : Window(type, name) {
        WindowManager& windows = WindowManager::getSingleton();
        Window* part = windows.createWindow("DefaultWindow", name + "__auto_a__");
        addChildWindow(part);
        part->addChildWindow(windows.createWindow("DefaultWindow", name + "__auto_a__b"));
    }
};

/// Notes each subscription as "event:function".
struct NotingScripts : ScriptModule {
    void executeScriptFile(const String&, const String&) override {}
    int executeScriptGlobal(const String&) override { return 0; }
    bool executeScriptedEventHandler(const String&, const EventArgs&) override { return false; }
    void executeString(const String&) override {}
    // Forwards to the overload below, so a subscription is noted once by either route.
    Event::Connection subscribeEvent(EventSet* set, const String& event, const String& function) override {
        return subscribeEvent(set, event, 0, function);
    }
    Event::Connection subscribeEvent(EventSet*, const String& event, unsigned, const String& function) override {
        subscriptions.push_back(event + ":" + function);
        return {};
    }

    std::vector<String> subscriptions;
};

class Layouts : public GuiTest {
protected:
    Layouts() { WindowFactoryManager::addFactory<Composite>(); }

    void Define(const std::string& file, const std::string& content, const std::string& attributes = "") {
        mFiles.Write(file, "<GUILayout " + attributes + ">" + content + "</GUILayout>");
    }
    Window* Load(const char* file, const char* prefix = "") { return mWindows.loadWindowLayout(file, prefix); }
    Window& Get(const char* name) const { return *mWindows.getWindow(name); }

    std::string Written(const Window* root) const {
        std::ostringstream out;
        mWindows.writeWindowLayoutToStream(*root, out);
        return out.str();
    }
};

// The text holds a line break, markup characters and a letter outside ASCII, and a component is
// hidden, so the round trip has to carry all of these. The old windows are destroyed before each
// load because their names would clash.
TEST_F(Layouts, WrittenLoadedAndWrittenAgainGiveTheSameBytesParsedOrCached) {
    Window* root = AddPanel("root", {10, 20, 310, 220});
    AddPanel("label", {1, 2, 30, 40}, root)->setText("two\nlines & <\"é\">");
    AddWindow("Test/Composite", "widget", {5, 5, 50, 50}, root)->setAlpha(0.25f);
    Get("widget__auto_a__").setVisible(false);
    const std::string written = Written(root);
    ASSERT_THAT(written, testing::HasSubstr(R"(<AutoWindow NameSuffix="__auto_a__" >)"));

    mFiles.Write("screen", written);
    for (const char* load : {"parsed", "cached"}) {
        mWindows.destroyWindow(root);
        root = Load("screen");
        ASSERT_TRUE(root);
        EXPECT_EQ(Written(root), written) << load;
    }
    EXPECT_EQ(mFiles.reads, 1u);
    EXPECT_THAT(mLog.errors, testing::IsEmpty());
}

// P1 is parsed and P2 comes from the cache. Repeated properties count by their last value: Alpha
// ends at 0.5, and the limit of 9 pixels has to give way, or the window could not be 50 by 60. The
// unknown property logs its error in the first load alone.
TEST_F(Layouts, ASecondPrefixedLoadReadsNoFile) {
    Define("screen",
           Panel("root", Prop("Alpha", "0.1") + Prop("Nonsense", "1") + Prop("Alpha", "0.5") +
                             Prop("UnifiedMaxSize", "{{0,9},{0,9}}") + Prop("UnifiedMaxSize", "{{1,0},{1,0}}") +
                             Prop("UnifiedAreaRect", "{{0,0},{0,0},{0,50},{0,60}}") +
                             R"(<Window Type="Test/Composite" Name="w"><AutoWindow NameSuffix="__auto_a__b">
                                          <Property Name="Text">long</Property></AutoWindow></Window>)"));
    for (const String prefix : {"P1", "P2"}) {
        const Window* root = Load("screen", prefix.c_str());
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getName(), prefix + "root");
        EXPECT_EQ(root->getAlpha(), 0.5f);
        EXPECT_EQ(root->getPixelSize(), Size(50, 60));
        const Window* component = mWindows.getWindow(prefix + "w__auto_a__b");
        EXPECT_EQ(component->getText(), "long");
        EXPECT_EQ(component->getParent()->getName(), prefix + "w__auto_a__");
    }
    EXPECT_EQ(mFiles.reads, 1u);
    EXPECT_EQ(mLog.errors.size(), 1u) << "the unknown property is not replayed";
}

// A fixed parent, a script event, an import and an unnamed window have to work again on the second
// load, so the event is noted twice. Prefixes add up: 2, sub/ and d give 2sub/d, a child of 2c.
TEST_F(Layouts, WhatACacheCannotHoldIsParsedEachTime) {
    Define("parented", Panel("a"), R"(Parent="Sheet")");
    Define("scripted", Panel("b", R"(<Event Name="MouseClick" Function="onClick"/>)"));
    Define("importing", Panel("c", Import("part", "sub/")));
    Define("part", Panel("d"));
    Define("unnamed", R"(<Window Type="Test/Composite"><AutoWindow NameSuffix="__auto_a__">)" + Prop("ID", "7") +
                          "</AutoWindow></Window>");
    NotingScripts scripts;
    mSystem.setScriptingModule(&scripts);
    for (const char* prefix : {"1", "2"}) {
        EXPECT_EQ(Load("parented", prefix)->getParent(), mSheet);
        Load("scripted", prefix);
        Load("importing", prefix);
        EXPECT_EQ(mWindows.getWindow(Load("unnamed")->getName() + "__auto_a__")->getID(), 7u);
    }
    // The module is a local of this test, so the System has to let go of it before it is
    // destroyed.
    mSystem.setScriptingModule(nullptr);
    EXPECT_THAT(scripts.subscriptions, testing::ElementsAre("MouseClick:onClick", "MouseClick:onClick"));
    EXPECT_EQ(Get("2sub/d").getParent(), &Get("2c"));
}

// When the fault is met, first is complete while root and open are still being built; all of them
// must go, which leaves the Sheet. The rows rewrite the same file, so a cache left by an earlier
// row would be replayed and this row's reason would not be logged.
TEST_F(Layouts, AnAbortedLoadLeavesNoWindowsAndNoCache) {
    const struct {
        std::string fault;
        const char* reason;
    } cases[] = {
        {Panel("done"), "Window named 'done' already exists."},
        {R"(<Window Type="Nonsense" Name="x"/>)", "no WindowFactory is available for 'Nonsense' objects."},
        {R"(<AutoWindow NameSuffix="_x"/>)", "no auto window named 'Popen_x' exists."},
        {R"(<GUILayout Parent="Nobody"/>)", "the specified parent Window ('Nobody') does not exist."},
        {Import("", ""), "aborted due to imported layout load failure"},
        {Import("screen", "again"), "imports itself"},
    };
    for (const auto& c : cases) {
        Define("screen", Panel("first") + Panel("root", Panel("done") + Panel("open", c.fault)));
        EXPECT_EQ(Load("screen", "P"), nullptr) << c.reason;
        EXPECT_TRUE(mLog.Contains(c.reason)) << c.reason;
        EXPECT_THAT(std::vector(mWindows.getIterator().begin(), mWindows.getIterator().end()),
                    testing::ElementsAre(testing::Key("Sheet")))
            << c.reason;
    }
}

// The order matters: the first load is parsed, as there is no cache yet, and stops at the clash
// with Btaken. The load with A fills the cache, from which B then gets one child of two, without
// the taken one.
TEST_F(Layouts, ATakenNameAbortsAParseButIsSkippedFromTheCache) {
    Define("screen", Panel("root", Panel("taken") + Panel("other")));
    AddPanel("Btaken", {});
    EXPECT_EQ(Load("screen", "B"), nullptr);
    EXPECT_EQ(Load("screen", "A")->getChildCount(), 2u);
    EXPECT_EQ(Load("screen", "B")->getChildCount(), 1u);
    EXPECT_TRUE(mLog.Contains("WindowCache::createWindow create failed already exists: Btaken"));
}

TEST_F(Layouts, TheCallbackFiltersItsOwnLoadOnly) {
    Define("screen", "<AutoWindow NameSuffix=\"ignored\"/>" + Panel("root", Prop("Alpha", "0.5") + Prop("Text", "hi")));
    // Edits the value in place and returns false to have the property dropped, so Alpha stays at
    // 1.
    const auto filter = [](Window*, String& name, String& value, void* suffix) {
        value += *static_cast<String*>(suffix);
        return name != "Alpha";
    };
    String suffix("!");
    const Window* filtered = mWindows.loadWindowLayout("screen", "1", "", filter, &suffix);
    EXPECT_EQ(filtered->getAlpha(), 1);
    EXPECT_EQ(filtered->getText(), "hi!");

    // The cache holds what the file says and not what the callback made of it, so Alpha is 0.5
    // here and the text has no suffix.
    const Window* cached = Load("screen", "2");
    EXPECT_EQ(cached->getAlpha(), 0.5f);
    EXPECT_EQ(cached->getText(), "hi");
    EXPECT_EQ(mFiles.reads, 1u);
}

}  // namespace
}  // namespace Gui
