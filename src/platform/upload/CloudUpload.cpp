#include "platform/upload/CloudUpload.h"

#include <cJSON.h>

#include <mutex>

#include "platform/http/Transfer.h"

namespace Platform {
namespace {

constexpr size_t kLongestReply = 1 << 20;

struct UrlSetting {
    std::mutex mutex;
    std::string url;
};

/// Never destroyed: an upload may still be starting when the process ends.
UrlSetting& Setting() {
    static auto* const setting = new UrlSetting;
    return *setting;
}

std::string GetUploadUrl() {
    const std::lock_guard lock(Setting().mutex);
    return Setting().url;
}

curl_mimepart* AddField(curl_mime* form, const char* name) {
    curl_mimepart* field = curl_mime_addpart(form);
    curl_mime_name(field, name);
    return field;
}

bool FillForm(curl_mime* form, const std::string& token, const std::string& key, const std::string& localFile) {
    return curl_mime_data(AddField(form, "token"), token.data(), token.size()) == CURLE_OK &&
           curl_mime_data(AddField(form, "key"), key.data(), key.size()) == CURLE_OK &&
           curl_mime_filedata(AddField(form, "file"), localFile.c_str()) == CURLE_OK;
}

UploadStatus ReadReply(int status, const std::string& body) {
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> reply(cJSON_ParseWithLength(body.data(), body.size()),
                                                                cJSON_Delete);
    const char* error = cJSON_IsObject(reply.get())
                            ? cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(reply.get(), "error"))
                            : "the reply is no JSON object";
    if (!error) return {status, ""};

    // A hotel's login page answers 200 too.
    return {status == UploadStatus::kStored ? UploadStatus::kFailed : status, error};
}

}  // namespace

void SetUploadUrl(const std::string& url) {
    const std::lock_guard lock(Setting().mutex);
    Setting().url = url;
}

UploadStatus UploadFile(const std::string& token, const std::string& key, const std::string& localFile) {
    const std::string url = GetUploadUrl();
    if (url.empty()) return {.message = "no upload URL is set"};

    Transfer transfer(url);
    const std::unique_ptr<curl_mime, decltype(&curl_mime_free)> form(curl_mime_init(transfer.Handle()), curl_mime_free);
    if (!FillForm(form.get(), token, key, localFile)) return {.message = "the file cannot be read"};
    curl_easy_setopt(transfer.Handle(), CURLOPT_MIMEPOST, form.get());

    std::string body;
    if (!transfer.Perform(Transfer::AppendTo(body, kLongestReply))) return {.message = "no complete reply has come"};
    return ReadReply(transfer.Status(), body);
}

}  // namespace Platform
