#include "player/vm/FileDownloadStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/vm/LoopbackFixtureServer.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// The file reference's side of a download: its reports as words, "progress" with its figures.
class RecordingListener final : public DownloadListener {
public:
    void onDownloadOpen() override { reports.push_back("open"); }
    void onDownloadProgress(uint64_t written, uint64_t total) override {
        reports.push_back("progress " + std::to_string(written) + "/" + std::to_string(total));
    }
    void onDownloadComplete() override { end("complete"); }
    void onDownloadIOError() override { end("ioError"); }
    void onDownloadSecurityError() override { end("securityError"); }

    std::vector<std::string> reports;
    bool ended = false;

private:
    void end(const char* report) {
        reports.push_back(report);
        ended = true;
    }
};

// A target that refuses its second write, as a full disk would; what happened to it outlives it.
struct TargetRecord {
    int writes = 0;
    bool committed = false;
    bool discarded = false;
};
class FailingTarget final : public DownloadTarget {
public:
    explicit FailingTarget(TargetRecord& record) : record_(record) {}
    [[nodiscard]] bool write(std::span<const uint8_t> /*bytes*/) override { return ++record_.writes < 2; }
    [[nodiscard]] bool commit() override {
        record_.committed = true;
        return true;
    }
    void discard() override { record_.discarded = true; }

private:
    TargetRecord& record_;
};

class FileDownloadStreamTest : public PlayerFixture {
protected:
    FileDownloadStreamTest() : table_(host_) {}

    void SetUp() override {
        PlayerFixture::SetUp();
        server_ = std::make_unique<FixtureServer>("file_download");
        server_->write("text.txt", "hello, world\nsecond line\n");
        server_->write("empty.txt", "");
        server_->write("eleven.txt", "01234567890");
        server_->write("twelve.txt", "012345678901");
        server_->write("large.bin", std::string(URLStreamProvider::kBlockSize * 3, 'x'));
        url_ = server_->start();
        ASSERT_FALSE(url_.empty());
        chosen_ = server_->folder() / "chosen";
        std::filesystem::create_directories(chosen_);
    }

    SecurityContext& context(const std::string& movieUrl, int32_t networkUse) {
        return *table_.contextForURL(UrlResolution(movieUrl), 10, true, networkUse);
    }

    // Downloads path of the server into the chosen folder as "saved.txt" for requester, with target
    // when given; answers the listener's reports.
    std::vector<std::string> download(const SecurityContext& requester, const std::string& path,
                                      std::unique_ptr<DownloadTarget> target = nullptr) {
        TestPlayer& player = makePlayer();
        if (target == nullptr) target = FileDownloadTarget::create(chosen_, "saved.txt");
        RecordingListener listener;
        FileDownloadStream stream(player, requester, std::move(target), listener);
        stream.start(LocalUrlTarget{url_ + path, std::nullopt, false});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!listener.ended && std::chrono::steady_clock::now() < end) {
            player.processMessages(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return listener.reports;
    }

    // The chosen folder's files, and the saved file's text.
    std::vector<std::string> chosenFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(chosen_)) names.push_back(entry.path().filename());
        return names;
    }
    std::string savedText() const {
        std::ifstream file(chosen_ / "saved.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    SecurityTestHost host_;
    SecurityContextTable table_;
    std::unique_ptr<FixtureServer> server_;
    std::string url_;
    std::filesystem::path chosen_;
};

using Reports = std::vector<std::string>;

// Content of the server's own host downloads: whole files land in the chosen file; progress only from
// 12 bytes written; an answer of no bytes, a missing file (its 404 body is not the file) and a refused
// redirect leave nothing; a redirect to the same host is followed.
TEST_F(FileDownloadStreamTest, ADownloadLandsWholeOrNotAtAll) {
    struct Case {
        const char* path;
        Reports reports;
        const char* saved;  // none: the folder stays empty
    };
    const Case cases[] = {
        {"/text.txt", {"open", "progress 25/25", "complete"}, "hello, world\nsecond line\n"},
        {"/eleven.txt", {"open", "complete"}, "01234567890"},
        {"/twelve.txt", {"open", "progress 12/12", "complete"}, "012345678901"},
        {"/empty.txt", {"open", "ioError"}, nullptr},
        {"/missing.txt", {"open", "ioError"}, nullptr},
        {"/redirect/text.txt", {"open", "progress 25/25", "complete"}, "hello, world\nsecond line\n"},
        // Another host (a name of the same address) needs a policy file the server does not have.
        {"/elsewhere/text.txt", {"securityError"}, nullptr},
    };
    const SecurityContext& site = context(url_ + "/movie.lmv", 1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(download(site, test.path), test.reports);
        if (test.saved != nullptr) {
            EXPECT_EQ(chosenFiles(), std::vector<std::string>{"saved.txt"});
            EXPECT_EQ(savedText(), test.saved);
        } else {
            EXPECT_TRUE(chosenFiles().empty());
        }
        std::filesystem::remove(chosen_ / "saved.txt");
    }
}

// Content of another host, which no policy file lets read the server, is refused before any request
// goes out.
TEST_F(FileDownloadStreamTest, TheRequesterSandboxDecidesFirst) {
    EXPECT_EQ(download(context("http://site.lan/movie.lmv", 1), "/text.txt"), Reports{"securityError"});
    EXPECT_TRUE(chosenFiles().empty());
}

// A write that fails ends the download: a file with a hole is never committed.
TEST_F(FileDownloadStreamTest, AFailedWriteEndsTheDownload) {
    TargetRecord target;
    const Reports reports =
        download(context(url_ + "/movie.lmv", 1), "/large.bin", std::make_unique<FailingTarget>(target));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "ioError");
    EXPECT_EQ(target.writes, 2);
    EXPECT_FALSE(target.committed);
    EXPECT_TRUE(target.discarded);
}

// The chosen name is a file of the chosen folder, never a path that leads elsewhere.
TEST(FileDownloadTargetTest, OnlyPlainNamesInAFolderAreTargets) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (const char* name : {"", ".", "..", "a/b", "../up.txt", "..\\up.txt", "/etc/passwd"}) {
        EXPECT_EQ(FileDownloadTarget::create(folder, name), nullptr) << name;
    }
    EXPECT_EQ(FileDownloadTarget::create(folder, std::string_view("a\0b", 3)), nullptr);
    EXPECT_EQ(FileDownloadTarget::create(folder / "no such folder", "x.txt"), nullptr);
    ASSERT_NE(FileDownloadTarget::create(folder, "x.txt"), nullptr);
    EXPECT_EQ(FileDownloadTarget::create(folder, "x.txt")->path(), folder / "x.txt");
}

}  // namespace
}  // namespace lumio::testing
