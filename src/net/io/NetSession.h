#pragma once

#include <memory>
#include <string>

#include "net/io/Mutex.h"
#include "net/wire/Octets.h"

namespace Wire {

class PollIO;
class Security;

/// Where to connect to, and whom to tell.
struct Connector {
    std::string host;
    std::string ipv6Host;  ///< Tried when `host` fails; may be empty.
    std::string service;   ///< The port.
    std::string remark;    ///< Only carried along.
    int errorCode = 0;     ///< Reported with `errorText` when the connection fails.
    std::string errorText;
    uint64_t loginId = 0;
    int timeoutMs = 6000;  ///< For each of the two attempts.
};

/// The buffers and filters of one connection. The network thread owns it; the operations of the first group may be
/// called from any thread that knows it to be alive.
class NetSession {
public:
    /// The most that is read at once, and what output is gathered up to.
    static constexpr size_t kBufferSize = 8192;

    NetSession();
    virtual ~NetSession();

    /// Closes once everything queued is written. The latest reason is kept.
    void Close(std::string reason);
    std::string getCloseInfo() const;

    /// Replace a filter by one of Security::Type. Output is filtered when it is written, not when it is queued.
    /// An unknown type throws std::invalid_argument.
    void SetISecurity(uint32_t type, const Octets& key);
    void SetOSecurity(uint32_t type, const Octets& key);

    /// Whether the bytes read last went through a filter other than the null one.
    bool WasInputFiltered() const;

    // ---- For the transport

    void SetIO(PollIO* io) { mIO = io; }

    /// Takes the bytes of one read; the buffer is used up.
    void Receive(Octets& bytes);

    /// The filtered bytes that wait for the socket, topped up from the queue.
    const Octets& GetOBuffer();
    /// That many of them are written.
    void SendFinish(size_t count);

    /// Closes without writing or reading any more. The reason of an earlier Close is kept.
    void Abandon(std::string reason);
    /// It is closing, and has nothing left to write.
    bool IsFinished() const;

    /// `peer` is the numeric address, or empty when the system does not tell it.
    virtual void OnOpen(const std::string& peer, const Connector& connector) = 0;
    virtual void OnClose() {}
    /// The connection could not be made; there is no OnOpen or OnClose.
    virtual void OnAbort(const Connector& connector) = 0;

protected:
    /// `input` holds the filtered bytes not taken yet; the receiver erases what it takes.
    virtual void OnRecv(Octets& input) = 0;

    // These four run under the mutex.

    /// Offers the queued messages to Output.
    virtual void OnSend() = 0;
    virtual bool NoMoreData() const = 0;
    /// False when the message has to wait for room. One that is larger than the buffer goes alone.
    bool Output(const Octets& message);
    /// Asks for a write.
    void SendReady();

    mutable aio::Mutex mMutex;

private:
    PollIO* mIO = nullptr;
    std::unique_ptr<Security> mInputFilter;
    std::unique_ptr<Security> mOutputFilter;
    Octets mInput;    ///< Filtered; the network thread's alone.
    Octets mStaging;  ///< Not filtered yet.
    Octets mOutput;
    std::string mCloseReason;
    bool mIsClosing = false;
    bool mIsAbandoned = false;
    bool mWasInputFiltered = false;
};

}  // namespace Wire
