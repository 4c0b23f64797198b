/*
 * Runs received bytes through a real session and hands what it decodes to two callbacks that a
 * test may replace. Receive cuts the input into pieces, the session reads them one by one, and the
 * dispatch overrides pass the results on.
 */
#pragma once

#include <functional>

#include "net/protocol/Manager.h"

/// The receive path without a socket: filter, framing and decoding.
class OfflineSession final : public aio::Manager {
public:
    /// Feeds `bytes` in reads of at most `readSize`.
    void Receive(std::string_view bytes, size_t readSize = Session::kBufferSize) {
        // With 10 bytes and a readSize of 4 the session sees 4, 4 and 2. The size must be above 0,
        // or the loop does not advance.
        for (size_t at = 0; at < bytes.size(); at += readSize) {
            const std::string_view piece = bytes.substr(at, readSize);
            mRead.replace(piece.data(), piece.size());
            session.Receive(mRead);
        }
    }

    Session session{*this};
    std::function<void(const aio::Protocol&)> onProtocol = [](const auto&) {};
    std::function<void(const aio::LuaProtocol&)> onRaw = [](const auto&) {};

private:
    void OnAddSession(aio::SessionId, const Wire::Connector&, const std::string&) override {}
    void OnDelSession(Session&) override {}
    void AbortSession(const Wire::Connector&) override {}
    // The protocol dies when this returns, so a callback must copy what it wants to keep.
    void Dispatch(aio::SessionId, std::unique_ptr<aio::Protocol> protocol) override { onProtocol(*protocol); }
    void DispatchLuaProtocols(aio::SessionId, std::unique_ptr<aio::LuaProtocol> raw) override { onRaw(*raw); }

    Wire::Octets mRead;
};
