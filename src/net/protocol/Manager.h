#pragma once

#include <deque>
#include <map>

#include "net/io/NetSession.h"
#include "net/protocol/Protocol.h"

namespace aio {

/// Knows its open sessions by id, and splits what they receive into records. It must outlive them.
/// Any thread may call the public operations, which ignore an unknown id; the hooks run on the network thread.
class Manager {
public:
    class Session;

    /// A record that announces more closes its session.
    static constexpr uint32_t kMaxRecordSize = 16 << 20;

    virtual ~Manager() = default;

    /// Ends in OnAddSession or in AbortSession.
    void connectTo(const Wire::Connector& connector);

    /// Queues bytes as they are. False when there are none, or no such session.
    bool Send(SessionId sid, const Wire::Octets& bytes);
    bool Send(SessionId sid, const Protocol& protocol) { return Send(sid, protocol.encode()); }

    void Close(SessionId sid, const char* reason = nullptr);
    void CloseAll();

    void SetISecurity(SessionId sid, uint32_t type, const Wire::Octets& key);
    void SetOSecurity(SessionId sid, uint32_t type, const Wire::Octets& key);

protected:
    // The manager's mutex is free during these.

    virtual void OnAddSession(SessionId sid, const Wire::Connector& connector, const std::string& peer) = 0;
    virtual void OnDelSession(Session& session) = 0;
    virtual void AbortSession(const Wire::Connector& connector) = 0;

    /// Dispatches the complete records of `input` and erases them. Throws ProtocolException.
    virtual void Process(SessionId sid, Wire::Octets& input);

    /// Processes the protocol at once.
    virtual void Dispatch(SessionId sid, std::unique_ptr<Protocol> protocol) { protocol->Process(this, sid); }
    virtual void DispatchLuaProtocols(SessionId, std::unique_ptr<LuaProtocol>) {}
    /// Throws ProtocolException.
    virtual void DispatchUnknownProtocol(SessionId sid, uint32_t type, Wire::Octets& data);

    /// While dispatching: whether the record came through an input filter.
    bool WasInputFiltered(SessionId sid);

private:
    void AddSession(Session& session, const Wire::Connector& connector, const std::string& peer);
    void DelSession(Session& session);
    /// The stream stands at the payload.
    void DispatchRecord(SessionId sid, uint32_t type, uint32_t length, const Wire::OctetsStream& stream);

    template <class Action>
    void WithSession(SessionId sid, Action action);

    Mutex mMutex;
    std::map<SessionId, Session*> mSessions;
};

/// A connection that carries records, with its queue of messages to send.
class Manager::Session final : public Wire::NetSession {
public:
    explicit Session(Manager& manager);

    SessionId GetId() const { return mId; }

    /// False for no bytes.
    bool Send(Wire::Octets bytes);

    void OnOpen(const std::string& peer, const Wire::Connector& connector) override;
    void OnClose() override { mManager.DelSession(*this); }
    void OnAbort(const Wire::Connector& connector) override { mManager.AbortSession(connector); }

private:
    void OnRecv(Wire::Octets& input) override { mManager.Process(mId, input); }
    void OnSend() override;
    bool NoMoreData() const override { return mQueue.empty(); }

    Manager& mManager;
    const SessionId mId;
    std::deque<Wire::Octets> mQueue;
};

}  // namespace aio
