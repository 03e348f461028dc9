#include "api/net/FileDownloadStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "api/net/PolicyFileLoader.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/vm/LoopbackFixtureServer.h"
#include "tests/support/player/TestPlayer.h"
#include "tests/vm/core/ThrowTestCore.h"

namespace lumio::testing {
namespace {

// The file reference's side of a download: its reports as words, "progress" with its figures. A
// report after the last one fails the test.
class RecordingListener final : public DownloadListener {
public:
    void onDownloadOpen() override { add("open"); }
    void onDownloadProgress(uint64_t written, uint64_t total) override {
        add("progress " + std::to_string(written) + "/" + std::to_string(total));
    }
    void onDownloadComplete() override { end("complete"); }
    void onDownloadIOError() override { end("ioError"); }
    void onDownloadSecurityError(const std::string& originUrl, const std::string& url) override {
        refusal = originUrl + " cannot load " + url;
        end("securityError");
    }

    std::vector<std::string> reports;
    // The sandbox's refusal: "ORIGIN cannot load URL".
    std::string refusal;
    bool ended = false;

private:
    void add(const std::string& report) {
        if (ended) ADD_FAILURE() << "\"" << report << "\" after \"" << reports.back() << "\"";
        reports.push_back(report);
    }
    void end(const char* report) {
        add(report);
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

// The folder's files.
std::vector<std::string> filesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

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
    // when given; answers the listener's reports. The chosen folder's files at the end go to
    // filesAtEnd_, and whileAlive runs, while the stream still lives (its end discards the target).
    std::vector<std::string> download(const SecurityContext& requester, const std::string& path,
                                      std::unique_ptr<DownloadTarget> target = nullptr,
                                      const std::function<void()>& whileAlive = {}) {
        TestPlayer& player = makePlayer();
        // Policy files of other hosts come from the servers, over the player's own loader.
        auto core = std::make_unique<vexcore::testing::ThrowTestCore>(&gc());
        PolicyFileLoader policies(player, table_, *core);
        host_.manager = &policies.manager();
        if (target == nullptr) target = FileDownloadTarget::create(chosen_, "saved.txt");
        RecordingListener listener;
        FileDownloadStream stream(player, requester, std::move(target), listener);
        stream.start(LocalUrlTarget{url_ + path, std::nullopt, false});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!listener.ended && std::chrono::steady_clock::now() < end) {
            policies.manager().process();
            player.processMessages(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A late report would come now.
        player.processMessages(20);
        filesAtEnd_ = filesOf(chosen_);
        refusal_ = listener.refusal;
        if (whileAlive) whileAlive();
        host_.manager = nullptr;
        return listener.reports;
    }

    // The saved file's text.
    std::string savedText() const {
        std::ifstream file(chosen_ / "saved.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    SecurityTestHost host_;
    SecurityContextTable table_;
    std::unique_ptr<FixtureServer> server_;
    std::string url_;
    std::filesystem::path chosen_;
    std::vector<std::string> filesAtEnd_;
    std::string refusal_;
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
        {"/elsewhere/text.txt", {"open", "securityError"}, nullptr},
    };
    const SecurityContext& site = context(url_ + "/movie.lmv", 1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(download(site, test.path), test.reports);
        if (test.saved != nullptr) {
            EXPECT_EQ(filesAtEnd_, std::vector<std::string>{"saved.txt"});
            EXPECT_EQ(savedText(), test.saved);
        } else {
            EXPECT_TRUE(filesAtEnd_.empty());
        }
        std::filesystem::remove(chosen_ / "saved.txt");
    }
}

// Content of another host, which no policy file lets read the server, is refused before any request
// goes out; the refusal names the content and the URL asked for.
TEST_F(FileDownloadStreamTest, TheRequesterSandboxDecidesFirst) {
    EXPECT_EQ(download(context("http://site.lan/movie.lmv", 1), "/text.txt"), Reports{"securityError"});
    EXPECT_TRUE(filesAtEnd_.empty());
    EXPECT_EQ(refusal_, "http://site.lan/movie.lmv cannot load " + url_ + "/text.txt");
}

// A redirect to another host waits for that host's policy file: the bytes that arrive meanwhile are
// held unreported, then saved whole once it allows the requester.
TEST_F(FileDownloadStreamTest, ARedirectAllowedByItsPolicyFileSavesTheHeldBytes) {
    server_->write("crossdomain.xml",
                   "<cross-domain-policy><allow-access-from domain=\"127.0.0.1\"/></cross-domain-policy>");
    const SecurityContext& site = context(url_ + "/movie.lmv", 1);
    EXPECT_EQ(download(site, "/elsewhere/text.txt"), (Reports{"open", "progress 25/25", "complete"}));
    EXPECT_EQ(filesAtEnd_, std::vector<std::string>{"saved.txt"});
    EXPECT_EQ(savedText(), "hello, world\nsecond line\n");

    // More than any one block, so that bytes arrive both before and after the answer.
    const Reports reports = download(site, "/elsewhere/large.bin");
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.front(), "open");
    EXPECT_EQ(reports.back(), "complete");
    EXPECT_EQ(savedText(), std::string(URLStreamProvider::kBlockSize * 3, 'x'));
}

// A policy file that allows only another host refuses the redirect: none of the held bytes are
// reported or left in the folder, and the refusal names the content and the redirect's URL.
TEST_F(FileDownloadStreamTest, ARedirectRefusedByItsPolicyFileLeavesNothing) {
    server_->write("crossdomain.xml",
                   "<cross-domain-policy><allow-access-from domain=\"site.lan\"/></cross-domain-policy>");
    const SecurityContext& site = context(url_ + "/movie.lmv", 1);
    for (const char* path : {"/elsewhere/text.txt", "/elsewhere/large.bin"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(download(site, path), (Reports{"open", "securityError"}));
        EXPECT_TRUE(filesAtEnd_.empty());
        std::string elsewhere = url_;
        elsewhere.replace(elsewhere.find("127.0.0.1"), 9, "localhost");
        EXPECT_EQ(refusal_, url_ + "/movie.lmv cannot load " + elsewhere + (path + 10));
    }
}

// A write that fails ends the download: a file with a hole is never committed.
TEST_F(FileDownloadStreamTest, AFailedWriteEndsTheDownload) {
    TargetRecord target;
    TargetRecord atEnd;
    const Reports reports = download(context(url_ + "/movie.lmv", 1), "/large.bin",
                                     std::make_unique<FailingTarget>(target), [&] { atEnd = target; });
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "ioError");
    EXPECT_EQ(atEnd.writes, 2);
    EXPECT_FALSE(atEnd.committed);
    EXPECT_TRUE(atEnd.discarded);
}

// A file target that cannot take the whole file (the process may write files of one block only)
// leaves neither the file nor its partial result.
TEST_F(FileDownloadStreamTest, AFileTargetFailingPartwayLeavesNothing) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = URLStreamProvider::kBlockSize;
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Reports reports = download(context(url_ + "/movie.lmv", 1), "/large.bin");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signal);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "ioError");
    EXPECT_TRUE(filesAtEnd_.empty());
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
    // Names longer than the folder takes are refused, not failed at the first write.
    const auto longest = static_cast<std::size_t>(::pathconf(folder.c_str(), _PC_NAME_MAX));
    EXPECT_EQ(FileDownloadTarget::create(folder, std::string(longest + 1, 'n')), nullptr);
    EXPECT_EQ(FileDownloadTarget::create(folder, std::string(300, 'n')), nullptr);
}

// The mode of the file named.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A saved file gets the mode a new file gets under the umask, or keeps the mode of the file it
// replaces; any name the folder takes can be saved; the partial result is no descriptor of a program
// the process starts.
TEST(FileDownloadTargetTest, ASavedFileIsLikeAnyFileOfTheFolder) {
    struct Folder {
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() { std::filesystem::remove_all(path); }
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("file_download_target_" + std::to_string(::getpid()));
    } made;
    const std::filesystem::path& folder = made.path;
    const uint8_t bytes[] = {'a', 'b', 'c'};
    const auto save = [&](const std::string& name) {
        auto target = FileDownloadTarget::create(folder, name);
        return target != nullptr && target->write(bytes) && target->commit();
    };

    const mode_t umaskBefore = ::umask(027);
    const bool saved = save("new.txt");
    ::umask(umaskBefore);
    ASSERT_TRUE(saved);
    EXPECT_EQ(modeOf(folder / "new.txt"), 0640u);
    ::chmod((folder / "new.txt").c_str(), 0604);
    ASSERT_TRUE(save("new.txt"));
    EXPECT_EQ(modeOf(folder / "new.txt"), 0604u);

    const std::string longest(static_cast<std::size_t>(::pathconf(folder.c_str(), _PC_NAME_MAX)), 'n');
    EXPECT_TRUE(save(longest));

    auto open = FileDownloadTarget::create(folder, "open.txt");
    ASSERT_TRUE(open->write(bytes));
    int partials = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).parent_path() != folder) continue;
        ++partials;
        EXPECT_NE(::fcntl(std::stoi(entry.path().filename()), F_GETFD) & FD_CLOEXEC, 0);
    }
    EXPECT_EQ(partials, 1);
    open->discard();

    std::vector<std::string> names = filesOf(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.txt", longest}));
}

}  // namespace
}  // namespace lumio::testing
