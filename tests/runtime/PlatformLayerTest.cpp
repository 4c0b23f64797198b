/*
 * Drives the input method dispatcher and the resolution adapter without a real keyboard or screen.
 * Field delegates write their callbacks into one string that the fixture owns, so a single
 * comparison checks both which callbacks ran and in what order. The dispatcher is one object
 * shared by the tests, while the delegates live only as long as a test or a scope in it. The
 * adapter tests swap the global device caps for the length of init and then read the sizes it
 * worked out.
 */
#include <gtest/gtest.h>

#include "render/AppSettings.h"
#include "runtime/CIMEDispatcher.h"
#include "runtime/CResolutionAdapter.h"

using namespace Zandrel;

namespace {

/// Writes what it is told into a log that it shares, after its name.
struct Field : CIMEDelegate {
    Field(std::string& sharedLog, char ownName) : log(sharedLog), name(ownName) {}

    bool canAttachWithIME() override { return willing; }
    bool canDetachWithIME() override { return willing; }
    void didAttachWithIME() override { log += {name, '+'}; }
    void didDetachWithIME() override { log += {name, '-'}; }
    void insertText(const char* text, int length, bool) override {
        // The parentheses matter: name + '[' alone would add two chars as integers instead of
        // joining text.
        log += name + ('[' + std::string(text, length) + ']');
    }
    void deleteBackward() override { log += {name, '<'}; }
    const char* getContentText() override { return content; }
    void dictationEnd() override {
        log += name;
        victim.reset();
    }

    std::string& log;
    char name;
    bool willing = true;
    const char* content = nullptr;
    std::unique_ptr<Field> victim;
};

class Keyboard : public testing::Test {
protected:
    CIMEDispatcher& dispatcher = *CIMEDispatcher::sharedDispatcher();
    std::string log;
    // Declared after log, which both refer to, and in the order a, b, which the newest-first test
    // relies on.
    Field a{log, 'a'};
    Field b{log, 'b'};
};

TEST_F(Keyboard, ChangesHandsOnlyWhenBothSidesAgree) {
    EXPECT_FALSE(dispatcher.attachDelegateWithIME(nullptr));
    EXPECT_TRUE(a.attachWithIME());
    EXPECT_FALSE(b.detachWithIME());
    // While a is attached, either side can veto: first a refuses to let go, then b refuses to
    // attach. Neither refusal leaves a mark in the log.
    for (Field* unwilling : {&a, &b}) {
        unwilling->willing = false;
        EXPECT_FALSE(b.attachWithIME());
        unwilling->willing = true;
    }
    EXPECT_TRUE(b.attachWithIME());
    EXPECT_TRUE(b.detachWithIME());
    EXPECT_EQ(log, "a+a-b+b-");
}

TEST_F(Keyboard, TextGoesToTheAttachedDelegateWhileItLives) {
    {
        Field c(log, 'c');
        c.attachWithIME();
        dispatcher.dispatchInsertText("hi", 2, false);
        dispatcher.dispatchInsertText("", 0, false);
        // Of the two empty inserts, which differ only in the flag, just one reaches the delegate:
        // the log holds a single c[].
        dispatcher.dispatchInsertText("", 0, true);
        dispatcher.dispatchDeleteBackward();
        EXPECT_STREQ(dispatcher.getContentText(), "");
        c.content = "h";
        EXPECT_STREQ(dispatcher.getContentText(), "h");
    }
    dispatcher.dispatchInsertText("lost", 4, true);
    dispatcher.dispatchDeleteBackward();
    EXPECT_STREQ(dispatcher.getContentText(), "");
    EXPECT_EQ(log, "c+c[hi]c[]c<");
}

TEST_F(Keyboard, NoticesReachTheNewestFirstAndNoneThatDiedMeanwhile) {
    // x is newer than a and b but older than c, so it would be told second. c destroys it first,
    // which turns cxba into cba.
    auto doomed = std::make_unique<Field>(log, 'x');
    Field c(log, 'c');
    c.victim = std::move(doomed);
    dispatcher.dispatchDictationRecordingEnd();
    EXPECT_EQ(log, "cba");
}

bool InitOnScreen(CResolutionAdapter& adapter, unsigned width, unsigned height) {
    const auto saved = std::exchange(Fennibar::gSDeviceCaps, {.mBackBufferWidth = width, .mBackBufferHeight = height});
    const bool result = adapter.init();
    Fennibar::gSDeviceCaps = saved;
    return result;
}

TEST(ResolutionAdapter, FixesTheHeightOfWideScreensAndTheWidthOfOthers) {
    // Wide screens get height 720: 1334 by 750 gives 1334 * 720 / 750 = 1280.64, rounded to 1281.
    // Others get width 1080: 1024 by 768 gives height 768 * 1080 / 1024 = 810. At 1620 by 1080
    // both rules agree.
    const struct {
        unsigned width, height;
        int logicWidth, logicHeight;
    } cases[] = {
        {1920, 1080, 1280, 720},
        {2160, 1080, 1440, 720},
        {1620, 1080, 1080, 720},
        {1334, 750, 1281, 720},
        {1024, 768, 1080, 810},
        {720, 1280, 1080, 1920},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CResolutionAdapter adapter;
        EXPECT_EQ(InitOnScreen(adapter, c.width, c.height), c.width != 0);
        EXPECT_EQ(adapter.get_logic_w(), c.logicWidth) << c.width;
        EXPECT_EQ(adapter.get_logic_h(), c.logicHeight) << c.width;
    }
}

TEST(ResolutionAdapter, GuiSettingsLeaveTheEnginesViewAlone) {
    CResolutionAdapter adapter;
    InitOnScreen(adapter, 1920, 1080);
    adapter.SetScreenHeight(500);
    adapter.SetDisplayOffsetY(40);
    EXPECT_EQ(std::tuple(adapter.GetScreenHeight(), adapter.GetDisplayOffsetY(), adapter.GetDisplayHeight()),
              std::tuple(500, 40, 1080));
    EXPECT_EQ(std::tuple(adapter.get_screen_h(), adapter.get_display_y()), std::tuple(1080, 0));
}

}  // namespace
