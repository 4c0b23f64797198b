#include "FakeNetwork.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

constexpr int kReallySend = 1;

std::atomic<const char*> gPeerAddress{nullptr};
std::atomic<int> gNextSendResult{kReallySend};

}  // namespace

FakeNetwork::~FakeNetwork() {
    gPeerAddress = nullptr;
    gNextSendResult = kReallySend;
}

void FakeNetwork::ShowPeersAt(const char* ipv6Address) {
    gPeerAddress = ipv6Address;
}

void FakeNetwork::AnswerNextSendWith(int result) {
    gNextSendResult = result;
}

// In this program, these take the place of the C library's.

extern "C" int getaddrinfo(const char* host, const char* service, const addrinfo* hints, addrinfo** found) {
    static const auto lookUp = reinterpret_cast<decltype(&getaddrinfo)>(dlsym(RTLD_NEXT, "getaddrinfo"));
    addrinfo numeric = *hints;
    numeric.ai_flags = AI_NUMERICHOST;
    if (hints->ai_family == AF_INET6 && std::string_view(host) == FakeNetwork::kIPv6Host) {
        host = "127.0.0.1";
        numeric.ai_family = AF_INET;
    }
    return lookUp(host, service, &numeric, found);
}

extern "C" int getpeername(int socket, sockaddr* address, socklen_t* size) noexcept {
    const socklen_t room = *size;
    if (syscall(SYS_getpeername, socket, address, size) != 0) return -1;
    if (const char* const text = gPeerAddress) {
        sockaddr_in6 peer{};
        peer.sin6_family = AF_INET6;
        inet_pton(AF_INET6, text, &peer.sin6_addr);
        *size = sizeof peer;
        std::memcpy(address, &peer, std::min(room, *size));
    }
    return 0;
}

extern "C" ssize_t send(int socket, const void* data, size_t size, int flags) {
    const int result = gNextSendResult.exchange(kReallySend);
    if (result == kReallySend) return sendto(socket, data, size, flags, nullptr, 0);
    errno = EPIPE;
    return result;
}
