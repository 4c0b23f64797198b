/*
 * Runs occlusion queries, singly or in a ring. A query steps from Idle to Begun to Ended, and back
 * to Idle once its result is read. The bank begins and ends at one index and reads at another,
 * both wrapping, so results come out in the order the queries ended.
 */
#include "render/MHardwareQuery.h"

#include "render/RSI.h"

namespace Fennibar {

void MOcclusionQuery::InitRSIRes() {
    if (!mQuery) mQuery = RSICreateOcclusionQuery();
}

bool MOcclusionQuery::BeginQuery() {
    InitRSIRes();
    MAssert(mQuery);
    if (mState != State::Idle) return false;
    RSIBeginOcclusionQuery(mQuery);
    mState = State::Begun;
    return true;
}

bool MOcclusionQuery::EndQuery() {
    if (!mQuery || mState != State::Begun) return false;
    RSIEndOcclusionQuery(mQuery);
    mState = State::Ended;
    return true;
}

bool MOcclusionQuery::GetQueryResult(uint32_t& pixels) {
    if (!mQuery || mState != State::Ended) return false;
    const uint32_t result = RSIGetOcclusionQueryResult(mQuery);
    if (result == kOcclusionResultNotReady) return false;
    pixels = result;
    mState = State::Idle;
    return true;
}

MOcclusionQueryBank::MOcclusionQueryBank(uint32_t count) : mQueries(count) {
    MAssert(count != 0);
}

bool MOcclusionQueryBank::BeginNextQuery() {
    // In a full ring this slot is still Ended, so BeginQuery refuses until its result is read.
    return mQueries[mNextToBegin].BeginQuery();
}

bool MOcclusionQueryBank::EndNextQuery() {
    if (!mQueries[mNextToBegin].EndQuery()) return false;
    mNextToBegin = (mNextToBegin + 1) % mQueries.size();
    ++mUnread;
    return true;
}

bool MOcclusionQueryBank::GetQueryResult(uint32_t& pixels) {
    // With three unread and the first two finished, pixels keeps the second's count, mUnread drops
    // to 1 and the answer is true.
    for (bool readAny = false; mUnread > 0; readAny = true) {
        if (!mQueries[mNextToRead].GetQueryResult(pixels)) return readAny;
        mNextToRead = (mNextToRead + 1) % mQueries.size();
        --mUnread;
    }
    return false;
}

}  // namespace Fennibar
