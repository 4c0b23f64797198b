#pragma once

#include <array>

#include "net/login/Login.h"

// The messages of the login and of the account services (docs/formats/protocol.md). Fields whose meaning is the
// servers' business are numbered.

namespace proto {

using Wire::Octets;

struct ServerAttr final : Wire::MarshalFields<ServerAttr> {
    int attributes = 0;
    uint8_t availability = 0;
    std::map<int, int> table;
    static auto Fields(auto& m) { return std::tie(m.attributes, m.availability, m.table); }
};

struct RoleForbid final : Wire::MarshalFields<RoleForbid> {
    char kind = 0;
    int word1 = 0, word2 = 0;
    Octets reason;
    static auto Fields(auto& m) { return std::tie(m.kind, m.word1, m.word2, m.reason); }
};

struct GPair final : Wire::MarshalFields<GPair> {
    int key = 0, value = 0;
    static auto Fields(auto& m) { return std::tie(m.key, m.value); }
};

struct SSOUser final : Wire::MarshalFields<SSOUser> {
    char isAgent = 0;
    int64_t userId = 0;
    Octets text1, text2, text3;
    static auto Fields(auto& m) { return std::tie(m.isAgent, m.userId, m.text1, m.text2, m.text3); }
};

/// What all of them share. One that only the client sends does nothing when it is received.
template <class Self, uint32_t kNumber, size_t kBodyLimit>
struct Message : Wire::MarshalFields<Self, aio::Protocol> {
    static constexpr uint32_t kType = kNumber;

    Message() : Wire::MarshalFields<Self, aio::Protocol>(kType) {}
    int PriorPolicy() const override { return 1; }
    bool SizePolicy(size_t size) const override { return size <= kBodyLimit; }
    void Process(aio::Manager*, aio::SessionId) override {}
    std::unique_ptr<aio::Protocol> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// ---- The login

struct KeepAlive final : Message<KeepAlive, 100, 16> {
    int code = 0;
    static auto Fields(auto& m) { return std::tie(m.code); }
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct Challenge final : Message<Challenge, 101, 65535> {
    Octets nonce;
    int version = 0;
    ServerAttr server;
    static auto Fields(auto& m) { return std::tie(m.nonce, m.version, m.server); }
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct ErrorInfo final : Message<ErrorInfo, 102, 256> {
    /// No error: the text is the account's login history.
    static constexpr int kLoginHistory = 5;

    int code = 0;
    Octets text;
    static auto Fields(auto& m) { return std::tie(m.code, m.text); }
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct Response final : Message<Response, 103, 65535> {
    Octets identity, response;
    int authType = 0;
    Octets applicationTag;
    int extraCode = 0;
    Octets extraText;
    static auto Fields(auto& m) {
        return std::tie(m.identity, m.response, m.authType, m.applicationTag, m.extraCode, m.extraText);
    }
};

struct KeyExchange final : Message<KeyExchange, 106, 32> {
    Octets nonce;
    int kick = 0;
    static auto Fields(auto& m) { return std::tie(m.nonce, m.kick); }
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct PortForward final : Message<PortForward, 109, 65536> {
    int word1 = 0, word2 = 0, word3 = 0;
    Octets data;
    static auto Fields(auto& m) { return std::tie(m.word1, m.word2, m.word3, m.data); }
};

struct OnlineAnnounce final : Message<OnlineAnnounce, 110, 64> {
    unsigned userId = 0;
    int word2 = 0, word3 = 0, announcedA = 0, announcedB = 0, secureLevel = 0;
    static auto Fields(auto& m) {
        return std::tie(m.userId, m.word2, m.word3, m.announcedA, m.announcedB, m.secureLevel);
    }
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct MatrixChallenge final : Message<MatrixChallenge, 551, 64> {
    int kind = 0, value = 0;
    static auto Fields(auto& m) { return std::tie(m.kind, m.value); }
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct MatrixResponse final : Message<MatrixResponse, 552, 64> {
    int answer = 0;
    static auto Fields(auto& m) { return std::tie(m.answer); }
};

// ---- The account services

struct AnnounceForbidInfo final : Message<AnnounceForbidInfo, 119, 384> {
    int word1 = 0, word2 = 0;
    RoleForbid forbid;
    static auto Fields(auto& m) { return std::tie(m.word1, m.word2, m.forbid); }
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct InstantAddCashReq final : Message<InstantAddCashReq, 208, 128> {
    int word1 = 0, word2 = 0;
    Octets card, password;
    int word3 = 0;
    static auto Fields(auto& m) { return std::tie(m.word1, m.word2, m.card, m.password, m.word3); }
};

/// The body of a message that is nothing but ints.
template <size_t kCount>
struct Words {
    std::array<int, kCount> words{};
    static auto Fields(auto& m) {
        return std::apply([](auto&... word) { return std::tie(word...); }, m.words);
    }
};

struct InstantAddCashRep final : Message<InstantAddCashRep, 209, 64>, Words<4> {
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct GetUserCouponReq final : Message<GetUserCouponReq, 216, 32>, Words<1> {};

struct GetUserCouponRep final : Message<GetUserCouponRep, 217, 128>, Words<7> {
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct CouponExchangeReq final : Message<CouponExchangeReq, 218, 64>, Words<5> {};

struct CouponExchangeRep final : Message<CouponExchangeRep, 219, 128>, Words<7> {
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct AddictionControl final : Message<AddictionControl, 556, 512> {
    int word1 = 0, word2 = 0, word3 = 0, word4 = 0;
    std::vector<GPair> settings;
    static auto Fields(auto& m) { return std::tie(m.word1, m.word2, m.word3, m.word4, m.settings); }
    void Process(aio::Manager*, aio::SessionId sid) override;
};

struct SSOGetTicketReq final : Message<SSOGetTicketReq, 8016, 2048> {
    SSOUser user;
    int word1 = 0, word2 = 0, word3 = 0;
    Octets text1, text2, text3, text4;
    static auto Fields(auto& m) {
        return std::tie(m.user, m.word1, m.word2, m.word3, m.text1, m.text2, m.text3, m.text4);
    }
};

struct SSOGetTicketRep final : Message<SSOGetTicketRep, 8017, 2048> {
    int result = 0;
    SSOUser user;
    Octets text1, text2, text3;
    static auto Fields(auto& m) { return std::tie(m.result, m.user, m.text1, m.text2, m.text3); }
    void Process(aio::Manager*, aio::SessionId sid) override;
};

}  // namespace proto

namespace authc {

/// Never travels: it takes a failure on the network thread the way of the received messages, behind them.
class AuthError final : public aio::Protocol {
public:
    AuthError(LoginId login, Action action, int code, std::string text)
        : mLogin(login), mAction(action), mCode(code), mText(std::move(text)) {}

    void marshal(Wire::OctetsStream&) const override { throw std::runtime_error("FakeProtocol"); }
    void unmarshal(const Wire::OctetsStream&) override { throw std::runtime_error("FakeProtocol"); }
    void Process(aio::Manager*, aio::SessionId) override;
    std::unique_ptr<aio::Protocol> Clone() const override { return std::make_unique<AuthError>(*this); }

private:
    LoginId mLogin;
    Action mAction;
    int mCode;
    std::string mText;
};

/// Add and remove the stubs of all the messages above.
void RegisterProtocols();
void UnregisterProtocols();

}  // namespace authc
