/*
 * Runs TLS client sockets against openssl servers on the loopback interface and checks the
 * handshake outcome, the data exchange and the parsing of certificates. The fixture has the
 * command-line tool make fresh certificates in a temporary directory and points the settings'
 * trust file at the throwaway authority. A typical test then starts a server with one certificate,
 * connects a recording socket and services it until the connect outcome arrives. The heap starts
 * before the test body and goes away after it, so sockets are local to the bodies. The tests of
 * the client context and of the error mapping use no fixture, so they run without the tool as
 * well.
 */
#include "InstanceHeapTestSupport.h"
#include "tests/platform/os/SocketTestSupport.h"

#include "platform/system/TlsSocket.h"


#include <openssl/x509_vfy.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Declared at global scope because the same line inside the namespace would declare a different
// variable. It hands the test's own environment to the spawned server.
extern char** environ;

namespace platform {
namespace {

using testing::LoopbackListener;
using testing::eventually;
namespace fs = std::filesystem;

// The openssl command-line tool found on the search path; empty when it is not installed.
const std::string& opensslTool() {
    // The search runs once per process, so a later change of PATH has no effect.
    static const std::string found = [] {
        const char* path = std::getenv("PATH");
        std::string_view rest = path != nullptr && *path != '\0' ? path : "/usr/bin:/bin";
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            // With "/a:/b" the first round tries "/a/openssl" and leaves "/b". There find()
            // returns npos, substr takes all that is left, and the emptied rest ends the loop.
            std::string candidate = std::string(rest.substr(0, colon)) + "/openssl";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        return std::string();
    }();
    return found;
}

// A TLS connection that keeps what it receives and its connect outcome.
class RecordingTlsSocket : public TlsSocket {
public:
    using TlsSocket::TlsSocket;

    // A list instead of a flag, so that comparing it with {true} or {false} also fails when an
    // outcome is reported twice.
    std::vector<bool> connectResults;
    std::string received;

    // Services until the connect has an outcome (or 10 seconds passed).
    bool serviceUntilConnectResult() {
        // Each poll services the socket before it looks at the list that onConnectResult fills.
        // The result is true for a failed connect too: it says that there is an outcome, not which
        // one.
        return eventually(
            [&] {
                service();
                return !connectResults.empty();
            },
            10000);
    }

protected:
    void onConnectResult(bool connected) override { connectResults.push_back(connected); }
    void onPeerClosed() override {}
    void onData(DataKind kind, const uint8_t* data, int32_t count) override {
        // Appended because a reply may arrive in several pieces. Other kinds of data are left out,
        // so the text holds nothing but the stream's own bytes.
        if (kind == DataKind::data) received.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
    }
};

// Runs the command line through the shell, quietly; true when it succeeded.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The test's certificates, made with the openssl tool: a throwaway authority, a server certificate for
// "localhost" that it signed, and a self-signed certificate for "localhost" that nobody trusts.
class TestCertificates {
public:
    // Runs for every test, before SetUp. When the tool is missing or the directory cannot be made,
    // ready_ stays false and directory_ stays empty.
    TestCertificates() {
        char pattern[] = "/tmp/tls-socket-test-XXXXXX";
        if (opensslTool().empty() || mkdtemp(pattern) == nullptr) return;
        directory_ = pattern;
        const std::string dir = directory_.string();
        // With -nodes the keys are written unencrypted, so neither the tool nor the server stops
        // to ask for a passphrase. The curve named here is the one the certificate fields test
        // expects in the public key's parameters.
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        std::string ext = dir + "/server.ext";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the tool reads it. The name must come from this file because signing a request does not
        // copy the extensions the request asks for.
        std::ofstream(ext) << "subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n";
        // The order matters: the authority's key and certificate must exist before the request can
        // be signed, and the signed certificate before it is converted to DER and printed as text.
        // The first failing command stops the chain and leaves ready_ false.
        ready_ = run(opensslTool() + " req -x509" + key + " -keyout " + dir + "/ca.key -out " + dir +
                     "/ca.crt -days 2 -subj /CN=Throwaway\\ Test\\ Authority" +
                     " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign") &&
                 run(opensslTool() + " req" + key + " -keyout " + dir + "/server.key -out " + dir +
                     "/server.csr -subj /C=DE/ST=Berlin/L=Mitte/O=Lumio\\ Tests/OU=Sockets/CN=localhost") &&
                 run(opensslTool() + " x509 -req -in " + dir + "/server.csr -CA " + dir + "/ca.crt -CAkey " +
                     dir + "/ca.key -CAcreateserial -days 2 -extfile " + ext + " -out " + dir + "/server.crt") &&
                 run(opensslTool() + " x509 -in " + dir + "/server.crt -outform DER -out " + dir + "/server.der") &&
                 run(opensslTool() + " x509 -in " + dir + "/server.crt -noout -serial -subject -issuer -startdate" +
                     " -enddate -nameopt RFC2253 -out " + dir + "/server.txt") &&
                 run(opensslTool() + " req -x509" + key + " -keyout " + dir + "/self.key -out " + dir +
                     "/self.crt -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost");
    }
    ~TestCertificates() {
        std::error_code ignored;
        // An empty path means that no directory was made, so there is nothing to remove. The error
        // code overload keeps a failed removal from throwing out of the destructor.
        if (!directory_.empty()) fs::remove_all(directory_, ignored);
    }

    [[nodiscard]] bool ready() const { return ready_; }
    // Joins the names without looking at the disk, so a test can also use it to name a file that
    // does not exist.
    [[nodiscard]] std::string path(const char* name) const { return (directory_ / name).string(); }
    // Reads the file as it is, without converting between PEM and DER. A file that cannot be
    // opened gives an empty vector.
    [[nodiscard]] std::vector<uint8_t> bytes(const char* name) const {
        std::ifstream file(directory_ / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The fields the openssl tool printed for the server certificate ("subject=...", "serial=..."), by name.
    [[nodiscard]] std::string serverField(const std::string& name) const {
        std::ifstream file(directory_ / "server.txt");
        for (std::string line; std::getline(file, line);) {
            // The "=" belongs to the prefix, so asking for "sub" does not find "subject=...". Only
            // the first "=" is cut off: "subject=CN=localhost" gives "CN=localhost". A field that
            // is not there gives an empty string.
            if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
        }
        return {};
    }

private:
    fs::path directory_;
    bool ready_ = false;
};

// An openssl test server on 127.0.0.1 and a free port, answering every request with a status page;
// stopped at the end of the test.
class TestServer {
public:
    // Does not throw when all three attempts fail, so a test must check listening() before it
    // connects.
    TestServer(const std::string& certificate, const std::string& key) {
        // The free port may be taken by somebody else before the server binds it: then try another one.
        for (int attempt = 0; attempt < 3 && !listening_; ++attempt) start(certificate, key);
    }
    ~TestServer() { stop(); }

    [[nodiscard]] bool listening() const { return listening_; }
    [[nodiscard]] int32_t port() const { return port_; }

private:
    void start(const std::string& certificate, const std::string& key) {
        // Ends the child of an earlier attempt that is still running but never accepted a
        // connection; otherwise its pid would be overwritten and the process left behind.
        stop();
        port_ = testing::unusedLoopbackPort();
        std::string accept = "127.0.0.1:" + std::to_string(port_);
        std::vector<std::string> arguments = {opensslTool(), "s_server", "-accept", accept, "-cert", certificate,
                                              "-key",        key,        "-www",    "-quiet"};
        std::vector<char*> argv;
        // The pointers refer to the strings in arguments, which must neither change nor go away
        // until posix_spawn has returned. The null pointer after them marks the end of the list.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The three standard descriptors go to /dev/null, so the server neither reads the test's
        // input nor mixes its messages into the test's output.
        for (int descriptor : {0, 1, 2}) {
            int mode = descriptor == 0 ? O_RDONLY : O_WRONLY;
            posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", mode, 0);
        }
        // posix_spawn does not search PATH, so the first argument has to be the full path that
        // opensslTool found. On failure the pid is reset, which keeps stop() from signalling a
        // process that was never started.
        if (posix_spawn(&pid_, arguments[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Ready once it accepts connections; a server that ended (it could not bind) will not be.
        bool ended = false;
        listening_ = pid_ > 0 && eventually([&] {
                         int status = 0;
                         // Once waitpid has collected the child, a further call would fail and
                         // look like a server that still runs, so ended keeps its value. Checking
                         // the child before the probe also ends the wait early when the server
                         // could not bind.
                         ended = ended || waitpid(pid_, &status, WNOHANG) == pid_;
                         if (ended) return true;
                         TcpSocket probe;
                         return probe.connect("127.0.0.1", port_, 0);
                     });
        // The wait also returns true when the child ended, so listening_ is corrected here. The
        // pid is cleared because the child is already collected, and the system may give its
        // number to another process.
        if (ended) {
            pid_ = -1;
            listening_ = false;
        }
    }
    void stop() {
        if (pid_ <= 0) return;
        // SIGKILL cannot be caught or ignored, so the blocking waitpid that follows returns soon.
        // That call also collects the child, which would otherwise stay as a zombie until the test
        // program ends.
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int32_t port_ = 0;
    bool listening_ = false;
};

SocketAddress loopbackAddress(int32_t port) {
    ResolvedAddresses resolved;
    EXPECT_EQ(resolveHostPort("127.0.0.1", port, AI_NUMERICHOST, resolved, true), 0);
    SocketAddress address;
    address.set(resolved.first()->ai_addr, static_cast<int32_t>(resolved.first()->ai_addrlen));
    return address;
}

class TlsSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the check of ready(), which is false without the tool as well: a
        // missing tool skips the test instead of failing it.
        if (opensslTool().empty()) GTEST_SKIP() << "the openssl tool is not installed";
        ASSERT_TRUE(certificates.ready());
        ASSERT_NE(testing::startInstanceHeap(), nullptr);
        // The lowest level at which the set-up is accepted; a test below lowers it by one and is
        // refused.
        settings.apiLevel = kTlsApiLevel + 1;
        settings.contentVersion = 10;
        // Makes the throwaway authority the trusted root, so server.crt is accepted for
        // "localhost" while self.crt is not. Tests that need other settings change them before
        // they make their socket.
        settings.tlsTrustAnchorsFile = certificates.path("ca.crt");
    }
    void TearDown() override {
        // gtest calls this after a skipped or failed SetUp too, so it can run when no heap was
        // started.
        testing::destroyInstanceHeap();
    }

    TestCertificates certificates;
    PlayerNetworkSettings settings;
};

TEST_F(TlsSocketTest, CompletesAHandshakeAndExchangesData) {
    TestServer server(certificates.path("server.crt"), certificates.path("server.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    ASSERT_TRUE(socket.connect("localhost", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.connectResults, std::vector<bool>{true});
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::established);
    EXPECT_EQ(socket.tlsState(), TlsSocket::TlsState::established);
    std::optional<TlsCertificate> presented = socket.serverCertificate();
    ASSERT_TRUE(presented.has_value());
    // The certificate must come back byte for byte as the server's DER file.
    EXPECT_EQ(presented->encoded, certificates.bytes("server.der"));
    EXPECT_EQ(presented->subject.commonName, "localhost");

    // The count covers the 14 characters of the request line and two line ends of 2 bytes each: 14
    // + 4 = 18. The blank line tells the server that the request is complete.
    socket.queueOutgoing(reinterpret_cast<const uint8_t*>("GET / HTTP/1.0\r\n\r\n"), 18);
    EXPECT_TRUE(eventually(
        [&] {
            socket.service();
            // A closed connection ends the wait too, so a server that hangs up early fails the
            // check below at once instead of using up the 10 seconds.
            return socket.received.find("</HTML>") != std::string::npos ||
                   socket.state() == SocketConnection::State::closed;
        },
        10000));
    EXPECT_EQ(socket.received.rfind("HTTP/1.0 200 ok", 0), 0u) << socket.received.substr(0, 100);
}

TEST_F(TlsSocketTest, RefusesACertificateForAnotherHost) {
    TestServer server(certificates.path("server.crt"), certificates.path("server.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    // The chain leads to the trusted authority, so the name is the only thing that can fail here.
    ASSERT_TRUE(socket.connectToAddress(loopbackAddress(server.port()), "wrong.example", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.connectResults, std::vector<bool>{false});
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::hostNameMismatch);
    EXPECT_EQ(socket.state(), SocketConnection::State::closed);
    // After the refusal the socket must not take data to send.
    EXPECT_EQ(socket.tlsWrite("x", 1), -1);
}

TEST_F(TlsSocketTest, RefusesAnIpAddressTheCertificateDoesNotName) {
    TestServer server(certificates.path("server.crt"), certificates.path("server.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    // The certificate lists "localhost" as a DNS name and no IP address. The server that passes as
    // "localhost" is therefore refused under its address.
    ASSERT_TRUE(socket.connect("127.0.0.1", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::hostNameMismatch);
}

TEST_F(TlsSocketTest, RefusesASelfSignedCertificateOutsideTheTrustStore) {
    TestServer server(certificates.path("self.crt"), certificates.path("self.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    // The name matches and the dates are valid, so trust alone decides: the certificate is its own
    // issuer and the trust file holds only the throwaway authority.
    ASSERT_TRUE(socket.connect("localhost", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.connectResults, std::vector<bool>{false});
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::untrustedRoot);
}

TEST_F(TlsSocketTest, TrustsTheSystemsRootsByDefault) {
    // The throwaway authority is not among the system's roots.
    settings.tlsTrustAnchorsFile.clear();
    TestServer server(certificates.path("server.crt"), certificates.path("server.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    ASSERT_TRUE(socket.connect("localhost", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.connectResults, std::vector<bool>{false});
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::untrustedRoot);
}

TEST_F(TlsSocketTest, AnApiLevelOf50OrBelowRefusesTheSetUp) {
    settings.apiLevel = kTlsApiLevel;
    TestServer server(certificates.path("server.crt"), certificates.path("server.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    // connect() still returns true here. The refusal arrives later as a failed connect outcome, so
    // a caller cannot take the return value for success.
    ASSERT_TRUE(socket.connect("localhost", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.connectResults, std::vector<bool>{false});
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::setupRefused);
    // Pins the limit itself: 50 is the last level without TLS and 51 the first with it.
    EXPECT_FALSE(isTlsSupported(50));
    EXPECT_TRUE(isTlsSupported(51));
}

TEST_F(TlsSocketTest, AMissingTrustFileRefusesTheSetUp) {
    settings.tlsTrustAnchorsFile = certificates.path("no-such-file.pem");
    TestServer server(certificates.path("server.crt"), certificates.path("server.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    ASSERT_TRUE(socket.connect("localhost", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    // Falling back to the system's roots would have given untrustedRoot instead, so this result
    // shows that the missing file is not quietly passed over.
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::setupRefused);
}

TEST_F(TlsSocketTest, ACloseWhileTheHandshakeWaitsEndsItAsNotRequested) {
    // A server that takes the connection and never answers the client's greeting.
    LoopbackListener silent;
    ASSERT_TRUE(silent.isOpen());
    RecordingTlsSocket socket(settings);
    ASSERT_TRUE(socket.connect("localhost", silent.port()));
    // Waits for the handshake to begin, since an earlier close could hit the plain TCP connect
    // instead. Nothing calls service() here: the state moves on without it.
    ASSERT_TRUE(eventually([&] { return socket.tlsState() == TlsSocket::TlsState::handshaking; }));
    socket.closeSocket();
    EXPECT_TRUE(eventually([&] { return socket.isIdle(); }));
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::notRequested);
    // The socket is already idle, yet the failed connect is still reported once it is serviced.
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.connectResults, std::vector<bool>{false});
}

TEST_F(TlsSocketTest, AFailedHandshakeLeavesNoServerCertificate) {
    TestServer server(certificates.path("self.crt"), certificates.path("self.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    // Checked before the connect as well, so the same answer afterwards shows that the refused
    // certificate was not kept.
    EXPECT_FALSE(socket.serverCertificate().has_value());
    ASSERT_TRUE(socket.connect("localhost", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::untrustedRoot);
    EXPECT_FALSE(socket.serverCertificate().has_value());
}

TEST_F(TlsSocketTest, TrustedCertificatesMakeEveryHandshakeReportThem) {
    // Whatever the handshake alone would give (established, untrusted root, host mismatch), supplied trusted
    // certificates end it as such and the connection never carries data. The self-signed server's own
    // certificate, supplied as trusted, does not make it trusted.
    struct Case {
        // The first two files go to the server. The host is the name the client expects, whatever
        // address it dials, and the last file is what the client is given as trusted.
        const char* certificate;
        const char* key;
        const char* host;
        const char* supplied;
    };
    for (const Case& c : {Case{"server.crt", "server.key", "localhost", "server.der"},
                          Case{"self.crt", "self.key", "localhost", "self.crt"},
                          Case{"server.crt", "server.key", "wrong.example", "server.der"}}) {
        SCOPED_TRACE(std::string(c.certificate) + " for " + c.host);
        TestServer server(certificates.path(c.certificate), certificates.path(c.key));
        ASSERT_TRUE(server.listening());
        RecordingTlsSocket socket(settings);
        // The first and last case supply DER, the middle one the PEM text of self.crt; the outcome
        // is the same for both.
        socket.applyCertificateSettings({certificates.bytes(c.supplied)});
        ASSERT_TRUE(socket.connectToAddress(loopbackAddress(server.port()), c.host, server.port()));
        ASSERT_TRUE(socket.serviceUntilConnectResult());
        EXPECT_EQ(socket.connectResults, std::vector<bool>{false});
        EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::trustedCertificatesSupplied);
        // The state goes back to none, not to established, even in the first case, whose handshake
        // would succeed without the supplied certificate.
        EXPECT_EQ(socket.tlsState(), TlsSocket::TlsState::none);
        EXPECT_FALSE(socket.serverCertificate().has_value());
        EXPECT_EQ(socket.tlsWrite("x", 1), -1);
    }
}

TEST_F(TlsSocketTest, AnEmptyListOfTrustedCertificatesChangesNothing) {
    TestServer server(certificates.path("server.crt"), certificates.path("server.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    socket.applyCertificateSettings({certificates.bytes("server.der")});
    // The second call replaces the first list instead of adding to it. Had server.der stayed in
    // place, the handshake would end as trustedCertificatesSupplied.
    socket.applyCertificateSettings({});
    ASSERT_TRUE(socket.connect("localhost", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.connectResults, std::vector<bool>{true});
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::established);
}

TEST_F(TlsSocketTest, ACloseWithTrustedCertificatesStillEndsTheHandshakeAsNotRequested) {
    LoopbackListener silent;
    ASSERT_TRUE(silent.isOpen());
    RecordingTlsSocket socket(settings);
    socket.applyCertificateSettings({certificates.bytes("server.der")});
    ASSERT_TRUE(socket.connect("localhost", silent.port()));
    ASSERT_TRUE(eventually([&] { return socket.tlsState() == TlsSocket::TlsState::handshaking; }));
    socket.closeSocket();
    EXPECT_TRUE(eventually([&] { return socket.isIdle(); }));
    // The close takes precedence: supplied certificates change the result of a handshake that runs
    // to its end, not of one that is broken off.
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::notRequested);
}

TEST_F(TlsSocketTest, TheTlsLayerTakesNoChainBuildingCertificate) {
    // Neither a well-formed certificate, in either encoding, nor anything else.
    const std::vector<uint8_t> der = certificates.bytes("server.der");
    // Shows first that the bytes parse as a certificate, so the refusal below cannot be blamed on
    // bad input.
    ASSERT_TRUE(TlsCertificate::fromDer(der).has_value());
    EXPECT_FALSE(TlsSocket::addChainBuildingCertificate(der));
    EXPECT_FALSE(TlsSocket::addChainBuildingCertificate(certificates.bytes("ca.crt")));
    EXPECT_FALSE(TlsSocket::addChainBuildingCertificate({}));
}

// Writes two capital digits per byte, high half first, as the tool prints serial numbers: 0x2A
// gives 2 and 10, so "2A".
std::string hexText(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// DER puts a zero byte before a serial number whose top bit is set, and the tool does not print
// it. Zeros go in pairs to keep whole bytes: "008F12" becomes "8F12", while "0A12" stays. The last
// byte is kept, so a serial number of zero remains "00".
std::string withoutLeadingZeros(std::string hex) {
    while (hex.size() > 2 && hex.rfind("00", 0) == 0) hex.erase(0, 2);
    return hex;
}

// "Dec 17 13:13:53 2026 GMT" as seconds since 1970.
int64_t secondsOfToolDate(const std::string& text) {
    std::tm parts{};
    std::istringstream in(text);
    in >> std::get_time(&parts, "%b %d %H:%M:%S %Y");
    // timegm reads the fields as UTC, where mktime would shift them by the local time zone. The
    // trailing "GMT" is left unread. Text that does not parse, such as a missing field, gives -1.
    return in.fail() ? -1 : static_cast<int64_t>(timegm(&parts));
}

TEST_F(TlsSocketTest, CertificateFieldsAgreeWithTheOpensslTool) {
    std::optional<TlsCertificate> certificate = TlsCertificate::fromDer(certificates.bytes("server.der"));
    ASSERT_TRUE(certificate.has_value());
    EXPECT_EQ(certificate->version, 3);
    EXPECT_EQ(withoutLeadingZeros(hexText(certificate->serialNumber)),
              withoutLeadingZeros(certificates.serverField("serial")));
    // The tool was run with the RFC 2253 format, which lists the parts in reverse: the text begins
    // with CN=localhost and ends with C=DE, although the request named the country first.
    EXPECT_EQ(certificate->subject.text, certificates.serverField("subject"));
    EXPECT_EQ(certificate->issuer.text, certificates.serverField("issuer"));
    EXPECT_EQ(certificate->validNotBefore, secondsOfToolDate(certificates.serverField("notBefore")));
    EXPECT_EQ(certificate->validNotAfter, secondsOfToolDate(certificates.serverField("notAfter")));
    EXPECT_EQ(certificate->subject.commonName, "localhost");
    EXPECT_EQ(certificate->subject.organization, "Lumio Tests");
    EXPECT_EQ(certificate->subject.organizationalUnit, "Sockets");
    EXPECT_EQ(certificate->subject.locality, "Mitte");
    EXPECT_EQ(certificate->subject.stateOrProvince, "Berlin");
    EXPECT_EQ(certificate->subject.country, "DE");
    EXPECT_EQ(certificate->issuer.commonName, "Throwaway Test Authority");
    // The authority's subject has only a common name; a part that is absent reads as an empty
    // string.
    EXPECT_EQ(certificate->issuer.country, "");
    // ecdsa-with-SHA256 has no parameters; an EC key names its curve (prime256v1).
    EXPECT_EQ(certificate->signatureAlgorithm, "1.2.840.10045.4.3.2");
    EXPECT_TRUE(certificate->signatureAlgorithmParameters.empty());
    EXPECT_EQ(certificate->subjectPublicKeyAlgorithm, "1.2.840.10045.2.1");
    EXPECT_EQ(certificate->subjectPublicKeyAlgorithmParameters,
              (std::vector<uint8_t>{0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07}));
    EXPECT_TRUE(certificate->issuerUniqueId.empty());
    EXPECT_TRUE(certificate->subjectUniqueId.empty());
    EXPECT_EQ(certificate->encoded, certificates.bytes("server.der"));

    // Anything but exactly one certificate is refused.
    std::vector<uint8_t> longer = certificates.bytes("server.der");
    // One byte too many and one byte too few: the length inside the DER must match the input
    // exactly, so trailing bytes are not ignored.
    longer.push_back(0);
    EXPECT_FALSE(TlsCertificate::fromDer(longer).has_value());
    std::vector<uint8_t> shorter = certificates.bytes("server.der");
    shorter.pop_back();
    EXPECT_FALSE(TlsCertificate::fromDer(shorter).has_value());
    EXPECT_FALSE(TlsCertificate::fromDer({}).has_value());
}

TEST(TlsClientContextTest, TheClientProfileVerifiesPeersAndLeavesWeakSuitesOut) {
    PlayerNetworkSettings settings;
    TlsClientContext client = createTlsClientContext(settings);
    ASSERT_NE(client.context, nullptr);
    SSL_CTX* context = client.context.get();
    EXPECT_EQ(SSL_CTX_get_verify_mode(context), SSL_VERIFY_PEER);
    // SSL 3.0 is never offered; TLS 1.0 is the lowest the profile asks for (the library may ask more).
    EXPECT_GE(SSL_CTX_get_min_proto_version(context), TLS1_VERSION);
    // The list belongs to the context and must not be freed here.
    STACK_OF(SSL_CIPHER)* ciphers = SSL_CTX_get_ciphers(context);
    ASSERT_NE(ciphers, nullptr);
    // Without this check an empty list would pass the loop below untested.
    ASSERT_GT(sk_SSL_CIPHER_num(ciphers), 0);
    for (int i = 0; i < sk_SSL_CIPHER_num(ciphers); ++i) {
        std::string name = SSL_CIPHER_get_name(sk_SSL_CIPHER_value(ciphers, i));
        SCOPED_TRACE(name);
        // Matched as parts of OpenSSL's suite names. The dash at the end of "DES-CBC-" finds
        // single DES, as in DES-CBC-SHA, but not triple DES, as in DES-CBC3-SHA. "AECDH" needs its
        // own entry because it does not contain "ADH".
        for (const char* weak : {"NULL", "EXP", "RC4", "RC2", "IDEA", "DES-CBC-", "ADH", "AECDH"}) {
            EXPECT_EQ(name.find(weak), std::string::npos);
        }
    }
}

TEST(TlsClientContextTest, ThePeerNameMustBeGiven) {
    TlsClientContext client = createTlsClientContext(PlayerNetworkSettings());
    ASSERT_NE(client.context, nullptr);
    TlsConnectionPointer connection(SSL_new(client.context.get()));
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(setTlsPeerName(connection.get(), ""));
    EXPECT_FALSE(setTlsPeerName(connection.get(), "[]"));
    // The explicit length, 12 + 1 + 4 = 17, keeps the zero byte inside the view; without it the
    // view would end at "good.example". Such a name must be refused, because C string functions
    // would see just the part before the zero.
    EXPECT_FALSE(setTlsPeerName(connection.get(), std::string_view("good.example\0evil", 17)));
    EXPECT_TRUE(setTlsPeerName(connection.get(), "localhost"));
    // Brackets around an IPv6 address are accepted, but there must be something between them, as
    // "[]" above shows.
    EXPECT_TRUE(setTlsPeerName(connection.get(), "[::1]"));
}

TEST(TlsHandshakeResultTest, VerificationErrorsMapToTheirResults) {
    // Several errors may share one result: a wrong host name and a wrong IP address both give
    // hostNameMismatch. The last row is an error that says nothing about the certificate and ends
    // as the general failed.
    struct Case {
        long verifyError;
        TlsHandshakeResult result;
    };
    const Case cases[] = {
        {X509_V_ERR_CERT_HAS_EXPIRED, TlsHandshakeResult::certificateExpired},
        {X509_V_ERR_CERT_NOT_YET_VALID, TlsHandshakeResult::certificateNotYetValid},
        {X509_V_ERR_HOSTNAME_MISMATCH, TlsHandshakeResult::hostNameMismatch},
        {X509_V_ERR_IP_ADDRESS_MISMATCH, TlsHandshakeResult::hostNameMismatch},
        {X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, TlsHandshakeResult::untrustedRoot},
        {X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY, TlsHandshakeResult::untrustedRoot},
        {X509_V_ERR_CERT_REVOKED, TlsHandshakeResult::certificateRevoked},
        {X509_V_ERR_INVALID_PURPOSE, TlsHandshakeResult::badCertificate},
        {X509_V_ERR_INVALID_CA, TlsHandshakeResult::invalidChain},
        {X509_V_ERR_OUT_OF_MEM, TlsHandshakeResult::failed},
    };
    for (const Case& c : cases) EXPECT_EQ(handshakeResultForVerifyError(c.verifyError), c.result) << c.verifyError;
}

}  // namespace
}  // namespace platform
