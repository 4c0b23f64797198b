/*
 * Checks how resource providers turn a group and a name into a path, and how they read what is
 * there. One shared helper loads the same file into both container types for the pack-backed and
 * the native-file provider, and a last test changes groups while another thread resolves names.
 */
#include <gmock/gmock.h>

#include <thread>

#include "gui/core/support/Exceptions.h"
#include "gui/resources/ResourceProvider.h"
#include "pfs/XBuffer.h"
#include "support/pfs/MountedRoot.h"
#include "support/platform/TempDir.h"

namespace Gui {
namespace {

TEST(ResourceProvider, PathsAreTheGroupsDirectoryAndTheName) {
    NativeResourceProvider provider;
    provider.setResourceGroupDirectory("a", "/UI/A");
    // An empty directory does not overwrite the one already set, so "a" still resolves to /UI/A
    // below.
    provider.setResourceGroupDirectory("a", "");
    provider.setResourceGroupDirectory("b", "/b/");
    EXPECT_EQ(provider.getFinalFilename("F", "a"), "/UI/A/F");
    // Only ASCII letters are lowered: the Z becomes z while the É stays.
    EXPECT_EQ(provider.GetNativeFileName("ÉZ.Png", "a"), "/ui/a/Éz.png");
    EXPECT_EQ(provider.getFinalFilename("f", ""), "f");
    provider.setDefaultResourceGroup("b");
    EXPECT_EQ(provider.getFinalFilename("f", ""), "/b/f");
    EXPECT_EQ(provider.getFinalFilename("f", "unknown"), "f");
    provider.clearResourceGroupDirectory("b");
    EXPECT_EQ(provider.getResourceGroupDirectory("b"), "");
}

// The caller must have set group "g" first, since both loads resolve the name through it.
void ExpectBothFormsRead(ResourceProvider& provider, const String& filename, std::string_view bytes) {
    RawDataContainer data;
    Zandrel::XBuffer buffer;
    provider.loadRawDataContainer(filename, data, "g");
    provider.loadRawDataContainer(filename, buffer, "g");
    EXPECT_EQ(data.view(), bytes);
    EXPECT_EQ(buffer.view(), bytes);
    provider.unloadRawDataContainer(data);
    EXPECT_EQ(data.getDataPtr(), nullptr);
    EXPECT_THROW(provider.loadRawDataContainer("", data, "g"), InvalidRequestException);
}

TEST(ResourceProvider, TheNativeOneReadsFromThePacks) {
    MountedRoot root;
    root.Write("/ui/main.lua", "print(1)");
    NativeResourceProvider provider;
    provider.setResourceGroupDirectory("g", "/UI");
    ExpectBothFormsRead(provider, "Main.lua", "print(1)");
    // A missing pack file reads as no bytes, whereas the default provider throws for one.
    ExpectBothFormsRead(provider, "missing", "");
}

TEST(ResourceProvider, TheDefaultOneReadsAndListsNativeFiles) {
    const TempDir dir;
    // The last name creates a directory called folder.font, which matches the pattern below but
    // must be neither listed nor loaded.
    for (const char* name : {"A.font", "b.font", "c.txt", "folder.font/d.font"}) dir.Write(name, name);
    DefaultResourceProvider provider;
    provider.setResourceGroupDirectory("g", dir.Path().c_str());
    provider.setResourceGroupDirectory("gone", dir.Path("gone").c_str());
    ExpectBothFormsRead(provider, "A.font", "A.font");

    RawDataContainer data;
    EXPECT_THROW(provider.loadRawDataContainer("missing", data, "g"), InvalidRequestException);
    EXPECT_THROW(provider.loadRawDataContainer("folder.font", data, "g"), GenericException);

    std::vector<String> names{"earlier"};
    EXPECT_EQ(provider.getResourceGroupFileNames(names, "*.font", "g"), 2u);
    EXPECT_EQ(provider.getResourceGroupFileNames(names, "*", "gone"), 0u);
    EXPECT_THAT(names, testing::UnorderedElementsAre("earlier", "A.font", "b.font"));
}

TEST(ResourceProviderThreads, GroupsMayChangeWhileAnotherThreadLooksUpPaths) {
    NativeResourceProvider provider;
    provider.setResourceGroupDirectory("art", "/art");
    provider.setDefaultResourceGroup("art");
    constexpr int kRounds = 2000;
    std::thread loader([&] {
        for (int i = 0; i < kRounds; ++i) ASSERT_EQ(provider.GetNativeFileName("a", ""), "/art/a");
    });
    for (int i = 0; i < kRounds; ++i) {
        // Each round adds a new group, so the stored groups keep growing during the lookups, while
        // the expected answer stays /art/a.
        provider.setResourceGroupDirectory(String(std::to_string(i)), "/other");
        provider.setDefaultResourceGroup("art");
    }
    loader.join();
}

}  // namespace
}  // namespace Gui
