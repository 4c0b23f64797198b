/*
 * Plays the far end of a TCP connection for a client under test. The constructor binds a port and,
 * by mode, listens, stays closed or fills the backlog. Accept then sets the connection that the
 * reading, writing and closing calls share.
 */
#include "support/net/Loopback.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <stdexcept>

namespace {

constexpr timeval kPatience{30, 0};

}  // namespace

LoopbackPeer::LoopbackPeer(Mode mode) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* const address = reinterpret_cast<sockaddr*>(&local);
    socklen_t size = sizeof local;

    mListener = Wire::Descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    setsockopt(mListener.Get(), SOL_SOCKET, SO_RCVTIMEO, &kPatience, sizeof kPatience);  // Connections inherit it.
    // The port is still 0 here, so the system picks a free one; getsockname writes it into local,
    // which connect uses below.
    if (bind(mListener.Get(), address, size) != 0) throw std::runtime_error("no loopback address");
    getsockname(mListener.Get(), address, &size);
    mPort = std::to_string(ntohs(local.sin_port));

    // A bound port without a listener refuses connections. A backlog of 0 still holds one on
    // Linux, which the connect below takes up.
    if (mode != kRefusing) listen(mListener.Get(), mode == kNeverAnswering ? 0 : SOMAXCONN);
    if (mode == kNeverAnswering) {
        // With its backlog full, the port lets further attempts hang.
        mConnection = Wire::Descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (connect(mConnection.Get(), address, size) != 0) throw std::runtime_error("the backlog was not filled");
    }
}

bool LoopbackPeer::Accept() {
    mConnection = Wire::Descriptor(accept4(mListener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    return mConnection.Get() >= 0;
}

void LoopbackPeer::Write(std::string_view bytes) {
    send(mConnection.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

bool LoopbackPeer::HasInput() const {
    char byte;
    return recv(mConnection.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

std::string LoopbackPeer::Read(size_t count) {
    std::string bytes(count, '\0');
    // A failure or timeout gives -1, which becomes an empty answer.
    bytes.resize(std::max<ssize_t>(recv(mConnection.Get(), bytes.data(), count, MSG_WAITALL), 0));
    return bytes;
}

void LoopbackPeer::Reset() {
    const linger atOnce{1, 0};
    // With a linger time of 0, closing sends a reset instead of an orderly end.
    setsockopt(mConnection.Get(), SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
    HangUp();
}
