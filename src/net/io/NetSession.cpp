/*
 * Buffers the bytes of one connection and passes them through its filters. Receive filters what
 * was read into mInput, from which OnRecv takes its part. For sending, GetOBuffer lets OnSend fill
 * mStaging through Output and filters that into mOutput, and SendFinish erases what was written.
 * Close lets the queue drain first, while Abandon gives it up; IsFinished tells the transport when
 * either is done.
 */
#include "net/io/NetSession.h"

#include <stdexcept>

#include "net/io/PollIO.h"
#include "net/wire/Security.h"

namespace Wire {

namespace {

using Lock = aio::Mutex::Scoped;

std::unique_ptr<Security> MakeFilter(uint32_t type, const Octets& key = {}) {
    auto filter = Security::Create(type);
    // Throwing here leaves the session's present filter in place.
    if (!filter) throw std::invalid_argument("there is no filter " + std::to_string(type));
    filter->SetParameter(key);
    return filter;
}

}  // namespace

NetSession::NetSession() : mInputFilter(MakeFilter(Security::kNull)), mOutputFilter(MakeFilter(Security::kNull)) {}

NetSession::~NetSession() = default;

void NetSession::SetISecurity(uint32_t type, const Octets& key) {
    const Lock lock(mMutex);
    mInputFilter = MakeFilter(type, key);
}

void NetSession::SetOSecurity(uint32_t type, const Octets& key) {
    const Lock lock(mMutex);
    mOutputFilter = MakeFilter(type, key);
}

// ---- Receiving

void NetSession::Receive(Octets& bytes) {
    bool isBroken = false;
    {
        const Lock lock(mMutex);
        if (mIsAbandoned) return;
        const bool isFiltered = mInputFilter->GetType() != Security::kNull;
        // A record begun in the clear must not pass for an encrypted one by its last byte.
        if (isFiltered && !mWasInputFiltered && !mInput.empty()) return Abandon("filter changed inside a record");
        mWasInputFiltered = isFiltered;
        mInput.append(mInputFilter->Update(bytes));
        isBroken = mInputFilter->IsBroken();
    }
    try {
        // The mutex is released by now, so the receiver may take the locks that come before the
        // session's.
        OnRecv(mInput);
    } catch (const std::exception& exception) {
        Abandon(exception.what());
    }
    // Checked last, so that what was decoded before the break is still delivered.
    if (isBroken) Abandon("decompress error");
}

bool NetSession::WasInputFiltered() const {
    const Lock lock(mMutex);
    return mWasInputFiltered;
}

// ---- Sending

void NetSession::SendReady() {
    if (mIO) mIO->PermitSend();
}

bool NetSession::Output(const Octets& message) {
    const size_t waiting = mOutput.size() + mStaging.size();
    // With 5000 bytes waiting, a message of 3192 just fits and one of 3193 is refused. With none
    // waiting, 9000 pass.
    if (waiting > 0 && waiting + message.size() > kBufferSize) return false;
    mStaging.append(message);
    return true;
}

const Octets& NetSession::GetOBuffer() {
    const Lock lock(mMutex);
    if (!mIsAbandoned) OnSend();
    // Bytes are filtered once, on leaving the staging buffer; what a partial write leaves in
    // mOutput is already filtered.
    mOutput.append(mOutputFilter->Update(mStaging));
    mStaging.clear();
    return mOutput;
}

void NetSession::SendFinish(size_t count) {
    const Lock lock(mMutex);
    mOutput.erase(size_t{0}, count);
    // Decided under the mutex, so that a message queued meanwhile cannot lose its request to
    // write.
    if (mIO && mOutput.empty() && NoMoreData()) mIO->ForbidSend();
}

// ---- Closing

void NetSession::Close(std::string reason) {
    const Lock lock(mMutex);
    if (mIsAbandoned) return;
    mIsClosing = true;
    mCloseReason = std::move(reason);
    SendReady();  // The loop must visit it.
}

void NetSession::Abandon(std::string reason) {
    const Lock lock(mMutex);
    // Close comes before the flag is set, because it does nothing on an abandoned session. The
    // mutex is recursive, so it can lock again.
    if (!mIsClosing) Close(std::move(reason));
    mIsAbandoned = true;
    mOutput.clear();
}

bool NetSession::IsFinished() const {
    const Lock lock(mMutex);
    return mIsAbandoned || (mIsClosing && mOutput.empty() && NoMoreData());
}

std::string NetSession::getCloseInfo() const {
    const Lock lock(mMutex);
    return mCloseReason;
}

}  // namespace Wire
