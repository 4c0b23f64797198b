/*
 * Tests the thread wrapper, its semaphores, the section timer and the millisecond clock. Echo
 * shows the working pattern: the test fires a request, the worker counts it and fires an answer,
 * and the test waits for that answer before it reads the count. The timer runs on a fake clock, so
 * its figures are exact.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>

#include "base/thread/CSemaphore.h"
#include "base/thread/CThread.h"
#include "base/thread/MTimeSnapshot.h"
#include "support/base/LogCapture.h"

using namespace Fennibar;

namespace {

/// Answers every request, until it is stopped.
struct Echo : CThread {
    void run() override {
        // The flag is tested after waking, so the request that wakes a stopped worker is not
        // served.
        while (requests.wait() == 0 && IsRunningNow()) {
            ++served;
            answers.fire();
        }
    }

    CSemaphore requests{"requests"};
    CSemaphore answers{"answers"};
    int served = 0;
};

TEST(WorkerThreads, ServesOneItemPerFireUntilStopped) {
    Echo worker;
    // Joining a thread that was never started, or was already joined, answers ESRCH.
    EXPECT_EQ(worker.join(), ESRCH);
    ASSERT_EQ(worker.start(), 0);
    for (int i = 0; i < 100; ++i) worker.requests.fire();
    // Waiting for all hundred answers makes it sound to read served here, since the worker raises
    // it before each answer.
    for (int i = 0; i < 100; ++i) worker.answers.wait();
    EXPECT_EQ(worker.served, 100);

    // Stop first, then fire: the worker sleeps in wait and needs a wake-up to see the flag. In the
    // other order it might serve a 101st request.
    worker.stopRunning();
    worker.requests.fire();
    EXPECT_EQ(worker.join(), 0);
    EXPECT_EQ(worker.join(), ESRCH);
    EXPECT_EQ(worker.served, 100);
}

TEST(Semaphore, RandomNamesAreEightLetters) {
    const std::string name = CSemaphore::getRandChars();
    EXPECT_EQ(name.size(), 8u);
    for (const char letter : name) EXPECT_TRUE(std::isalpha(letter)) << name;
}

double sNow = 0;

TEST(TimeSnapshot, ReportsSectionsAboveTheThresholdWhenWanted) {
    sNow = 100;
    MTimeSnapshot snapshot([] { return sNow; });
    // With false a mark measures from the start, with true from the mark before: first 2.0, second
    // 0.5, all 2.5. This one measures 0 and is left out.
    snapshot.Mark("instant", false);
    sNow = 102;
    snapshot.Mark("first", true);
    sNow = 102.5;
    snapshot.Mark("second", true);
    snapshot.Mark("all", false);
    snapshot.SetThreshold(3);
    // Its 2.5 stays below the new threshold of 3.
    snapshot.Mark("short", false);

    const LogCapture log;
    MTimeSnapshot::SetReportSwitch([] { return false; });
    // A Print that is switched off keeps the collected text for later, while a successful one
    // clears it, so printing twice gives one line.
    snapshot.Print();
    EXPECT_TRUE(log.Entries().empty());

    MTimeSnapshot::SetReportSwitch([] { return true; });
    snapshot.Print();
    snapshot.Print();
    MTimeSnapshot::SetReportSwitch(nullptr);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{" 2.00000: first 0.50000: second 2.50000: all"});
}

TEST(Clock, CountsMonotonicMilliseconds) {
    const auto steadyNow = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    const double before = steadyNow();
    const double now = GetCurrTimeMS();
    // One millisecond of slack on both sides allows for rounding.
    EXPECT_GE(now, before - 1);
    EXPECT_LE(now, steadyNow() + 1);
}

}  // namespace
