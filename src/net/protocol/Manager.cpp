#include "net/protocol/Manager.h"

#include <optional>

#include "net/io/Engine.h"

namespace aio {

namespace {

struct RecordHeader {
    uint32_t type;
    uint32_t length;
};

/// Nothing while it is incomplete.
std::optional<RecordHeader> ReadHeader(const Wire::OctetsStream& stream) {
    if (stream.eos()) return std::nullopt;
    try {
        return RecordHeader{stream.uncompact_uint32(), stream.uncompact_uint32()};
    } catch (const Wire::Marshal::Exception&) {
        return std::nullopt;
    }
}

SessionId nextsid() {
    static std::atomic<SessionId> last{0};
    return ++last;
}

}  // namespace

// ---- Sessions by id

template <class Action>
void Manager::WithSession(SessionId sid, Action action) {
    // The network thread removes a session under this mutex before it deletes it.
    const Mutex::Scoped lock(mMutex);
    if (const auto found = mSessions.find(sid); found != mSessions.end()) action(*found->second);
}

void Manager::connectTo(const Wire::Connector& connector) {
    Engine::getInstance().connect(connector, std::make_unique<Session>(*this));
}

void Manager::AddSession(Session& session, const Wire::Connector& connector, const std::string& peer) {
    {
        const Mutex::Scoped lock(mMutex);
        if (!mSessions.emplace(session.GetId(), &session).second) throw std::runtime_error("AddSession duplicate sid");
    }
    OnAddSession(session.GetId(), connector, peer);
}

void Manager::DelSession(Session& session) {
    {
        const Mutex::Scoped lock(mMutex);
        mSessions.erase(session.GetId());
    }
    OnDelSession(session);
}

bool Manager::Send(SessionId sid, const Wire::Octets& bytes) {
    bool isQueued = false;
    WithSession(sid, [&](Session& session) { isQueued = session.Send(bytes); });
    return isQueued;
}

void Manager::Close(SessionId sid, const char* reason) {
    WithSession(sid, [&](Session& session) { session.Close(reason ? reason : "Protocol::Manager::Close"); });
}

void Manager::CloseAll() {
    const Mutex::Scoped lock(mMutex);
    for (const auto& [sid, session] : std::exchange(mSessions, {})) session->Close("Protocol::Manager::CloseAll");
}

void Manager::SetISecurity(SessionId sid, uint32_t type, const Wire::Octets& key) {
    WithSession(sid, [&](Session& session) { session.SetISecurity(type, key); });
}

void Manager::SetOSecurity(SessionId sid, uint32_t type, const Wire::Octets& key) {
    WithSession(sid, [&](Session& session) { session.SetOSecurity(type, key); });
}

bool Manager::WasInputFiltered(SessionId sid) {
    bool wasFiltered = false;
    WithSession(sid, [&](Session& session) { wasFiltered = session.WasInputFiltered(); });
    return wasFiltered;
}

// ---- Records

void Manager::Process(SessionId sid, Wire::Octets& input) {
    size_t consumed = 0;
    {
        // Gone before the erase, which would otherwise copy the bytes that it shares.
        const Wire::OctetsStream stream(input);
        while (const auto header = ReadHeader(stream)) {
            const auto [type, length] = *header;
            if (length > kMaxRecordSize) throw ProtocolException(type, length, "data.size too large");
            if (length > stream.remaining()) break;
            DispatchRecord(sid, type, length, stream);
            consumed = stream.position();
        }
    }
    input.erase(size_t{0}, consumed);
}

void Manager::DispatchRecord(SessionId sid, uint32_t type, uint32_t length, const Wire::OctetsStream& stream) try {
    if (auto protocol = Protocol::Create(type)) {
        const size_t end = stream.position() + length;
        protocol->unmarshal(stream);
        if (stream.position() != end) throw ProtocolException(type, length, "data.size not match");
        Dispatch(sid, std::move(protocol));
    } else {
        DispatchLuaProtocols(sid, std::make_unique<LuaProtocol>(LuaProtocol{type, stream.pop_octets(length)}));
    }
} catch (const ProtocolException&) {
    throw;
} catch (const Wire::Marshal::Exception&) {
    throw ProtocolException(type, length, "Marshal::Exception");
} catch (const std::exception& exception) {
    throw ProtocolException(type, length, exception.what());
}

void Manager::DispatchUnknownProtocol(SessionId, uint32_t type, Wire::Octets& data) {
    throw ProtocolException(type, data.size(), "Protocol Unknown");
}

// ---- Session

Manager::Session::Session(Manager& manager) : mManager(manager), mId(nextsid()) {}

void Manager::Session::OnOpen(const std::string& peer, const Wire::Connector& connector) {
    mManager.AddSession(*this, connector, peer);
}

bool Manager::Session::Send(Wire::Octets bytes) {
    if (bytes.empty()) return false;
    const Mutex::Scoped lock(mMutex);
    mQueue.push_back(std::move(bytes));
    SendReady();
    return true;
}

void Manager::Session::OnSend() {
    while (!mQueue.empty() && Output(mQueue.front())) mQueue.pop_front();
}

}  // namespace aio
