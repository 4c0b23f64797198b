#pragma once

#include "net/io/NetSession.h"
#include "net/io/PollIO.h"

namespace Wire {

/// A connection being opened. It hands socket and session on to a StreamIO, or has the attempt retried or reported.
class ActiveIO final : public PollIO {
public:
    /// Looks up the connector's host of that address family and connects to its first address. Network thread only.
    static void Open(int family, const Connector& connector, std::unique_ptr<NetSession> session);

private:
    ActiveIO(Descriptor socket, bool mayRetry, const Connector& connector, std::unique_ptr<NetSession> session);

    void PollIn() override { Close(); }
    void PollOut() override { Close(); }
    void PollClose() override;
    Tick GetDeadline() const override { return mDeadline; }
    void OnRetired() override;

    Connector mConnector;
    std::unique_ptr<NetSession> mSession;
    Tick mDeadline;
    bool mMayRetry;
};

/// An open connection: moves bytes between its socket and its session.
class StreamIO final : public PollIO {
public:
    StreamIO(Descriptor socket, std::unique_ptr<NetSession> session);

private:
    void PollIn() override;
    void PollOut() override;
    void PollClose() override;
    void OnRetired() override { mSession->OnClose(); }

    std::unique_ptr<NetSession> mSession;
    Octets mReadBuffer;
};

}  // namespace Wire
