/*
 * Checks how an event set orders, counts and survives its subscribers. Subscribers built by the
 * fixture append a letter to a shared string, and firing clears that string first, so the result
 * spells who ran, in order. The set is held by pointer so that a subscriber can destroy it in the
 * middle of a firing.
 */
#include <gtest/gtest.h>

#include "gui/core/events/EventSet.h"
#include "gui/core/support/Exceptions.h"

namespace Gui {
namespace {

class Events : public testing::Test {
protected:
    /// A subscriber that notes its letter, then acts.
    SubscriberSlot Noting(
        char letter, std::function<void()> action = [] {}, bool handles = false) {
        return [=, this](const EventArgs&) {
            action();
            mCalls += letter;  // reads the functor after the action may have disconnected it
            return handles;
        };
    }

    /// The letters of the subscribers that ran.
    std::string Fire() {
        mCalls.clear();
        mSet->fireEvent("E", mArgs, "any namespace");
        return mCalls;
    }

    std::unique_ptr<EventSet> mSet = std::make_unique<EventSet>();
    EventArgs mArgs;
    std::string mCalls;
};

TEST_F(Events, RunByGroupThenBySubscriptionAndCountWhoHandled) {
    // The ungrouped z is subscribed first yet runs last, after groups 0 and 5; within group 5, b
    // and c keep their subscription order. Only z and a return true, hence 2 handled.
    mSet->subscribeEvent("E", Noting(
                                  'z', [] {}, true));
    mSet->subscribeEvent("E", 5, Noting('b'));
    mSet->subscribeEvent("E", 0,
                         Noting(
                             'a', [] {}, true));
    mSet->subscribeEvent("E", 5, Noting('c'));
    mSet->subscribeEvent("Other", Noting('!'));
    EXPECT_EQ(Fire(), "abcz");
    EXPECT_EQ(mArgs.handled, 2u);

    mSet->setMutedState(true);
    EXPECT_EQ(Fire(), "");
    // Subscribing has already created E, so adding it by hand is a duplicate.
    EXPECT_THROW(mSet->addEvent("E"), AlreadyExistsException);
}

TEST_F(Events, SubscribersMayDisconnectAndSubscribeDuringTheWalk) {
    Event::Connection a, b, d;
    a = mSet->subscribeEvent("E", Noting('a'));
    b = mSet->subscribeEvent("E", Noting('b', [&] {
                                 for (Event::Connection* connection : {&a, &b, &d}) (*connection)->disconnect();
                                 // Drops the test's handle to the slot whose functor is still
                                 // running; the letter b is read only afterwards, so the walk
                                 // itself must keep the slot alive.
                                 b.reset();
                                 mSet->subscribeEvent("E", Noting('n'));
                             }));
    mSet->subscribeEvent("E", Noting('c'));
    d = mSet->subscribeEvent("E", Noting('d'));
    mSet->subscribeEvent("E", Noting('e'));
    // d is cut off before its turn and skipped, and n joins too late for this walk; the next one
    // runs it after c and e.
    EXPECT_EQ(Fire(), "abce");
    EXPECT_EQ(Fire(), "cen");
}

TEST_F(Events, ASubscriberMayDestroyTheSetThatIsFiring) {
    // The letter a is appended after the set is gone, and b must not run.
    mSet->subscribeEvent("E", Noting('a', [&] { mSet.reset(); }));
    const auto survivor = mSet->subscribeEvent("E", Noting('b'));
    EXPECT_EQ(Fire(), "a");
    EXPECT_FALSE(survivor->connected());
    survivor->disconnect();
}

TEST_F(Events, FunctorsAreReleasedEvenWhileTheirConnectionsAreHeld) {
    const auto token = std::make_shared<int>();
    const auto first = mSet->subscribeEvent("E", [token](const EventArgs&) { return true; });
    const auto second = mSet->subscribeEvent("E", [token](const EventArgs&) { return true; });
    // The slot belongs to another event, so this must change nothing: both subscribers still count
    // as handled below.
    Event("stranger").unsubscribe(*first);
    Fire();
    EXPECT_EQ(mArgs.handled, 2u);

    first->disconnect();
    // One count is the local token and the other the second functor's copy; the first copy is gone
    // although its connection is still held.
    EXPECT_EQ(token.use_count(), 2);
    mSet->removeEvent("E");
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(Events, ScriptsCannotSubscribeWithoutAScriptModule) {
    EXPECT_THROW(mSet->subscribeScriptedEvent("E", "handler"), InvalidRequestException);
    // The refused subscription leaves no empty event behind.
    EXPECT_FALSE(mSet->isEventPresent("E"));
}

}  // namespace
}  // namespace Gui
