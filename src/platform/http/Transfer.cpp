#include "platform/http/Transfer.h"

#include <strings.h>

#include <algorithm>

namespace Platform {
namespace {

constexpr long kConnectSeconds = 30;
constexpr long kSlowestBytesPerSecond = 1;
constexpr long kSlowSeconds = 10;

/// No exception may unwind through libcurl.
size_t PassToSink(char* bytes, size_t, size_t count, void* sink) noexcept {
    try {
        return (*static_cast<Transfer::Sink*>(sink))({bytes, count}) ? count : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

void Transfer::StartLibrary() {
    [[maybe_unused]] static const CURLcode once = curl_global_init(CURL_GLOBAL_ALL);
}

Transfer::Sink Transfer::AppendTo(std::string& text, size_t limit) {
    return [&text, limit](std::string_view bytes) {
        const size_t size = text.size() + bytes.size();
        if (size > limit) return false;
        if (size > text.capacity()) {
            // The string's own growth could double it past the limit; a new one reserved on its own is as large as
            // asked.
            std::string grown;
            grown.reserve(std::min(limit, std::max(size, 2 * text.capacity())));
            grown += text;
            text = std::move(grown);
        }
        text += bytes;
        return true;
    };
}

Transfer::Transfer(const std::string& url) : mHandle(curl_easy_init(), curl_easy_cleanup) {
    if (!mHandle) throw std::bad_alloc();
    curl_easy_setopt(Handle(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(Handle(), CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(Handle(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(Handle(), CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(Handle(), CURLOPT_LOW_SPEED_LIMIT, kSlowestBytesPerSecond);
    curl_easy_setopt(Handle(), CURLOPT_LOW_SPEED_TIME, kSlowSeconds);
    curl_easy_setopt(Handle(), CURLOPT_SSL_VERIFYPEER, 1L);
}

bool Transfer::Perform(Sink sink) {
    curl_easy_setopt(Handle(), CURLOPT_WRITEFUNCTION, PassToSink);
    curl_easy_setopt(Handle(), CURLOPT_WRITEDATA, &sink);
    return curl_easy_perform(Handle()) == CURLE_OK;
}

int Transfer::Status() const {
    long status = 0;
    curl_easy_getinfo(Handle(), CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
}

bool Transfer::IsHttp() const {
    const char* scheme = nullptr;
    curl_easy_getinfo(Handle(), CURLINFO_SCHEME, &scheme);
    return scheme && (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0);
}

}  // namespace Platform
