/*
 * Exchanges length-prefixed texts over TCP, with one I/O thread for each connection. The client
 * forwards its calls to the present PDConn, which posts outgoing frames to that thread and hands
 * received bodies back through a locked queue. On the I/O thread, reading alternates between
 * header and body, while writing sends the oldest frame until none is left. A read is pending as
 * long as the connection lives, so closing the socket is what lets the thread end.
 */
#include "net/debug/ProtoDebugCli.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "net/debug/DebugFrames.h"

namespace Fennibar {

namespace {

using asio::ip::tcp;
using Error = ProtoDebugCli::Error;

}  // namespace

/// One connection. Its private operations run on its I/O thread, which ends when the socket has closed.
class PDConn {
public:
    ~PDConn() {
        if (!mThread.joinable()) return;
        // The close is posted so that the socket is touched on its own thread. It aborts the
        // pending operations, run() returns for want of work, and the join ends before the members
        // they use are destroyed.
        asio::post(mService, [this] { CloseSocket(); });
        mThread.join();
    }

    bool Connect(const std::string& host, const std::string& port) {
        asio::error_code error;
        // This lookup blocks the caller; the connect itself does not.
        const auto endpoints = tcp::resolver(mService).resolve(host, port, tcp::resolver::address_configured, error);
        if (error) {
            mLastError = Error::kConnectFailed;
            return false;
        }
        // The connect must begin before the thread starts, because run() returns at once when it
        // has no work.
        asio::async_connect(mSocket, endpoints, Then(Error::kConnectFailed, &PDConn::OnConnected));
        mThread = std::thread([this] { mService.run(); });
        return true;
    }

    bool SendMessage(const std::string& text) {
        if (!mThread.joinable()) return false;
        // After a close the text is dropped, yet the answer is still true.
        if (!mIsClosed)
            asio::post(mService, [this, frame = DebugFrames::Make(text)]() mutable { Write(std::move(frame)); });
        return true;
    }

    std::string GetMessage() {
        const std::lock_guard lock(mReceivedMutex);
        if (mReceived.empty()) return {};
        std::string message = std::move(mReceived.front());
        mReceived.pop_front();
        return message;
    }

    Error GetLastError() const { return mLastError; }

private:
    /// Completes an operation: goes on with `next`, or closes with `failure`. The first failure stays the last error.
    struct Completion {
        PDConn* connection;
        Error failure;
        void (PDConn::*next)();

        void operator()(const asio::error_code& error, const auto& /*result*/) const {
            // Operations aborted by CloseSocket complete with an error too; returning here keeps
            // them from replacing the one that caused the close.
            if (connection->mIsClosed) return;
            if (error) return connection->Fail(failure);
            connection->mLastError = Error::kNoError;
            (connection->*next)();
        }
    };

    Completion Then(Error failure, void (PDConn::*next)()) { return {this, failure, next}; }

    void OnConnected() {
        mIsConnected = true;
        ReadHeader();
        // Frames queued while the connect was under way have waited for this call.
        WriteOldest();
    }

    void ReadHeader() { Read(DebugFrames::kHeaderSize, &PDConn::ReadBody); }

    void ReadBody() {
        const auto size = DebugFrames::ParseHeader(mReadBuffer);
        if (!size) return Fail(Error::kReadFailed);
        Read(*size, &PDConn::OnBodyRead);
    }

    void OnBodyRead() {
        {
            const std::lock_guard lock(mReceivedMutex);
            // The moved-from buffer needs no care, since Read assigns it anew.
            mReceived.push_back(std::move(mReadBuffer));
        }
        ReadHeader();
    }

    void Read(size_t size, void (PDConn::*next)()) {
        mReadBuffer.assign(size, '\0');
        // The read completes when the whole buffer is filled, so `next` sees a complete header or
        // body.
        asio::async_read(mSocket, asio::buffer(mReadBuffer), Then(Error::kReadFailed, next));
    }

    void Write(std::string frame) {
        mToWrite.push_back(std::move(frame));
        // A size of 1 means that the new frame is alone and no write is under way. With more,
        // OnWritten gets to it; a second write at the same time could mix the bytes of two frames.
        if (mIsConnected && mToWrite.size() == 1) WriteOldest();
    }

    void WriteOldest() {
        if (mToWrite.empty()) return;
        // The frame stays in the queue until OnWritten, because asio reads from its memory. Adding
        // to the back of a deque does not move it.
        asio::async_write(mSocket, asio::buffer(mToWrite.front()), Then(Error::kWriteFailed, &PDConn::OnWritten));
    }

    void OnWritten() {
        mToWrite.pop_front();
        WriteOldest();
    }

    void Fail(Error error) {
        mLastError = error;
        CloseSocket();
    }

    void CloseSocket() {
        mIsClosed = true;
        asio::error_code ignored;
        mSocket.close(ignored);
    }

    // Declared before the socket, which is built on it and must be destroyed first.
    asio::io_context mService;
    tcp::socket mSocket{mService};
    std::string mReadBuffer;
    std::deque<std::string> mToWrite;
    bool mIsConnected = false;
    std::atomic<bool> mIsClosed{false};
    std::atomic<Error> mLastError{Error::kNeverConnected};
    std::mutex mReceivedMutex;
    std::deque<std::string> mReceived;
    std::thread mThread;
};

ProtoDebugCli& ProtoDebugCli::GetInstance() {
    static auto* const client = new ProtoDebugCli;
    return *client;
}

// Defined here, where PDConn is complete, as the unique_ptr needs for deleting it.
ProtoDebugCli::ProtoDebugCli() = default;
ProtoDebugCli::~ProtoDebugCli() = default;

bool ProtoDebugCli::Connect(const std::string& host, const std::string& port) {
    // Replacing the old connection joins its thread first. The new one is kept even if Connect
    // fails, so that GetLastError can tell.
    mConnection = std::make_unique<PDConn>();
    return mConnection->Connect(host, port);
}

bool ProtoDebugCli::SendMessage(const std::string& text) {
    return mConnection && mConnection->SendMessage(text);
}

std::string ProtoDebugCli::GetMessage() {
    return mConnection ? mConnection->GetMessage() : "";
}

ProtoDebugCli::Error ProtoDebugCli::GetLastError() const {
    return mConnection ? mConnection->GetLastError() : kNeverConnected;
}

}  // namespace Fennibar
