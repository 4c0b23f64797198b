#pragma once

#include "net/protocol/Protocol.h"

// A process-wide queue of received protocols, for a user interface that prefers to take them in batches.

namespace authc {

class IProcessProtocol {
public:
    virtual ~IProcessProtocol() = default;
    virtual void Process(aio::Manager* manager, aio::SessionId sid, aio::Protocol& protocol) = 0;
};

/// From any thread.
void PushProtocol(aio::Manager* manager, aio::SessionId sid, std::unique_ptr<aio::Protocol> protocol);

/// Empties the queue into `processor`; without one, each protocol processes itself.
void ProcessProtocol(IProcessProtocol* processor = nullptr);

}  // namespace authc
