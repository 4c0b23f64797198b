#pragma once

#include <string>
#include <vector>

/// Downloads and uploads for the scripts. Each request runs on a thread of its own, cannot be cancelled, and ends with
/// exactly one result, which the scripts poll for. An HTTP answer succeeds only with a status of 2xx; redirects are
/// not followed. Paths are native ones.
class HttpUtil {
public:
    HttpUtil() = delete;

    enum RequestType { E_GetToString, E_GetToFile, E_QiniuUpload };

    struct GetResult {
        std::string url;     ///< For an upload, the storage key.
        std::string result;  ///< The bytes of a successful download into memory.
        int type = E_GetToString;
        bool isSuccess = false;
    };

    /// A longer download into memory fails: one whose length is announced before its body comes, one without a length
    /// as soon as it passes the limit. What it holds never grows beyond the limit.
    static constexpr size_t kLongestText = 256 << 20;

    /// The limit for the downloads started after it, kLongestText unless set.
    static void SetLongestText(size_t bytes);

    /// The one-time start; the first request sees to it.
    static void Init();

    /// For when the application ends: every download into a file that is still running fails, and what it has
    /// written goes at once.
    static void EndDownloads();

    static void Get(const std::string& url);

    /// What is at `path` stays as it is until the whole download can take its place. It is written beside it as
    /// "<path>.partN"; such files that an earlier process has left, when it was killed, go first.
    static void Get(const std::string& url, const std::string& path);

    /// Uploads fail until this has been set.
    static void SetUploadUrl(const std::string& url);
    static void QiniuUpload(const std::string& key, const std::string& localFile, const std::string& uploadToken);

    static bool HasNewResult();

    /// Takes the results away, in the order in which their transfers have ended.
    static std::vector<GetResult> GetResultList();
};
