/*
 * Checks small helpers one at a time: counted references, path and text functions, whole-file
 * access, the frame counter and the settings. Results are observed from outside, through a
 * witness's use count, sentinel strings or a file's bytes. Attached timers and the logic scale are
 * static state, so whatever a test leaves there reaches the tests after it.
 */
#include <gtest/gtest.h>

#include "engine/XHardRef.h"
#include "engine/settings/ConfigManager.h"
#include "engine/util/FileBuffer.h"
#include "engine/util/Strings.h"
#include "engine/util/TimerOB.h"
#include "support/platform/TempDir.h"

using namespace Zandrel;

namespace {

TEST(References, LastStrongOneDeletesAndWeakOnesNotice) {
    const auto witness = std::make_shared<int>();
    // The owned object is itself a shared_ptr, so the witness counts 2 while it lives and 1 once
    // it is deleted.
    XHardRef first(new std::shared_ptr(witness));
    const XWeakRef weak(first);
    XHardRef second = weak.HardRef();
    weak.SetTick(77);
    EXPECT_EQ(first.GetTick(), 77u);
    EXPECT_EQ(first.GetRef(), 2u);

    first = {};
    EXPECT_EQ(weak.get(), second.get());
    { const std::vector many(70000, second); }
    // At 70001 references a 16-bit count would stand at 4465 and reach zero while the copies were
    // being dropped, deleting the object early.
    EXPECT_EQ(witness.use_count(), 2) << "more references than 16 bits count";
    // first is empty by now, so this gives up the last strong reference.
    second = first;
    EXPECT_EQ(witness.use_count(), 1);
    EXPECT_FALSE(weak);
    EXPECT_FALSE(weak.HardRef());
}

TEST(Strings, PathSplitsAtItsLastSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/c.png", "a/b|c.png"}, {"dir\\name\\\\", "dir|name"}, {"/x", "|x"},   {"a:b/c", "a:b|c"},
        {"c.png", "-|-"},           {"a/C:c.png", "-|-"},          {"///", "-|-"}, {"", "-|-"},
    };
    for (const auto& [path, expected] : cases) {
        // The dashes must survive a failure, as the outputs are set only on success. A colon may
        // stand before the last separator but not after it.
        std::string dir = "-", name = "-";
        const bool found = FindPath(path, dir, name);
        EXPECT_EQ(dir + "|" + name, expected);
        EXPECT_EQ(found, name != "-");
    }
}

TEST(Strings, ReplacedTextIsNotSearchedAgain) {
    EXPECT_EQ(replace("x\\y\\z", "\\", "/"), "x/y/z");
    EXPECT_EQ(replace("aa", "a", "aa"), "aaaa");
    EXPECT_EQ(replace("aaa", "aa", ""), "a");
    EXPECT_EQ(replace("abc", "", "x"), "abc");
}

TEST(NativeFiles, AreWrittenAndReadWhole) {
    const TempDir dir;
    for (const unsigned size : {1, 8192, 8193, 20000}) {
        std::string bytes;
        // 251 does not divide 8192, so a block of that size lost or read twice would break the
        // pattern.
        for (unsigned i = 0; i < size; ++i) bytes += static_cast<char>(i % 251);
        FILE* file = std::fopen(dir.Path("file").c_str(), "w+b");
        EXPECT_TRUE(FWrite(file, bytes.data(), size));
        EXPECT_FALSE(FWrite(file, bytes.data(), 0));
        std::rewind(file);
        EXPECT_FALSE(FRead(file, std::string(size + 1, 0).data(), size + 1));
        std::fclose(file);

        const FileBuffer buffer(dir.Path("file").c_str());
        EXPECT_EQ(std::string(static_cast<const char*>(buffer.GetData()), buffer.GetSize()), bytes);
    }
    for (const std::string& path : {dir.Path("missing"), dir.Write("empty", ""), dir.Path()}) {
        const FileBuffer buffer(path.c_str());
        EXPECT_EQ(buffer.GetData(), nullptr) << path;
        EXPECT_EQ(buffer.GetSize(), 0u) << path;
    }
}

TEST(FrequencyCounter, CountsFramesPerTickWhileAttached) {
    FreqCountable counter;
    std::make_unique<FreqCountable>()->AttachTimer();  // Gone before the source ticks.
    counter.AttachTimer();
    for (const int frames : {3, 2}) {
        for (int i = 0; i < frames; ++i) counter.CountFrame();
        TimerOB::OnSourceTimer();
        EXPECT_EQ(counter.GetFrequency(), frames);
    }
    // One detach undoes both attaches, so the tick count stays at 2.
    counter.AttachTimer();
    counter.DetachTimer();
    TimerOB::OnSourceTimer();
    EXPECT_EQ(counter.GetTickCount(), 2);
}

TEST(Settings, KeepBitsApartIgnoreBadIndicesAndReturnToDefaults) {
    ConfigManager config(nullptr);
    config.SetConsoleInfo(QVCSINFO_FPS | QVCSINFO_SYSINFO, true);
    config.SetConsoleInfo(QVCSINFO_FPS, false);
    EXPECT_FALSE(config.TestConsoleInfo(QVCSINFO_FPS));
    // True if any of the given bits is set: FPS is off, but SYSINFO is still on.
    EXPECT_TRUE(config.TestConsoleInfo(QVCSINFO_FPS | QVCSINFO_SYSINFO));

    for (const int index : {-1, 5, 40}) {
        config.SetControlFPS(static_cast<QVWINDOW_STATE>(index), 9);
        config.SetFrameStateColor(static_cast<QVFRAMESTAT_TYPE>(index), 9);
        EXPECT_EQ(config.GetControlFPS(static_cast<QVWINDOW_STATE>(index)), 0);
        EXPECT_EQ(config.GetFrameStateColor(static_cast<QVFRAMESTAT_TYPE>(index)).data, 0u);
    }
    EXPECT_EQ(config.GetControlFPS(QVWS_MINIMIZE), 30);

    config.SetLogicToWorldScaleX(2);
    EXPECT_EQ(WorldLogicCoord::N, 2);
    config.Init();
    EXPECT_EQ(WorldLogicCoord::N, 1.5f);
    EXPECT_FALSE(config.TestConsoleInfo(QVCSINFO_ALL));
}

}  // namespace
