/*
 * Checks the tree of resources that an asynchronous load builds, without reading any file. A stub
 * resource stands for each file, and the tests link such stubs, walk them, skip them and have
 * their render objects made. The tree gives its links and order: a parent keeps its children in
 * the order added, and both the walk and the creator visit parents before children. The last table
 * covers the helpers that split resource paths.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "scene/async/MAsyncResources.h"
#include "scene/async/MAsyncTasks.h"

using namespace Fennibar;

namespace {

/// A resource of no file; it may need a render-system object, and counts what is made.
class Node final : public IMAsyncResource {
public:
    Node(const MString& name, bool needsRsi = false, bool canBeNull = false)
        : IMAsyncResource(name, nullptr, nullptr, kMDL), mNeedsRsi(needsRsi), mCanBeNull(canBeNull) {}

    int GetFileIOType() const override { return kObjectFile; }
    bool GetResourceFromCache() override { return false; }
    bool LoadResource(MStream&, unsigned) override { return false; }
    bool InsertCache() override { return false; }
    bool CanBeNull() const override { return mCanBeNull; }
    bool NeedCreateRSI() override { return mNeedsRsi; }
    // Counts calls instead of making anything, so a test can see an object made twice or not at
    // all.
    bool CreateRSIRes() override {
        ++mCreated;
        return true;
    }

    int mCreated = 0;

private:
    bool mNeedsRsi;
    bool mCanBeNull;
};

MSafeRefCountPtr<Node> Make(const char* name, bool needsRsi = false) {
    return MakeSafeRefCounted<Node>(name, needsRsi);
}

// The walk is a ring: after the last resource comes the root again, which ends the loop. A root
// without children is its own successor, so the body never runs.
std::string WalkFrom(IMAsyncResource* root) {
    std::string order = root->GetName();
    for (IMAsyncResource* at = IMAsyncResource::FindNextResource(root); at != root;
         at = IMAsyncResource::FindNextResource(at)) {
        order += " " + at->GetName();
    }
    return order;
}

}  // namespace

TEST(AsyncResourceTree, ChildrenAreLinkedInOrderAndWalkedDepthFirst) {
    MAsyncResGroup group("root");
    const auto a = Make("a"), b = Make("b"), c = Make("c");
    group.AppendChildRes(a);
    group.AppendChildRes(b);
    group.AppendChildRes(c);
    a->AddChild(Make("a1"));
    a->AddChild(Make("a2"));
    b->AddChild(Make("b1"));
    EXPECT_EQ(a->GetNextSibling(), b.Get());
    EXPECT_EQ(b->GetNextSibling(), c.Get());
    EXPECT_EQ(c->GetNextSibling(), nullptr);
    for (const auto& child : group.GetChildren()) EXPECT_EQ(child->GetParent(), &group);
    EXPECT_EQ(WalkFrom(&group), "root a a1 a2 b b1 c");
    EXPECT_EQ(IMAsyncResource::FindNextResource(c.Get()), &group) << "the last one leads back to the root";

    MAsyncResGroup lone("lone");
    EXPECT_EQ(IMAsyncResource::FindNextResource(&lone), &lone);
}

TEST(AsyncResourceTree, DescribesItselfIndentedWithoutSeparators) {
    MAsyncResGroup root("r.amd");
    root.AppendChildRes(Make("x.mdl"));
    root.AppendChildRes(Make("y.mat"));
    root.GetChildren()[1]->AddChild(Make("z.png"));
    // Each level indents by four more spaces, and entries follow one another without line breaks:
    // y.mat has four spaces before it, its child z.png eight.
    EXPECT_EQ(root.ToString(0), "|- r.amd    |- x.mdl    |- y.mat        |- z.png");
    MSet<MString> files;
    root.GetAllResFiles(files);
    EXPECT_EQ(files, (MSet<MString>{"r.amd", "x.mdl", "y.mat", "z.png"}));
}

TEST(AsyncResourceTree, RefusesAFileThatNamesItselfOrAnAncestorAndBoundsTheNesting) {
    MAsyncResGroup root("top.amd");
    const auto middle = Make("middle.amd");
    root.AppendChildRes(middle);
    EXPECT_THROW(middle->AddChild(Make("middle.amd")), MAssertException);
    EXPECT_THROW(middle->AddChild(Make("top.amd")), MAssertException);
    // The check comes before linking, so a refused child leaves the parent as it was.
    EXPECT_TRUE(middle->GetChildren().empty());
    middle->AddChild(Make("other.amd"));  // a sibling's name is no loop

    MSafeRefCountPtr<Node> deepest = Make("0");
    // Holds the top of the chain, because deepest moves down and would otherwise drop its
    // reference to it.
    const MSafeRefCountPtr<Node> chain = deepest;
    // Adds kMaxDepth levels below "0", all of them accepted. The next child would be one level too
    // many and raises.
    for (int depth = 1; depth <= IMAsyncResource::kMaxDepth; ++depth) {
        const auto next = Make(std::to_string(depth).c_str());
        deepest->AddChild(next);
        deepest = next;
    }
    EXPECT_THROW(deepest->AddChild(Make("too deep")), MAssertException);
}

TEST(AsyncResourceTree, OnlyAResourceThatMayBeMissingIsSkipped) {
    // The stub's last flag, not its file name, decides whether it may be missing.
    Node required("mesh.mdl"), optional("hero.col", false, true);
    EXPECT_THROW(required.Skip(), MAssertException);
    EXPECT_FALSE(required.IsLoaded());
    optional.Skip();
    // A skipped resource counts as loaded too, so code that must tell real data from a gap has to
    // ask IsSkipped.
    EXPECT_TRUE(optional.IsLoaded());
    EXPECT_TRUE(optional.IsSkipped());
    EXPECT_TRUE(MAResCOL("a.col", nullptr, nullptr).CanBeNull());
    EXPECT_TRUE(MAResAudioFile("a.ogg", nullptr, nullptr).CanBeNull());
    EXPECT_FALSE(MAResPrereqFile("a.txt", nullptr, nullptr).CanBeNull());
}

TEST(AsyncResourceCreator, MakesEachRenderObjectOnceParentsFirst) {
    // Only a grandchild needs one, and nothing has siblings.
    const auto root = Make("root");
    const auto child = Make("child");
    const auto grandchild = Make("grandchild", true);
    root->AddChild(child);
    child->AddChild(grandchild);
    MAsyncResCreator creator(root);
    // One call walks past resources that need no render object until it has made one, here two
    // levels down. Later calls still return true but make nothing more.
    EXPECT_TRUE(creator.CreateNextRSIRes());
    EXPECT_EQ(grandchild->mCreated, 1);
    EXPECT_TRUE(creator.IsFinished());
    EXPECT_TRUE(creator.CreateNextRSIRes());
    EXPECT_EQ(grandchild->mCreated, 1);

    const auto top = Make("top", true);
    const auto first = Make("first", true), second = Make("second"), third = Make("third", true);
    top->AddChild(first);
    top->AddChild(second);
    second->AddChild(third);
    MAsyncResCreator walk(top);
    EXPECT_TRUE(walk.CreateNextRSIRes());
    // After the creator has been asked once, the root and the first child are made. The third
    // waits for the next call, which passes over "second" because it needs none.
    EXPECT_EQ(top->mCreated + first->mCreated + third->mCreated, 2) << "the root and then the first";
    EXPECT_TRUE(walk.CreateNextRSIRes());
    EXPECT_EQ(third->mCreated, 1);
    EXPECT_TRUE(walk.IsFinished());
}

TEST(AsyncResourcePaths, DirectoryAndLastComponent) {
    const struct {
        const char* path;
        const char* dir;
        const char* last;
    } cases[] = {
        {"char/hero", "char", "hero"},  {"mesh/cape/", "mesh/cape", "cape"}, {"fx\\cape.amd", "fx", "cape.amd"},
        {"a/b\\c \\ ", "a/b\\c ", "c"}, {"plain", "plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsyncPathDir(c.path), MString(c.dir)) << c.path;
        EXPECT_EQ(AsyncPathLastComponent(c.path), MString(c.last)) << c.path;
    }
}
