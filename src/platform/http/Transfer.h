#pragma once

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

/// One blocking request, on any thread. It checks the server's certificate, follows no redirect, and gives up after
/// 30 seconds without a connection or 10 without data.
class Transfer {
public:
    /// Takes the next piece of the answer's body; false ends the transfer as failed.
    using Sink = std::function<bool(std::string_view bytes)>;

    /// Starts libcurl's global state, once. Call it before making the threads that transfer.
    static void StartLibrary();

    /// A sink that fails when `text` would grow beyond `limit` bytes; its capacity never does.
    static Sink AppendTo(std::string& text, size_t limit);

    /// Throws std::bad_alloc when libcurl cannot make a handle.
    explicit Transfer(const std::string& url);

    /// For further options.
    CURL* Handle() const { return mHandle.get(); }

    /// Whether the whole answer has arrived, whatever its status.
    bool Perform(Sink sink);

    /// The status of the answer; 0 without one.
    int Status() const;

    bool IsHttp() const;

private:
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> mHandle;
};

}  // namespace Platform
