#include "platform/os/CTTask.h"
#include "platform/system/Nimbra_OSXProcessExitResponder.h"
#include "platform/system/ProxySettings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <map>

namespace platform {
namespace {

TEST(ProcessServicesExitResponderTest, OnlyTheRecordsTaskWakesItUp) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
    CTTask task;
    CTTask other;
    DesktopProcessRecord record;
    record.task = &task;
    record.wakeupPipeWriteEnd = ends[1];
    Nimbra_OSXProcessExitResponder responder(record);

    responder.exited(&other);
    responder.exited(nullptr);
    char byte = 0;
    EXPECT_EQ(read(ends[0], &byte, 1), -1);
    responder.exited(&task);
    EXPECT_EQ(read(ends[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'x');

    record.wakeupPipeWriteEnd = 0;
    responder.exited(&task);
    EXPECT_EQ(read(ends[0], &byte, 1), -1);

    // A process code that has closed its end of the pipe does not bring the process down with SIGPIPE.
    close(ends[0]);
    record.wakeupPipeWriteEnd = ends[1];
    responder.exited(&task);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    close(ends[1]);
}

// An environment of the test's own.
ProxySettings::EnvironmentLookup environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

TEST(ProcessServicesProxyTest, ProxyTextsAreParsed) {
    struct Case {
        const char* text;
        const char* host;
        int32_t port;
    };
    for (const Case& c : {Case{"http://proxy.example:3128/", "proxy.example", 3128}, Case{"proxy.example", "proxy.example", 80},
                          Case{"https://secure.example", "secure.example", 443}, Case{"http://user:pw@p.example:8080", "p.example", 8080},
                          Case{"http://[::1]:3128", "::1", 3128}, Case{" p.example:1 ", "p.example", 1}}) {
        auto proxy = ProxySettings::parseProxy(c.text);
        ASSERT_TRUE(proxy) << c.text;
        EXPECT_EQ(proxy->host, c.host) << c.text;
        EXPECT_EQ(proxy->port, c.port) << c.text;
    }
    for (const char* bad : {"", "http://", "p.example:0", "p.example:70000", "p.example:12x", "[::1", "http://:80"}) {
        EXPECT_FALSE(ProxySettings::parseProxy(bad)) << bad;
    }
}

TEST(ProcessServicesProxyTest, WithoutProxiesEveryLookupAnswersFalse) {
    auto settings = ProxySettings::create(environment({}));
    std::string host;
    int32_t port = 0;
    EXPECT_FALSE(settings->proxyFor("example.com", false, host, port));
    EXPECT_FALSE(settings->proxyFor("example.com", true, host, port));
}

TEST(ProcessServicesProxyTest, ProxiesAndExceptionsFromTheEnvironment) {
    auto settings = ProxySettings::create(environment(
        {{"HTTP_PROXY", "http://proxy.local:3128"}, {"no_proxy", "localhost, .internal.example,Example.ORG"}}));
    std::string host;
    int32_t port = 0;
    ASSERT_TRUE(settings->proxyFor("www.example.com", false, host, port));
    EXPECT_EQ(host, "proxy.local");
    EXPECT_EQ(port, 3128);
    EXPECT_FALSE(settings->proxyFor("www.example.com", true, host, port));
    for (const char* excepted : {"LOCALHOST", "a.internal.example", "internal.example", "example.org", "www.example.org"}) {
        EXPECT_FALSE(settings->proxyFor(excepted, false, host, port)) << excepted;
    }
    EXPECT_TRUE(settings->proxyFor("notexample.org", false, host, port));

    auto everything = ProxySettings::create(environment({{"https_proxy", "https://s.local"}, {"no_proxy", "*"}}));
    EXPECT_FALSE(everything->proxyFor("example.com", true, host, port));
}

TEST(ProcessServicesProxyTest, SecureProxyIsAnsweredForSecureLookups) {
    auto settings = ProxySettings::create(environment({{"https_proxy", "https://s.local"}}));
    std::string host;
    int32_t port = 0;
    EXPECT_FALSE(settings->proxyFor("example.com", false, host, port));
    ASSERT_TRUE(settings->proxyFor("example.com", true, host, port));
    EXPECT_EQ(host, "s.local");
    EXPECT_EQ(port, 443);
}

}  // namespace
}  // namespace platform
