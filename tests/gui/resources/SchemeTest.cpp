/*
 * Loads schemes from small XML files and checks which imagesets, aliases and mappings appear and
 * disappear with them. Each test writes a scheme file through Load, which registers it with the
 * scheme manager, and then asks the imageset and window type managers what exists. Ownership is
 * the recurring theme: a scheme gives back what it brought in, and leaves what was there before
 * it.
 */
#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/resources/SchemeManager.h"
#include "support/gui/GuiTest.h"

namespace Gui {
namespace {

class Schemes : public GuiTest {
protected:
    Schemes() { mFiles.Write("art.imageset", R"(<Imageset Name="art"/>)"); }

    static constexpr const char* kSkin = R"(
        <Imageset Filename="art.imageset"/>
        <ImagesetFromImage Filename="logo.png"/>
        <WindowSet Filename="widgets"><WindowFactory Name="DefaultWindow"/></WindowSet>
        <WindowAlias Alias="Plain" Target="DefaultWindow"/>
        <SkinMapping WindowType="My/Sheet" TargetType="Plain" LookNFeel="look" Renderer="renderer"/>)";

    Scheme& Load(const std::string& name, const std::string& body, XMLResourceExistsAction action = XREA_RETURN) {
        // The same file is overwritten on each call, so only the name inside it tells one scheme
        // from another.
        mFiles.Write("a.scheme", "<GUIScheme Name=\"" + name + "\">" + body + "</GUIScheme>");
        return mSchemes.create("a.scheme", "", action);
    }

    /// How many of the four things that kSkin brings are there.
    int SkinParts() const {
        // Each test yields 0 or 1. DefaultWindow is not counted, because it is present without the
        // skin.
        return mImagesets.isDefined("art") + mImagesets.isDefined("logo.png") + mTypes.isFactoryPresent("Plain") +
               mTypes.isSkinMappedType("My/Sheet");
    }

    SchemeManager& mSchemes = SchemeManager::getSingleton();
    ImagesetManager& mImagesets = ImagesetManager::getSingleton();
    WindowFactoryManager& mTypes = WindowFactoryManager::getSingleton();
};

TEST_F(Schemes, LoadWhenRegisteredAndUnloadWhenDestroyed) {
    Scheme& scheme = Load("skin", kSkin);
    EXPECT_EQ(SkinParts(), 4);
    EXPECT_EQ(mTypes.getMappedLookForType("My/Sheet"), "look");
    EXPECT_EQ(mTypes.getMappedRendererForType("My/Sheet"), "renderer");
    EXPECT_TRUE(scheme.resourcesLoaded());

    // Losing one resource is enough to make the scheme count as not loaded, and loading again
    // restores it.
    mImagesets.destroy("art");
    EXPECT_FALSE(scheme.resourcesLoaded());
    scheme.loadResources();
    EXPECT_TRUE(scheme.resourcesLoaded());

    mSchemes.destroy("skin");
    EXPECT_EQ(SkinParts(), 0);
    EXPECT_TRUE(mTypes.isFactoryPresent("DefaultWindow"));
}

TEST_F(Schemes, ReleaseOnlyWhatTheyLoadedThemselves) {
    Load("skin", kSkin);
    const Imageset* art = &mImagesets.get("art");
    Load("skin", kSkin);  // the duplicate is deleted
    // All four parts exist by now, so "other" owns none of them and its destruction must leave the
    // count at 4.
    Load("other", kSkin);
    mSchemes.destroy("other");
    EXPECT_EQ(SkinParts(), 4);
    EXPECT_EQ(&mImagesets.get("art"), art);

    // The replacement must own the parts itself, or destroyAll below would leave some behind.
    Load("skin", kSkin, XREA_REPLACE);
    EXPECT_EQ(SkinParts(), 4);
    mSchemes.destroyAll();
    EXPECT_EQ(SkinParts(), 0);
}

TEST_F(Schemes, AFileWithAnotherNameIsRefusedWithoutHarmToItsNamesake) {
    const char* wrong = R"(<Imageset Name="wanted" Filename="art.imageset"/>)";
    EXPECT_THROW(Load("first", wrong), InvalidRequestException);
    EXPECT_TRUE(
        mLog.Contains("The Imageset created by file 'art.imageset' is named 'art', not 'wanted' as required by "
                      "Scheme 'first'."));
    EXPECT_FALSE(mImagesets.isDefined("art"));

    // This time the imageset exists before the scheme, so the failed load must not remove it; in
    // the first case the load created it and had to take it back.
    mImagesets.create("art.imageset");
    EXPECT_THROW(Load("second", wrong), InvalidRequestException);
    EXPECT_TRUE(mImagesets.isDefined("art"));
}

TEST_F(Schemes, SubscribersCanNeitherDestroyOneThatLoadsNorStopOneThatGoes) {
    // The handler runs while the scheme is still loading its imagesets, which is when destroying
    // it must be refused.
    mImagesets.subscribeEvent(ResourceEventSet::EventResourceCreated, [&](const EventArgs&) {
        EXPECT_THROW(mSchemes.destroy("skin"), InvalidRequestException);
        return true;
    });
    mImagesets.subscribeEvent(ResourceEventSet::EventResourceDestroyed,
                              [](const EventArgs&) -> bool { throw ScriptException("a failing handler"); });
    Load("skin", kSkin);
    EXPECT_EQ(SkinParts(), 4);
    mSchemes.destroy("skin");
    EXPECT_EQ(SkinParts(), 0);
    EXPECT_TRUE(mLog.Contains("a failing handler"));
}

TEST_F(Schemes, ElementsWithNothingToJoinEndTheParse) {
    // The stray element stops the parse before logo.png is reached, hence 0 parts, yet the scheme
    // itself is created without an exception.
    Load("skin", R"(<WindowFactory Name="x"/><ImagesetFromImage Filename="logo.png"/>)");
    EXPECT_TRUE(mLog.Contains("<WindowFactory> has no set to join."));
    EXPECT_EQ(SkinParts(), 0);
    mFiles.Write("b.scheme", R"(<Font Name="f"/>)");
    EXPECT_THROW(mSchemes.create("b.scheme"), InvalidRequestException);
}

}  // namespace
}  // namespace Gui
