#pragma once

/// What IPv4 loopback cannot show: this program replaces the C library's getaddrinfo, getpeername and send, so that no
/// test needs IPv6 or a name server. What an object arranges ends with it.
class FakeNetwork {
public:
    static constexpr const char* kUnknownHost = "unknown.test";
    /// Found only when IPv6 addresses are asked for. It leads to 127.0.0.1.
    static constexpr const char* kIPv6Host = "ipv6.test";

    ~FakeNetwork();

    /// Every connected socket gives this literal as its peer's address.
    void ShowPeersAt(const char* ipv6Address);
    /// The next send writes nothing; -1 is a broken pipe.
    void AnswerNextSendWith(int result);
};
