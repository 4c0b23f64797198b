#include "services/http/HttpUtil.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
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

class PartialFile;

/// The partial files that this process is writing.
struct LiveFiles {
    std::mutex mutex;
    std::set<PartialFile*> files;
};

/// Never destroyed, as the results.
LiveFiles& Live() {
    static auto* const live = new LiveFiles;
    return *live;
}

/// A file that is written beside its target, named "<target>.partN", and either takes the target's place whole or
/// vanishes. The numbers start again in each process, so each one first removes what earlier processes have left for
/// the same target.
class PartialFile {
public:
    explicit PartialFile(const std::string& target)
        : PartialFile(target, std::string(kInfix) + std::to_string(++sCount)) {}
    ~PartialFile() {
        if (mFile) std::fclose(mFile);
        const std::lock_guard lock(Live().mutex);
        Live().files.erase(this);
        std::remove(mPath.c_str());
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    bool IsOpen() const { return mFile != nullptr; }
    bool Write(std::string_view bytes) {
        return !mAbandoned && std::fwrite(bytes.data(), 1, bytes.size(), mFile) == bytes.size();
    }

    /// Fails once the file has been abandoned, as it is no longer there.
    bool Commit() {
        return std::fflush(mFile) == 0 && fsync(fileno(mFile)) == 0 &&
               std::fclose(std::exchange(mFile, nullptr)) == 0 && std::rename(mPath.c_str(), mTarget.c_str()) == 0;
    }

    /// Under the lock of the live files: the download fails, and its file goes now.
    void Abandon() {
        mAbandoned = true;
        std::remove(mPath.c_str());
    }

private:
    static constexpr std::string_view kInfix = ".part";

    PartialFile(const std::string& target, const std::string& suffix)
        : mTarget(target), mName(std::filesystem::path(target).filename().string() + suffix), mPath(target + suffix) {
        {
            const std::lock_guard lock(Live().mutex);
            Live().files.insert(this);
            RemoveLeftovers();
        }
        mFile = std::fopen(mPath.c_str(), "wb");
    }

    /// Under the lock: the files "<target>.partN" beside the target that no download of this process is writing.
    void RemoveLeftovers() const {
        namespace fs = std::filesystem;
        const fs::path target(mTarget);
        const std::string prefix = target.filename().string() + std::string(kInfix);
        const auto isLeftover = [&](const fs::directory_entry& entry) {
            const std::string name = entry.path().filename().string();
            std::error_code error;
            return name.size() > prefix.size() && name.starts_with(prefix) &&
                   name.find_first_not_of("0123456789", prefix.size()) == std::string::npos &&
                   entry.is_regular_file(error) &&
                   std::none_of(Live().files.begin(), Live().files.end(),
                                [&](const PartialFile* file) { return file->mName == name; });
        };
        std::error_code error;
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            std::error_code ignored;
            if (isLeftover(*entry)) fs::remove(entry->path(), ignored);
        }
    }

    /// Keeps two downloads of one target apart.
    static inline std::atomic<unsigned> sCount;

    std::string mTarget;
    std::string mName;  ///< Without the folder.
    std::string mPath;
    std::FILE* mFile = nullptr;
    std::atomic<bool> mAbandoned = false;
};

}  // namespace

void HttpUtil::Init() {
    Transfer::StartLibrary();
}

void HttpUtil::SetLongestText(size_t bytes) {
    sLongestText = bytes;
}

void HttpUtil::EndDownloads() {
    const std::lock_guard lock(Live().mutex);
    for (PartialFile* file : Live().files) file->Abandon();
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
