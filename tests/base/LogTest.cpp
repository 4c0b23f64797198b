/*
 * Checks logging and assertions from the outside: a message goes in through MLogManager or an
 * assertion, and the tests compare what arrives on standard output, in the log files and in the
 * entries of a LogCapture. Loggers and assertion listeners are state shared by the whole process,
 * so a test creates its LogCapture before it logs, and listeners unregister themselves as they
 * die. The assertion tests go through Raised, which turns a thrown MAssertException into a value
 * whose place and message can be compared with the logged lines.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "base/log/MAssertManager.h"
#include "base/log/MLogManager.h"
#include "support/base/LogCapture.h"

using namespace Fennibar;
using Lines = std::vector<std::string>;

namespace {

// Gives local time in the form the log lines carry, 21 characters such as "[2001-02-03 04:05:06]".
// strftime answers the number of characters written, which serves as the length of the returned
// string.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    return {text, std::strftime(text, sizeof text, "[%F %T]", std::localtime(&now))};
}

TEST(Log, ALineReachesConsoleAndroidLogAndFileAtOnce) {
    const LogCapture log;
    const std::string before = TimeStamp();
    testing::internal::CaptureStdout();
    MLogManager::Log(kAppLog, ELogLevel::Warn, "low on %s", "mana");
    const std::string line = testing::internal::GetCapturedStdout();

    // The stamp has a fixed width and runs from year to second with leading zeros, so comparing
    // text compares time. Bracketing it between two calls of TimeStamp keeps the test steady when
    // a second passes in the middle.
    const std::string stamp = line.substr(std::string("[Warn]").size(), before.size());
    EXPECT_TRUE(before <= stamp && stamp <= TimeStamp()) << stamp;
    EXPECT_EQ(line, "[Warn]" + stamp + "low on mana\n");
    EXPECT_EQ(log.ReadFile(kAppLog), line);
    EXPECT_EQ(log.ReadFile(kEngineLog), "");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].line, line);
    EXPECT_EQ(log.Entries()[0].tag, "Fennibar");
    EXPECT_EQ(log.Entries()[0].priority, Platform::LogPriority::Debug);
}

TEST(Log, LevelsAndUnknownNamesFilterEverywhere) {
    const LogCapture log(ELogLevel::Error);
    MLogManager::Log(kEngineLog, ELogLevel::Warn, "below");
    MLogManager::Log(nullptr, ELogLevel::Warn, "below the console");
    MLogManager::Log("unknown.log", ELogLevel::Error, "nowhere");
    // A null name addresses the console. Lowering its level lets "console" through but leaves the
    // named logger at Error, so "still below" reaches neither the file nor the console.
    MLogManager::SetLogLevel(nullptr, ELogLevel::Debug);
    MLogManager::Log(nullptr, ELogLevel::Debug, "console");
    MLogManager::Log(kEngineLog, ELogLevel::Debug, "still below");
    EXPECT_EQ(log.ReadFile(kEngineLog), "");
    MLogManager::SetLogLevel(kEngineLog, ELogLevel::Info);
    MLogManager::Log(kEngineLog, ELogLevel::Info, "named");
    EXPECT_EQ(log.Messages(), (Lines{"console", "named"}));
}

TEST(Log, ProfilingLinesAreUnfilteredAndCutLikeAnyOther) {
    const LogCapture log(ELogLevel::Error);
    testing::internal::CaptureStdout();
    // This overload takes no logger and no level, so it gets past the Error threshold. Of the 5000
    // characters 4095 remain.
    MLogManager::Log("%s", std::string(5000, 'x').c_str());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(log.Messages(), Lines{std::string(4095, 'x')});
    EXPECT_EQ(log.Entries()[0].tag, "OrvoTestProfiler");
    EXPECT_EQ(log.Entries()[0].priority, Platform::LogPriority::Info);
}

TEST(Log, OnlyTheFirstAddingEmptiesTheFile) {
    // Declared before the capture, so the directory is destroyed after it.
    const TempDir directory;
    const LogCapture log;
    directory.Write("run.log", "previous run");
    MLogManager::SetLogDir((directory.Path() + "/").c_str());
    MLogManager::AddLogger("run.log", ELogLevel::Error);
    EXPECT_EQ(directory.Read("run.log"), "");
    MLogManager::Log("run.log", ELogLevel::Error, "kept");
    // Adding a known name again changes nothing: the file keeps its line and the level stays at
    // Error, which is why the Debug line below is dropped.
    MLogManager::AddLogger("run.log", ELogLevel::Debug);
    MLogManager::Log("run.log", ELogLevel::Debug, "dropped");
    EXPECT_TRUE(directory.Read("run.log").ends_with("kept\n"));
}

TEST(Log, ALoggerNeedsADirectoryButNotAFile) {
    const LogCapture log;
    // The folder does not exist, so no file can be opened, yet the logger is registered and its
    // lines still reach the console.
    MLogManager::AddLogger("missing/folder.log", ELogLevel::Debug);
    MLogManager::Log("missing/folder.log", ELogLevel::Info, "console only");
    EXPECT_EQ(log.Messages(), Lines{"console only"});

    // Shutdown forgets the log directory, and adding a logger without one raises the assertion.
    MLogManager::Shutdown();
    EXPECT_THROW(MLogManager::AddLogger("early.log", ELogLevel::Debug), MAssertException);
}

TEST(LogThreads, LinesStayWholeWhileLoggersAreAdded) {
    constexpr size_t kLinesEach = 100;
    const LogCapture log;
    testing::internal::CaptureStdout();
    const auto write = [](const char* text) {
        for (size_t i = 0; i < kLinesEach; ++i) MLogManager::Log(kAppLog, ELogLevel::Info, "%s", text);
    };
    std::thread first(write, "aaaaaaaa");
    std::thread second(write, "bbbbbbbb");
    // Adds loggers from a third thread while both writers are looking up theirs, so that lookup
    // and registration overlap.
    for (int i = 0; i < 30; ++i) MLogManager::AddLogger(std::to_string(i).c_str(), ELogLevel::Info);
    first.join();
    second.join();
    testing::internal::GetCapturedStdout();

    std::istringstream file(log.ReadFile(kAppLog));
    size_t lines = 0;
    for (std::string line; std::getline(file, line); ++lines) {
        // Two lines mixed together would spoil a prefix or a suffix, and a lost or split line
        // would change the total of 200.
        EXPECT_TRUE(line.starts_with("[Info][") && (line.ends_with("]aaaaaaaa") || line.ends_with("]bbbbbbbb")))
            << line;
    }
    EXPECT_EQ(lines, 2 * kLinesEach);
}

template <class Check>
MAssertException Raised(Check check) {
    try {
        check();
    } catch (const MAssertException& failure) {
        return failure;
    }
    return {"nothing was raised", 0, nullptr};
}

TEST(Assertion, LogsItsPlaceThenItsMessageAsText) {
    LogCapture log(ELogLevel::Error);
    const auto place = [](int line) { return "MAssert File:" __FILE__ ", Line:" + std::to_string(line); };

    const auto plain = Raised([] { MAssert(false); });
    // The macro records the line it stands on, so this expectation must stay directly below the
    // MAssert.
    EXPECT_EQ(plain.GetLine(), __LINE__ - 1);
    EXPECT_STREQ(plain.GetFile(), __FILE__);
    EXPECT_STREQ(plain.GetMessage(), "");
    EXPECT_EQ(log.Messages(), Lines{place(plain.GetLine())});

    log.Clear();
    // The conversions inside the argument must come out as plain text. Were the finished message
    // used as a format again on its way to the log, its "%s%n" would be interpreted.
    const auto explained = Raised([] { MAssert(false, "%d %s", 5, "%s%n"); });
    EXPECT_STREQ(explained.GetMessage(), "5 %s%n");
    EXPECT_EQ(log.Messages(), (Lines{place(explained.GetLine()), "5 %s%n"}));
}

TEST(Assertion, CutsLongTexts) {
    const std::string text(3000, 'x');
    // Both the file name and the message are held to 255 characters, however long the input.
    const auto failure = Raised([&] { RaiseAssertion(text.c_str(), 1, "%s", text.c_str()); });
    EXPECT_EQ(failure.GetFile(), text.substr(0, 255));
    EXPECT_EQ(failure.GetMessage(), text.substr(0, 255));
}

TEST(Assertion, NotifiesEachListenerOnceInOrderOfLastRegistration) {
    struct Listener : MAssertListener {
        Listener(std::string& calls, char name) : mCalls(calls), mName(name) {}
        // Without this the manager would keep a pointer to a dead listener, and the second
        // MAssertFail below would call it.
        ~Listener() override { MAssertManager::GetInstance()->UnregisterListener(this); }
        void OnAssert() override { mCalls += mName; }
        std::string& mCalls;
        char mName;
    };
    std::string calls;
    {
        Listener a(calls, 'a');
        Listener b(calls, 'b');
        // Registering a again moves it behind b, which gives "ba" and one call for each. The null
        // entry is ignored; it needs the cast because a bare nullptr would stop the list's type
        // from being deduced.
        for (Listener* listener : {&a, &b, static_cast<Listener*>(nullptr), &a}) {
            MAssertManager::GetInstance()->RegisterListener(listener);
        }
        EXPECT_THROW(MAssertFail(), MAssertException);
    }
    EXPECT_THROW(MAssertFail(), MAssertException);
    EXPECT_EQ(calls, "ba");
}

}  // namespace
