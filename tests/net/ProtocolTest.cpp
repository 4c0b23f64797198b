#include <gmock/gmock.h>

#include "net/login/Messages.h"
#include "net/login/ProtocolQueue.h"
#include "support/net/Bytes.h"
#include "support/net/OfflineSession.h"

using testing::ElementsAre;
using Wire::Octets;

namespace {

class Records : public testing::Test {
protected:
    Records() { authc::RegisterProtocols(); }
    ~Records() override { authc::UnregisterProtocols(); }
};

TEST_F(Records, EachMessageHasItsNumberSizeAndLimit) {
    const struct {
        uint32_t type;
        size_t emptySize, limit;
    } cases[] = {
        {100, 4, 16},     {101, 11, 65535}, {102, 5, 256},    {103, 12, 65535}, {106, 5, 32},
        {109, 13, 65536}, {110, 24, 64},    {119, 18, 384},   {208, 14, 128},   {209, 16, 64},
        {216, 4, 32},     {217, 28, 128},   {218, 20, 64},    {219, 28, 128},   {551, 8, 64},
        {552, 4, 64},     {556, 17, 512},   {8016, 28, 2048}, {8017, 19, 2048},
    };
    for (const auto& c : cases) {
        const auto message = aio::Protocol::Create(c.type);
        ASSERT_TRUE(message) << c.type;
        const Wire::OctetsStream record(message->Clone()->encode());
        EXPECT_EQ(record.uncompact_uint32(), c.type);
        EXPECT_EQ(record.read<Octets>().view(), std::string(c.emptySize, '\0')) << c.type;
        EXPECT_TRUE(message->SizePolicy(c.limit) && !message->SizePolicy(c.limit + 1)) << c.type;
    }
    EXPECT_DEATH(authc::RegisterProtocols(), "");
}

TEST_F(Records, WhatMayNotTravelIsNotEncoded) {
    proto::KeyExchange exchange;
    exchange.nonce = Octets(std::string(28, 'n'));
    EXPECT_FALSE(OfflineSession().session.Send(exchange.encode()));
    EXPECT_THROW(authc::AuthError(1, authc::eNet, 0, "").encode(), std::runtime_error);
}

TEST_F(Records, AreSplitAlikeWhereverTheReadsEnd) {
    const Octets bytes = FromHex("6404 00000001  c0011170 02 6869  05 00  07 05 6162");
    for (size_t readSize = 1; readSize <= bytes.size(); ++readSize) {
        std::vector<std::string> seen;
        OfflineSession offline;
        offline.onProtocol = [&](const auto& protocol) { seen.push_back(ToHex(protocol.encode())); };
        offline.onRaw = [&](const auto& raw) {
            seen.push_back(std::to_string(raw.type) + std::string(raw.data.view()));
        };
        offline.Receive(bytes.view(), readSize);
        EXPECT_THAT(seen, ElementsAre("640400000001", "70000hi", "5"));
        offline.Receive("cde");
        EXPECT_EQ(seen.back(), "7abcde");
    }
}

TEST_F(Records, ABadOneClosesTheSessionAndEndsItsInput) {
    const std::pair<const char*, const char*> cases[] = {
        {"6405 0000000100", "type=100 size=5 desc='data.size not match'"},
        {"6402 0000 0500", "type=100 size=2 desc='data.size not match'"},
        {"6402 0000", "type=100 size=2 desc='Marshal::Exception'"},
        {"07 c1000001", "type=7 size=16777217 desc='data.size too large'"},
        {"0900", "type=9 size=0 desc='refused'"},
    };
    for (const auto& [bytes, reason] : cases) {
        OfflineSession offline;
        offline.onRaw = [](const auto& raw) {
            EXPECT_EQ(raw.type, 9u);
            throw std::logic_error("refused");
        };
        offline.Receive(FromHex(bytes).view());
        offline.Receive(FromHex("0500").view());
        EXPECT_TRUE(offline.session.IsFinished());
        EXPECT_EQ(offline.session.getCloseInfo(), std::string("ProtocolException ") + reason);
    }
}

TEST(ProtocolQueue, HandsOverEachProtocolOnceAndInOrder) {
    struct : authc::IProcessProtocol {
        void Process(aio::Manager*, aio::SessionId sid, aio::Protocol& protocol) override {
            seen.insert(seen.end(), {sid, protocol.getType()});
        }
        std::vector<uint32_t> seen;
    } processor;
    authc::PushProtocol(nullptr, 1, std::make_unique<proto::Challenge>());
    authc::PushProtocol(nullptr, 2, std::make_unique<proto::KeepAlive>());
    authc::ProcessProtocol(&processor);
    authc::ProcessProtocol(&processor);
    EXPECT_THAT(processor.seen, ElementsAre(1, 101, 2, 100));
}

}  // namespace
