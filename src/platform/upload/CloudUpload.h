#pragma once

#include <string>

// The cloud storage service. A file goes to it as a form with the fields "token", "key" and "file"; it answers with a
// JSON object, which holds "error" when it refuses.

namespace Platform {

struct UploadStatus {
    static constexpr int kStored = 200;
    static constexpr int kFailed = -1;  ///< Nothing was sent, or the reply is cut, unreadable or at odds with itself.

    int code = kFailed;  ///< Otherwise the reply's HTTP status.
    std::string message;
};

/// Where uploads go; they fail while it is empty, as it is at first. Any thread.
void SetUploadUrl(const std::string& url);

/// Blocks until the service has answered. Any thread, after Transfer::StartLibrary().
UploadStatus UploadFile(const std::string& token, const std::string& key, const std::string& localFile);

}  // namespace Platform
