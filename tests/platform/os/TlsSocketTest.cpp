/*
 * Runs the TLS client socket against real openssl servers on the loopback interface and checks
 * which handshake result each kind of certificate, host name or setting leads to. The fixture
 * makes fresh certificates and a heap for each test; the test then starts a server, connects, and
 * calls service() until the connect outcome arrives through onConnectResult. The settings trust
 * the throwaway authority unless a test changes them before it builds the socket. The last tests
 * need no server: they inspect the client context, the peer name check and the mapping of
 * verification errors directly.
 */
#include "SocketTestSupport.h"

#include "platform/os/TlsSocket.h"

#include "platform/gc/GCHeap.h"

#include <openssl/x509_vfy.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Handed to posix_spawn, so the server runs with the test's own environment.
extern char** environ;

namespace platform {
namespace {

using pelgc::GCHeap;
using testing::LoopbackListener;
using testing::eventually;
namespace fs = std::filesystem;

// A full path, because posix_spawn does not search PATH; SetUp checks this same path before a test
// goes on.
constexpr const char* kOpenssl = "/usr/bin/openssl";

// A TLS connection that keeps what it receives and its connect outcome.
class RecordingTlsSocket : public TlsSocket {
public:
    using TlsSocket::TlsSocket;

    // A list and not a flag, so that comparing it with {true} or {false} also fails when an
    // outcome is reported twice.
    std::vector<bool> connectResults;
    std::string received;

    // Services until the connect has an outcome (or 10 seconds passed).
    bool serviceUntilConnectResult() {
        return eventually(
            [&] {
                // The outcome reaches connectResults during service(), so waiting without this
                // call would run into the time limit.
                service();
                return !connectResults.empty();
            },
            10000);
    }

protected:
    void onConnectResult(bool connected) override { connectResults.push_back(connected); }
    void onPeerClosed() override {}
    void onData(DataKind kind, const uint8_t* data, int32_t count) override {
        // Other kinds are dropped, so received holds the decrypted stream alone, in order of
        // arrival.
        if (kind == DataKind::data) received.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
    }
};

// Runs the command line through the shell, quietly; true when it succeeded.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The test's certificates, made with the openssl tool: a throwaway authority, a server certificate for
// "localhost" that it signed, and a self-signed certificate for "localhost" that nobody trusts.
class TestCertificates {
public:
    // Any failure leaves ready_ false, which SetUp turns into a failed test. As a fixture member
    // this also runs where the openssl tool is missing; the commands then fail quietly, and SetUp
    // skips the test before it looks at ready().
    TestCertificates() {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // Xs.
        char pattern[] = "/tmp/tls-socket-test-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        directory_ = pattern;
        const std::string dir = directory_.string();
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        std::string ext = dir + "/server.ext";
        // The order matters and && stops at the first failure: signing server.csr needs the
        // extension file and the authority's key and certificate. The doubled backslashes leave \n
        // for the shell's printf to turn into line ends. The server certificate names localhost as
        // a DNS name and holds no IP address, which the address test relies on.
        ready_ = run("printf 'subjectAltName=DNS:localhost\\nbasicConstraints=CA:FALSE\\n' > " + ext) &&
                 run(std::string(kOpenssl) + " req -x509" + key + " -keyout " + dir + "/ca.key -out " + dir +
                     "/ca.crt -days 2 -subj /CN=Throwaway\\ Test\\ Authority" +
                     " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign") &&
                 run(std::string(kOpenssl) + " req" + key + " -keyout " + dir + "/server.key -out " + dir +
                     "/server.csr -subj /CN=localhost") &&
                 run(std::string(kOpenssl) + " x509 -req -in " + dir + "/server.csr -CA " + dir + "/ca.crt -CAkey " +
                     dir + "/ca.key -CAcreateserial -days 2 -extfile " + ext + " -out " + dir + "/server.crt") &&
                 run(std::string(kOpenssl) + " req -x509" + key + " -keyout " + dir + "/self.key -out " + dir +
                     "/self.crt -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost");
    }
    // The directory name is empty when mkdtemp failed, and then there is nothing to remove. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    ~TestCertificates() {
        std::error_code ignored;
        if (!directory_.empty()) fs::remove_all(directory_, ignored);
    }

    [[nodiscard]] bool ready() const { return ready_; }
    // Joins the names without looking at the disk, so a test can also ask for the path of a file
    // that does not exist.
    [[nodiscard]] std::string path(const char* name) const { return (directory_ / name).string(); }

private:
    fs::path directory_;
    bool ready_ = false;
};

// An openssl test server on 127.0.0.1 and a free port, answering every request with a status page;
// stopped at the end of the test.
class TestServer {
public:
    // Spawns the server and waits until it accepts a connection, so that a test can connect right
    // after checking listening(). A failed spawn or a server that never answers leaves listening()
    // false.
    TestServer(const std::string& certificate, const std::string& key) {
        port_ = testing::unusedLoopbackPort();
        std::string accept = "127.0.0.1:" + std::to_string(port_);
        std::vector<std::string> arguments = {kOpenssl, "s_server", "-accept", accept,  "-cert", certificate,
                                              "-key",   key,         "-www",    "-quiet"};
        std::vector<char*> argv;
        // argv points into the strings of arguments, so that vector must not change from here
        // until posix_spawn has returned.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child gets /dev/null for its three standard streams: it reads nothing from the
        // terminal and prints nothing into the test's output.
        for (int descriptor : {0, 1, 2}) {
            int mode = descriptor == 0 ? O_RDONLY : O_WRONLY;
            posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", mode, 0);
        }
        // After a failure pid_ must not hold a stray number, as the destructor sends a signal to
        // it.
        if (posix_spawn(&pid_, kOpenssl, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Ready once it accepts connections.
        listening_ = pid_ > 0 && eventually([&] {
                         TcpSocket probe;
                         return probe.connect("127.0.0.1", port_, 0);
                     });
    }
    ~TestServer() {
        // Needed before kill: a pid of -1 would address every process the test may signal, and 0
        // its own process group.
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int status = 0;
        // Reaps the child, which would otherwise stay a zombie until the test program ends.
        waitpid(pid_, &status, 0);
    }

    [[nodiscard]] bool listening() const { return listening_; }
    [[nodiscard]] int32_t port() const { return port_; }

private:
    pid_t pid_ = -1;
    int32_t port_ = 0;
    bool listening_ = false;
};

// AI_NUMERICHOST keeps the name service out of it. EXPECT is used because ASSERT returns without a
// value and so cannot stand in a function that returns one.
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
        // This check comes first, so that a machine without the tool skips the test instead of
        // failing on the certificates.
        if (access(kOpenssl, X_OK) != 0) GTEST_SKIP() << "the openssl tool is not installed";
        ASSERT_TRUE(certificates.ready());
        GCHeap::initInstanceLock();
        pelgc::GCHeapSettings heapSettings;
        heapSettings.startPages = 16;
        ASSERT_NE(GCHeap::init(heapSettings), nullptr);
        // One above the last level that is refused, so that TLS is allowed; another test lowers it
        // by that one.
        settings.apiLevel = kTlsApiLevel + 1;
        settings.contentVersion = 10;
        settings.tlsTrustAnchorsFile = certificates.path("ca.crt");
    }
    void TearDown() override {
        // TearDown also runs after SetUp skipped or failed, when the heap may never have been
        // made.
        if (GCHeap::instance() != nullptr) (void)GCHeap::destroy();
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

    // The request is 18 bytes without the literal's closing zero: 14 for the request line and 4
    // for the two line ends.
    socket.queueOutgoing(reinterpret_cast<const uint8_t*>("GET / HTTP/1.0\r\n\r\n"), 18);
    EXPECT_TRUE(eventually(
        [&] {
            socket.service();
            // Either the end of the page or a closed connection ends the wait; the check below
            // then tells whether the page came.
            return socket.received.find("</HTML>") != std::string::npos ||
                   socket.state() == SocketConnection::State::closed;
        },
        10000));
    // rfind with position 0 looks at the start alone, so 0 means that received begins with the
    // status line.
    EXPECT_EQ(socket.received.rfind("HTTP/1.0 200 ok", 0), 0u) << socket.received.substr(0, 100);
}

TEST_F(TlsSocketTest, RefusesACertificateForAnotherHost) {
    TestServer server(certificates.path("server.crt"), certificates.path("server.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    // Connects to the real loopback address but gives another name to verify. The authority is
    // trusted and the dates are valid, so the name is what fails.
    ASSERT_TRUE(socket.connectToAddress(loopbackAddress(server.port()), "wrong.example", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.connectResults, std::vector<bool>{false});
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::hostNameMismatch);
    EXPECT_EQ(socket.state(), SocketConnection::State::closed);
    EXPECT_EQ(socket.tlsWrite("x", 1), -1);
}

TEST_F(TlsSocketTest, RefusesAnIpAddressTheCertificateDoesNotName) {
    TestServer server(certificates.path("server.crt"), certificates.path("server.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    // The same server passes as localhost; the address fails because the certificate lists a DNS
    // name and no IP address.
    ASSERT_TRUE(socket.connect("127.0.0.1", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::hostNameMismatch);
}

TEST_F(TlsSocketTest, RefusesASelfSignedCertificateOutsideTheTrustStore) {
    TestServer server(certificates.path("self.crt"), certificates.path("self.key"));
    ASSERT_TRUE(server.listening());
    RecordingTlsSocket socket(settings);
    // The certificate names localhost, so the name check has no complaint and the result comes
    // from the missing trust alone.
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
    // connect still succeeds here; the refusal arrives later, as a connect outcome of false.
    ASSERT_TRUE(socket.connect("localhost", server.port()));
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.connectResults, std::vector<bool>{false});
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::setupRefused);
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
    // Not untrustedRoot: the socket must give up before the handshake and not go on with other
    // roots.
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::setupRefused);
}

TEST_F(TlsSocketTest, ACloseWhileTheHandshakeWaitsEndsItAsNotRequested) {
    // A server that takes the connection and never answers the client's greeting.
    LoopbackListener silent;
    ASSERT_TRUE(silent.isOpen());
    RecordingTlsSocket socket(settings);
    ASSERT_TRUE(socket.connect("localhost", silent.port()));
    // Closing earlier would test a plain connect. Neither this wait nor the next calls service(),
    // so the socket must move to handshaking and later to idle without it.
    ASSERT_TRUE(eventually([&] { return socket.tlsState() == TlsSocket::TlsState::handshaking; }));
    socket.closeSocket();
    EXPECT_TRUE(eventually([&] { return socket.isIdle(); }));
    EXPECT_EQ(socket.handshakeResult(), TlsHandshakeResult::notRequested);
    // The outcome of a connect cut short by closeSocket is still delivered by service(), as false.
    ASSERT_TRUE(socket.serviceUntilConnectResult());
    EXPECT_EQ(socket.connectResults, std::vector<bool>{false});
}

TEST(TlsClientContextTest, TheClientProfileVerifiesPeersAndLeavesWeakSuitesOut) {
    PlayerNetworkSettings settings;
    TlsClientContext client = createTlsClientContext(settings);
    ASSERT_NE(client.context, nullptr);
    SSL_CTX* context = client.context.get();
    EXPECT_EQ(SSL_CTX_get_verify_mode(context), SSL_VERIFY_PEER);
    // SSL 3.0 is never offered; TLS 1.0 is the lowest the profile asks for (the library may ask more).
    EXPECT_GE(SSL_CTX_get_min_proto_version(context), TLS1_VERSION);
    // The list belongs to the context, so it is not freed here, and client must live as long as
    // the loop.
    STACK_OF(SSL_CIPHER)* ciphers = SSL_CTX_get_ciphers(context);
    ASSERT_NE(ciphers, nullptr);
    ASSERT_GT(sk_SSL_CIPHER_num(ciphers), 0);
    for (int i = 0; i < sk_SSL_CIPHER_num(ciphers); ++i) {
        std::string name = SSL_CIPHER_get_name(sk_SSL_CIPHER_value(ciphers, i));
        SCOPED_TRACE(name);
        // Matched anywhere in the name. The closing hyphen of DES-CBC- catches single DES but not
        // DES-CBC3, and AECDH has its own entry because it does not contain ADH.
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
    // The length is given because a plain literal would end at its zero byte and pass as
    // good.example: 12 characters, the zero and 4 more make 17.
    EXPECT_FALSE(setTlsPeerName(connection.get(), std::string_view("good.example\0evil", 17)));
    EXPECT_TRUE(setTlsPeerName(connection.get(), "localhost"));
    // Brackets around an IPv6 address are accepted, while a pair with nothing between them counts
    // as no name.
    EXPECT_TRUE(setTlsPeerName(connection.get(), "[::1]"));
}

TEST(TlsHandshakeResultTest, VerificationErrorsMapToTheirResults) {
    struct Case {
        // A long, the type in which OpenSSL returns verification results.
        long verifyError;
        TlsHandshakeResult result;
    };
    // Several errors may share a result, as the host name and IP address mismatches do. The
    // out-of-memory row stands for errors that say nothing about the certificate and end as
    // failed.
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
