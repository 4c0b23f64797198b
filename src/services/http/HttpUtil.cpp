#include "services/http/HttpUtil.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/http/Transfer.h"
#include "platform/upload/CloudUpload.h"

using Platform::Transfer;

namespace {

struct ResultList {
    std::mutex mutex;
    std::vector<HttpUtil::GetResult> results;
};

/// Never destroyed: transfers may still be running when the process ends.
ResultList& Results() {
    static auto* const list = new ResultList;
    return *list;
}

void Publish(HttpUtil::GetResult result) {
    const std::lock_guard lock(Results().mutex);
    Results().results.push_back(std::move(result));
}

/// Runs `transfer`, which may fill a text and answers whether it has succeeded, on a new thread.
void Start(HttpUtil::RequestType type, const std::string& name, std::function<bool(std::string& text)> transfer) {
    HttpUtil::Init();
    const HttpUtil::GetResult failure{name, "", type, false};
    const auto run = [failure, transfer = std::move(transfer)] {
        HttpUtil::GetResult result = failure;
        try {
            result.isSuccess = transfer(result.result);
        } catch (const std::bad_alloc&) {
            result.isSuccess = false;
        }
        Publish(result.isSuccess ? std::move(result) : failure);
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        Publish(failure);
    }
}

bool Download(const std::string& url, Transfer::Sink sink, std::optional<size_t> longest = std::nullopt) {
    constexpr int kSuccessClass = 2;
    Transfer transfer(url);
    curl_easy_setopt(transfer.Handle(), CURLOPT_FAILONERROR, 1L);
    // Refuses an announced length beyond the limit before the body comes; the sink stops one that is not announced.
    if (longest) curl_easy_setopt(transfer.Handle(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(*longest));
    return transfer.Perform(std::move(sink)) && (!transfer.IsHttp() || transfer.Status() / 100 == kSuccessClass);
}

std::atomic<size_t> sLongestText{HttpUtil::kLongestText};

/// A file that is written beside its target, and either takes the target's place whole or vanishes.
class PartialFile {
public:
    explicit PartialFile(const std::string& target)
        : mTarget(target), mPath(target + ".part" + std::to_string(++sCount)), mFile(std::fopen(mPath.c_str(), "wb")) {}
    ~PartialFile() {
        if (mFile) std::fclose(mFile);
        std::remove(mPath.c_str());
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    bool IsOpen() const { return mFile != nullptr; }
    bool Write(std::string_view bytes) { return std::fwrite(bytes.data(), 1, bytes.size(), mFile) == bytes.size(); }

    bool Commit() {
        return std::fflush(mFile) == 0 && fsync(fileno(mFile)) == 0 &&
               std::fclose(std::exchange(mFile, nullptr)) == 0 && std::rename(mPath.c_str(), mTarget.c_str()) == 0;
    }

private:
    /// Keeps two downloads of one target apart.
    static inline std::atomic<unsigned> sCount;

    std::string mTarget;
    std::string mPath;
    std::FILE* mFile;
};

}  // namespace

void HttpUtil::Init() {
    Transfer::StartLibrary();
}

void HttpUtil::SetLongestText(size_t bytes) {
    sLongestText = bytes;
}

void HttpUtil::Get(const std::string& url) {
    Start(E_GetToString, url, [url, longest = sLongestText.load()](std::string& text) {
        return Download(url, Transfer::AppendTo(text, longest), longest);
    });
}

void HttpUtil::Get(const std::string& url, const std::string& path) {
    Start(E_GetToFile, url, [url, path](std::string&) {
        PartialFile file(path);
        return file.IsOpen() && Download(url, [&](std::string_view bytes) { return file.Write(bytes); }) &&
               file.Commit();
    });
}

void HttpUtil::SetUploadUrl(const std::string& url) {
    Platform::SetUploadUrl(url);
}

void HttpUtil::QiniuUpload(const std::string& key, const std::string& localFile, const std::string& uploadToken) {
    Start(E_QiniuUpload, key, [=](std::string&) {
        return Platform::UploadFile(uploadToken, key, localFile).code == Platform::UploadStatus::kStored;
    });
}

bool HttpUtil::HasNewResult() {
    const std::lock_guard lock(Results().mutex);
    return !Results().results.empty();
}

std::vector<HttpUtil::GetResult> HttpUtil::GetResultList() {
    const std::lock_guard lock(Results().mutex);
    return std::exchange(Results().results, {});
}
