/*
 * Runs downloads and uploads of `HttpUtil` against a test web server and checks both the results
 * and the files they leave. Requests run in the background, and `Await` polls the shared result
 * list until enough have arrived. Results come in the order in which the transfers end, so tests
 * with several requests tell them apart by URL or type unless that order is the point. A download
 * into a file writes to a separate part file first, which is why so many tests count or list the
 * folder's entries: a failure must leave the old file and nothing else.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/http/Transfer.h"
#include "platform/upload/CloudUpload.h"
#include "services/http/HttpUtil.h"
#include "support/platform/Eventually.h"
#include "support/platform/RunCommand.h"
#include "support/services/WebServer.h"

using namespace std::string_literals;

namespace {

class HttpThreads : public testing::Test {
protected:
    // The settings and the result list are static and outlive the test, so they are put back, and
    // a result that nobody collected is reported here instead of confusing the next test.
    ~HttpThreads() override {
        HttpUtil::SetUploadUrl("");
        HttpUtil::SetLongestText(HttpUtil::kLongestText);
        EXPECT_FALSE(HttpUtil::HasNewResult());
    }

    static std::vector<HttpUtil::GetResult> Await(size_t count) {
        std::vector<HttpUtil::GetResult> results;
        Eventually([&] {
            for (auto& result : HttpUtil::GetResultList()) results.push_back(std::move(result));
            return results.size() >= count;
        });
        EXPECT_EQ(results.size(), count);
        // After a time-out this fills up with default results, so callers can index what they
        // asked for.
        results.resize(count);
        return results;
    }

    auto FileCount() const { return std::distance(std::filesystem::directory_iterator(mFolder.Path()), {}); }

    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mFolder.Path()))
            names.insert(std::filesystem::relative(entry.path(), mFolder.Path()).string());
        return names;
    }

    /// Waits until the server holds so many answers back.
    void AwaitHeld(int count) const {
        ASSERT_TRUE(Eventually([&] { return mServer.Received("held") == std::to_string(count); }));
    }

    /// Fetches into memory and over a good file at once. No `body` means that both must fail.
    void ExpectDownload(const std::string& url, const std::optional<std::string>& body) {
        SCOPED_TRACE(url);
        HttpUtil::Get(url);
        HttpUtil::Get(url, mFolder.Write("file", "the old one"));

        // The two requests may end in either order, so the types are collected in a set: 0 is the
        // fetch into memory, 1 the one into a file.
        std::set<int> types;
        for (const auto& result : Await(2)) {
            types.insert(result.type);
            EXPECT_EQ(result.url, url);
            EXPECT_EQ(result.isSuccess, body.has_value());
            // Compared inside `EXPECT_TRUE` so that a failure does not print a body of a million
            // bytes.
            EXPECT_TRUE(result.result == (result.type == HttpUtil::E_GetToString ? body.value_or("") : ""));
        }
        EXPECT_THAT(types, testing::ElementsAre(0, 1));
        EXPECT_TRUE(mFolder.Read("file") == body.value_or("the old one"));
        EXPECT_EQ(FileCount(), 1);
    }

    WebServer mServer;
    TempDir mFolder;
};

TEST_F(HttpThreads, OnlyAWhole2xxAnswerSucceedsOrTouchesTheFile) {
    std::string large;
    while (large.size() < 1'000'000) large += "0123456789";

    ExpectDownload(mServer.Url("/ok"), "a\0b"s);
    ExpectDownload(mServer.Url("/large"), large);
    ExpectDownload(mServer.Url("/empty"), "");
    for (const char* page : {"/missing", "/redirect", "/cut"}) ExpectDownload(mServer.Url(page), std::nullopt);
    ExpectDownload("not a URL", std::nullopt);
}

TEST(HttpText, GrowsToItsLimitAndNoFurther) {
    constexpr size_t kLimit = 100'000;
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{16'384}, kLimit - 1, kLimit}) {
        SCOPED_TRACE(piece);
        std::string text, expected;
        const Platform::Transfer::Sink sink = Platform::Transfer::AppendTo(text, kLimit);
        // The loop ends at the first piece that the sink refuses, which is therefore missing from
        // `expected` and must not have changed `text`. Each accepted piece uses the next letter,
        // so a misplaced one would show.
        for (char next = 'a'; sink(std::string(piece, next)); next = next == 'z' ? 'a' : next + 1) {
            expected.append(piece, next);
            // Checked after each piece, because a string that simply doubles its storage would
            // overshoot the limit long before its size does.
            ASSERT_LE(text.capacity(), kLimit);
        }
        // Whole pieces only: with 7 bytes each, 14285 fit and the text ends at 99995.
        EXPECT_EQ(text.size(), kLimit / piece * piece);
        EXPECT_TRUE(text == expected);
    }
}

TEST_F(HttpThreads, ADownloadIntoMemoryEndsAtItsLimitAndNeverHoldsMore) {
    constexpr size_t kLimit = 100'000;
    HttpUtil::SetLongestText(kLimit);
    const std::string limit = std::to_string(kLimit), over = std::to_string(kLimit + 1);
    // Held answers never end by themselves: only the limit can end them before the test does.
    const std::map<std::string, bool> succeeds = {
        {mServer.Url("/body?bytes=" + limit + "&length=" + limit), true},
        {mServer.Url("/body?bytes=" + limit), true},
        {mServer.Url("/body?bytes=0&length=" + over + "&held"), false},
        {mServer.Url("/body?bytes=" + over + "&held"), false},
    };
    for (const auto& [url, _] : succeeds) HttpUtil::Get(url);
    for (const auto& result : Await(succeeds.size())) {
        SCOPED_TRACE(result.url);
        EXPECT_EQ(result.isSuccess, succeeds.at(result.url));
        EXPECT_EQ(result.result, result.isSuccess ? std::string(kLimit, 'x') : "");
        EXPECT_LE(result.result.capacity(), kLimit);
    }
}

TEST_F(HttpThreads, EndingTheApplicationFailsADownloadIntoAFileAndRemovesWhatItHasWritten) {
    const std::string path = mFolder.Write("file", "the old one");
    HttpUtil::Get(mServer.Url("/body?bytes=100000&held"), path);
    AwaitHeld(1);
    // The old file and the part file of the running download.
    EXPECT_EQ(FileCount(), 2);

    HttpUtil::EndDownloads();
    // Checked without waiting, so `EndDownloads` must have removed the part file by the time it
    // returns. The failed result can still be collected afterwards.
    EXPECT_EQ(FileCount(), 1);
    EXPECT_FALSE(Await(1)[0].isSuccess);
    EXPECT_EQ(mFolder.Read("file"), "the old one");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(HttpThreads, ADownloadIntoAFileRemovesWhatEarlierProcessesLeftForItsTarget) {
    const std::string path = mFolder.Path("file");
    HttpUtil::Get(mServer.Url("/body?bytes=5&held"), path);
    AwaitHeld(1);
    // The target does not exist yet, so the single entry is the part file of the held download.
    const std::set<std::string> running = Files();
    ASSERT_EQ(running.size(), 1);

    // Near misses of the pattern `file.part` plus digits: no number, a sign, a trailing letter, a
    // second suffix, another prefix or target, another folder. The target `file` is in the list as
    // well, since the next download replaces its content but not its name.
    std::set<std::string> kept = {"file",        "file.part",        "file.partial", "file.part-1",
                                  "file.part3x", "file.part1.part2", "xfile.part1",  "other.part1",
                                  "sub",         "sub/file.part7"};
    for (const auto& name : kept) {
        if (name != "sub") mFolder.Write(name, "another's");
    }
    // The last number is 2^64, one more than 64 bits can hold, so leftovers have to be recognised
    // by their digits and not by a converted value.
    for (const char* name : {"file.part0", "file.part99999", "file.part18446744073709551616"}) {
        ASSERT_FALSE(running.contains(name));
        mFolder.Write(name, "left by a process that was killed");
    }
    HttpUtil::Get(mServer.Url("/ok"), path);
    EXPECT_TRUE(Await(1)[0].isSuccess);
    EXPECT_TRUE(mFolder.Read("file") == "a\0b"s);
    std::set<std::string> expected = kept;
    // The part file of the held download matches the pattern too, but belongs to a transfer that
    // is still running and must be spared.
    expected.insert(running.begin(), running.end());
    EXPECT_EQ(Files(), expected);

    // The download that was running all along ends well.
    HttpUtil::Get(mServer.Url("/release"));
    for (const auto& result : Await(2)) EXPECT_TRUE(result.isSuccess) << result.url;
    EXPECT_THAT(mFolder.Read("file"), testing::MatchesRegex("x{5,}"));
    EXPECT_EQ(Files(), kept);
}

TEST_F(HttpThreads, ASelfSignedCertificateIsRefused) {
    const WebServer server("https");
    // Shows first that the server answers and presents such a certificate. Otherwise a server that
    // had not started would make the refusal below pass as well.
    ASSERT_THAT(
        RunCommand("openssl s_client -connect " + server.Url("").substr("https://"s.size()) + " </dev/null").output,
        testing::HasSubstr("self-signed certificate"));
    ExpectDownload(server.Url("/ok"), std::nullopt);
}

TEST_F(HttpThreads, AStalledTransferHoldsUpNoOtherAndEndsByItself) {
    HttpUtil::Get(mServer.Url("/stall"), mFolder.Path("file"));
    HttpUtil::Get(mServer.Url("/ok"));
    const auto results = Await(2);
    // The second request finishes first, so the stalled one did not block it.
    EXPECT_TRUE(results[0].isSuccess);
    EXPECT_EQ(results[1].url, mServer.Url("/stall"));
    EXPECT_FALSE(results[1].isSuccess);
    EXPECT_EQ(FileCount(), 0);
}

TEST_F(HttpThreads, AFileThatCannotBeWrittenFailsTheDownload) {
    HttpUtil::Get(mServer.Url("/ok"), mFolder.Path("no/such/folder"));
    EXPECT_FALSE(Await(1)[0].isSuccess);

    // Three bytes stay in the buffer, so only closing the file finds that the disk is full.
    const std::string path = mFolder.Write("file", "the old one");
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // One byte is less than the three of the answer. The limit applies to the whole process, so it
    // is lifted again before anything else is checked.
    const rlimit full{1, usual.rlim_max};
    // By default this signal kills the process; ignored, it lets the write fail with an error
    // instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    HttpUtil::Get(mServer.Url("/ok"), path);
    // Waits without collecting the result, so that the limit stays in force until the download has
    // ended.
    Eventually(HttpUtil::HasNewResult);
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(Await(1)[0].isSuccess);
    EXPECT_EQ(mFolder.Read("file"), "the old one");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(HttpThreads, AnUploadSucceedsOnlyWhenTheServiceHasStoredIt) {
    std::string bytes;
    // 7 and 256 have no common factor, so the bytes run through all 256 values, zero and line
    // breaks included.
    for (int i = 0; i < 100'000; ++i) bytes += static_cast<char>(i * 7);
    const std::string file = mFolder.Write("photo", bytes);

    const struct {
        const char* what;
        std::string url, file, token;
        bool succeeds;
    } cases[] = {
        {"no URL", "", file, "good", false},
        {"no file", mServer.Url("/upload"), mFolder.Path("missing"), "good", false},
        {"refused", mServer.Url("/upload"), file, "bad", false},
        {"200 from something else", mServer.Url("/portal"), file, "good", false},
        {"stored", mServer.Url("/upload"), file, "good", true},
    };
    for (const auto& c : cases) {
        HttpUtil::SetUploadUrl(c.url);
        HttpUtil::QiniuUpload(c.what, c.file, c.token);
        // Waiting for each upload keeps the cases apart. The key comes back as the result's `url`,
        // and an answer with status 200 is not enough, as the portal case shows.
        const HttpUtil::GetResult result = Await(1)[0];
        EXPECT_EQ(std::tie(result.url, result.type, result.isSuccess), std::tuple(c.what, 2, c.succeeds));
    }
    // The stored case runs last, so this is its key.
    EXPECT_EQ(mServer.Received("key"), "stored");
    EXPECT_TRUE(mServer.Received("file") == bytes);

    const Platform::UploadStatus refusal = Platform::UploadFile("bad", "key", file);
    EXPECT_EQ(refusal.code, 401);
    EXPECT_EQ(refusal.message, "bad token");
}

}  // namespace
