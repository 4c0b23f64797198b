/*
 * Makes TCP connections and moves bytes between a socket and its session, on the network thread.
 * Open looks up the host, begins the connect and registers an ActiveIO to wait for it. When that
 * is retired, the session passes to a StreamIO, to a second attempt over IPv6, or to OnAbort. A
 * StreamIO then feeds the session and drains it until it is finished.
 */
#include "net/io/SocketIO.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>
#include <optional>

#include "net/io/Engine.h"

namespace Wire {

namespace {

/// A socket on which the connect has begun, or none.
Descriptor BeginConnect(int family, const std::string& host, const std::string& service) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // This blocks the network thread during the lookup. Of the addresses found, the first is
    // tried.
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return Descriptor();
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> address(found, ::freeaddrinfo);

    const int type = address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC;
    Descriptor socket(::socket(address->ai_family, type, address->ai_protocol));
    if (socket.Get() < 0) return socket;

    const int on = 1;
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    // A non-blocking connect normally answers EINPROGRESS, and its outcome shows later.
    const bool hasBegun = ::connect(socket.Get(), address->ai_addr, address->ai_addrlen) == 0 || errno == EINPROGRESS;
    return hasBegun ? std::move(socket) : Descriptor();
}

/// The peer's numeric address; nothing when the socket is not connected.
std::optional<std::string> PeerOf(const Descriptor& socket) {
    sockaddr_storage storage{};
    auto* const address = reinterpret_cast<sockaddr*>(&storage);
    socklen_t size = sizeof storage;
    // This fails for a connect that is pending or refused, and for a descriptor of -1, so it
    // serves as the test of success.
    if (::getpeername(socket.Get(), address, &size) != 0) return std::nullopt;
    char text[NI_MAXHOST];
    return ::getnameinfo(address, size, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0 ? text : "";
}

/// The loop will report the socket ready again.
bool ShouldTryLater() {
    return errno == EAGAIN || errno == EINTR;
}

}  // namespace

// ---- ActiveIO

void ActiveIO::Open(int family, const Connector& connector, std::unique_ptr<NetSession> session) {
    const bool isFirstAttempt = family == AF_INET;
    Descriptor socket = BeginConnect(family, isFirstAttempt ? connector.host : connector.ipv6Host, connector.service);
    const bool mayRetry = isFirstAttempt && !connector.ipv6Host.empty();
    // Registered even without a socket, so that this failure also takes the path through
    // OnRetired.
    Register(std::unique_ptr<PollIO>(new ActiveIO(std::move(socket), mayRetry, connector, std::move(session))));
}

// The timeout starts here, after the lookup, and anew for each attempt: at 6000 ms, two attempts
// can take about 12 seconds besides the lookups.
ActiveIO::ActiveIO(Descriptor socket, bool mayRetry, const Connector& connector, std::unique_ptr<NetSession> session)
    : PollIO(std::move(socket)),
      mConnector(connector),
      mSession(std::move(session)),
      mDeadline(Timer::GetSystemTick() + connector.timeoutMs),
      mMayRetry(mayRetry) {
    // A completed connect shows as the socket becoming writable.
    PermitSend();
    if (mDescriptor.Get() < 0) Close();
}

void ActiveIO::PollClose() {
    // Close just marks the object; the next cycle retires it, and OnRetired decides by the state
    // of the socket.
    if (Timer::GetSystemTick() >= mDeadline) Close();
}

void ActiveIO::OnRetired() {
    if (const auto peer = PeerOf(mDescriptor)) {
        // Taken before the move empties mSession. The session lives on in the StreamIO, which is
        // registered first so that OnOpen can already ask for writes.
        NetSession& session = *mSession;
        Register(std::make_unique<StreamIO>(std::move(mDescriptor), std::move(mSession)));
        session.OnOpen(*peer, mConnector);
    } else if (mMayRetry) {
        // The second attempt is not made for AF_INET, so it cannot lead to a third.
        aio::Engine::getInstance().retryv6connect(mConnector, std::move(mSession));
    } else {
        mSession->OnAbort(mConnector);
    }
}

// ---- StreamIO

StreamIO::StreamIO(Descriptor socket, std::unique_ptr<NetSession> session)
    : PollIO(std::move(socket)), mSession(std::move(session)) {
    // Before this the session has no transport, and its requests to write do nothing.
    mSession->SetIO(this);
}

void StreamIO::PollIn() {
    mReadBuffer.resize(NetSession::kBufferSize);
    // Errors and hang-ups bring the loop here as well; the result of recv tells them from data.
    const ssize_t count = ::recv(mDescriptor.Get(), mReadBuffer.begin(), mReadBuffer.size(), 0);
    if (count > 0) {
        mReadBuffer.resize(count);
        mSession->Receive(mReadBuffer);
    } else if (count == 0) {
        mSession->Abandon("server closed");
    } else if (!ShouldTryLater()) {
        mSession->Abandon("recv error");
    }
}

void StreamIO::PollOut() {
    const Octets& output = mSession->GetOBuffer();
    // Nothing is erased, but the session can withdraw its request to write; otherwise an idle
    // writable socket would end each wait at once.
    if (output.empty()) return mSession->SendFinish(0);

    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE. A
    // partial write is fine, as the rest stays in the session's buffer.
    const ssize_t count = ::send(mDescriptor.Get(), output.begin(), output.size(), MSG_NOSIGNAL);
    if (count > 0) {
        mSession->SendFinish(count);
    } else if (count == 0) {
        mSession->Abandon("send error 0?");
    } else if (!ShouldTryLater()) {
        mSession->Abandon("send error");
    }
}

void StreamIO::PollClose() {
    // Asked in each cycle, so a Close from another thread takes effect once the loop wakes and the
    // output is written.
    if (mSession->IsFinished()) Close();
}

}  // namespace Wire
