#pragma once

#include <memory>
#include <string>

namespace Fennibar {

class PDConn;

/// Exchanges texts with a debugging peer, on a connection and a thread of its own. Main thread only.
class ProtoDebugCli {
public:
    enum Error { kNoError, kNeverConnected, kConnectFailed, kReadFailed, kWriteFailed };

    static ProtoDebugCli& GetInstance();

    ProtoDebugCli();
    ~ProtoDebugCli();

    /// Drops the present connection and its unread messages. False when the host is unknown; otherwise the outcome
    /// shows later, in GetLastError.
    bool Connect(const std::string& host, const std::string& port);

    /// Queues a text. False unless Connect has answered true.
    bool SendMessage(const std::string& text);

    /// Takes the oldest received text; empty when there is none.
    std::string GetMessage();

    Error GetLastError() const;

private:
    std::unique_ptr<PDConn> mConnection;
};

}  // namespace Fennibar
