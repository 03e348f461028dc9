#include "net/url/IPAddress.h"
#include "net/url/UrlDomain.h"
#include "net/url/UrlHost.h"
#include "net/url/UrlResolution.h"
#include "tests/net/url/OracleTables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lumio {
namespace {

struct ParsedUrlCase {
    const char* text;
    const char* url;  // after joining and host canonicalisation
    int32_t kind;
    const char* host;
    const char* serverHost;
    const char* path;
    int32_t port;
    int32_t serverPort;
};

TEST(UrlResolutionTest, ParsesEveryKindOfUrl) {
    const ParsedUrlCase cases[] = {
        // User information: host stops at the user name's ':', whose missing digits give port 0.
        {"https://user:pass@Host:8443/p?x", "https://user:pass@Host:8443/p?x", UrlKindHttp, "user", "Host",
         "pass@Host:8443/p?x", 0, 8443},
        {"http://user@host.lan/x", "http://user@host.lan/x", UrlKindHttp, "user@host.lan", "host.lan", "/x", 80, 80},
        {"http://[0:0:0:0:0:0:0:1]/x", "http://[::1]/x", UrlKindHttp, "[::1]", "[::1]", "/x", 80, 80},
        {"http://010.001.1.1:99999/", "http://10.1.1.1/", UrlKindHttp, "10.1.1.1", "10.1.1.1", "/", 80, 80},
        {"http://[::1]:80/x", "http://[::1]:80/x", UrlKindHttp, "[::1]", "[::1]", "/x", 80, 80},
        {"  HTTP://Host/x", "  HTTP://Host/x", UrlKindHttp, "Host", "Host", "/x", 80, 80},
        {"jar:feed:http://h/x", "jar:feed:http://h/x", UrlKindHttp, "h", "h", "/x", 80, 80},
        {"mhtml:blob:https%3a//h/x", "mhtml:blob:https%3a//h/x", UrlKindHttp, "h", "h", "/x", 443, 443},
        {"ftp://ftp.lan/pub", "ftp://ftp.lan/pub", UrlKindFtp, "ftp.lan", "ftp.lan", "/pub", 80, 80},
        {"rtmp://media.lan:1935/live", "rtmp://media.lan:1935/live", UrlKindRtmp, "media.lan", "", "/live", 1935, -1},
        {"app:/Main.lmv", "app:/Main.lmv", UrlKindApp, "", "", "Main.lmv", -1, 80},
        {"app://localhost/x.lmv", "app://localhost/x.lmv", UrlKindApp, "", "", "x.lmv", -1, 80},
        {"app://other/x.lmv", "app://other/x.lmv", UrlKindApp, "", "", "other/x.lmv", -1, 80},
        {"app-storage:/save/slot1.dat", "app-storage:/save/slot1.dat", UrlKindAppStorage, "", "", "save/slot1.dat", -1,
         80},
        {"ad://x", "ad://x", UrlKindAd, "x", "", "", -1, 80},
        {"file:///Users/me/a%20b.lmv", "file:///Users/me/a%20b.lmv", UrlKindFile, "", "", "Users:me:a b.lmv", 80, 80},
        {"file://C|/x.lmv", "file://C|/x.lmv", UrlKindFile, "", "", "C::x.lmv", 80, 80},
        // A '%' without two hexadecimal digits ends a file path.
        {"file:///a/b%2", "file:///a/b%2", UrlKindFile, "", "", "a:b", 80, 80},
        {"//files.lan/share/x", "//files.lan/share/x", UrlKindNetworkShare, "files.lan", "", "/share/x", 80, 80},
        {"//server/share/x", "//server/share/x", UrlKindFile, "", "", "//server/share/x", 80, 80},
        {"//192.168.1.5/s", "//192.168.1.5/s", UrlKindFile, "", "", "//192.168.1.5/s", 80, 80},
        {"//203.0.113.5/s", "//203.0.113.5/s", UrlKindNetworkShare, "203.0.113.5", "", "/s", 80, 80},
        {"xyz:thing", "xyz:thing", UrlKindFile, "", "", "xyz:thing", 80, 80},
        // An unterminated bracket leaves the host empty; the path starts at the authority.
        {"http://[::1/x", "http://[::1/x", UrlKindHttp, "", "", "[::1/x", 80, 80},
        // A port of any length saturates instead of overflowing.
        {"http://h:99999999999999999999/", "http://h:99999999999999999999/", UrlKindHttp, "h", "h", "/", kSaturatedPort,
         kSaturatedPort},
    };
    for (const ParsedUrlCase& c : cases) {
        SCOPED_TRACE(c.text);
        const UrlResolution url(c.text);
        EXPECT_STREQ(url.url.c_str(), c.url);
        EXPECT_EQ(url.kind, c.kind);
        EXPECT_STREQ(url.host.c_str(), c.host);
        EXPECT_STREQ(url.serverHost.c_str(), c.serverHost);
        EXPECT_STREQ(url.path.c_str(), c.path);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(url.serverPort, c.serverPort);
    }
}

TEST(UrlResolutionTest, HierarchicalBases) {
    const std::pair<const char*, bool> cases[] = {
        {"app:/Main.lmv", false}, {"http://h/x", true},      {"file:///x", true},       {"C:\\dir\\m.lmv", true},
        {"c|/dir", true},         {"relative/x.lmv", false}, {"\\\\server\\x", true}, {"//files.lan/s", true},
    };
    for (const auto& [text, hierarchical] : cases) {
        EXPECT_EQ(UrlResolution(text).isHierarchical(), hierarchical) << text;
    }
}

// Joins against Python's urllib.parse.urljoin. The joining rules are the player's, not RFC 3986's;
// where they differ on purpose the row says so and gives our answer.
TEST(UrlResolutionTest, JoinsAgreeWithUrllibExceptWhereThePlayerDiffers) {
    const std::map<std::pair<std::string, std::string>, std::string> deliberate = {
        // "./" gets no treatment, and only leading "../" climbs.
        {{"http://h/a/b/", "./x"}, "http://h/a/b/./x"},
        {{"http://h/a/b/c", "g;x=1/../y"}, "http://h/a/b/g;x=1/../y"},
        // A query or fragment alone replaces the base's last segment.
        {{"https://h:8443/a/b", "?q"}, "https://h:8443/a/?q"},
        {{"http://h/a/b", "#frag"}, "http://h/a/#frag"},
        // Non-hierarchical bases are joined with a '/'; wrapper prefixes are looked through.
        {{"app:/Main.lmv", "img.png"}, "app:/Main.lmv/img.png"},
        {{"mhtml:http://h/a/page.mht", "part.png"}, "mhtml:http://h/a/part.png"},
    };
    const auto rows = testing::oracleRows("join");
    ASSERT_GE(rows.size(), 15u);
    for (const auto& row : rows) {
        const std::string base = testing::textOfOracleHex(row[0]);
        const std::string relative = testing::textOfOracleHex(row[1]);
        const std::string python = testing::textOfOracleHex(row[2]);
        SCOPED_TRACE(base + " + " + relative);
        const UrlResolution baseUrl(base);
        const UrlResolution joined(relative, &baseUrl, true);
        const auto different = deliberate.find({base, relative});
        if (different != deliberate.end()) {
            EXPECT_NE(python, different->second);
            EXPECT_STREQ(joined.url.c_str(), different->second.c_str());
        } else {
            EXPECT_STREQ(joined.url.c_str(), python.c_str());
        }
    }
}

// Hosts, ports and paths against urllib.parse.urlsplit. Hosts keep their letter case here (the
// sandbox rules compare them without case), IP literals are in their canonical text, and a port not
// written is the scheme's default. Where the user information holds a ':', `path` follows the user
// name's port (the record's `host`) and is not compared.
TEST(UrlResolutionTest, ServerHostsAndPortsAgreeWithUrlsplit) {
    const auto rows = testing::oracleRows("split");
    ASSERT_GE(rows.size(), 8u);
    for (const auto& row : rows) {
        const std::string text = testing::textOfOracleHex(row[0]);
        const std::string netloc = testing::textOfOracleHex(row[1]);
        std::string hostname = testing::textOfOracleHex(row[2]);
        SCOPED_TRACE(text);
        const UrlResolution url(text);
        IPAddress address;
        if (address.parse(hostname, false)) hostname = address.toString();
        std::string serverHost = url.serverHost.c_str();
        for (char& c : serverHost) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(serverHost, hostname);
        const int32_t defaultPort = text.starts_with("https:") ? 443 : 80;
        EXPECT_EQ(url.serverPort, row[3] == "-" ? defaultPort : std::stoi(row[3]));
        const std::size_t at = netloc.find('@');
        if (at == std::string::npos || netloc.substr(0, at).find(':') == std::string::npos) {
            EXPECT_STREQ(url.path.c_str(), testing::textOfOracleHex(row[4]).c_str());
        }
    }
}

TEST(UrlResolutionTest, JoinsOfThePlayer) {
    const struct {
        const char* base;
        const char* relative;
        const char* joined;
    } cases[] = {
        {"http://h/a/b/c.lmv", "\\\\server\\x", "http:\\\\server\\x"},
        {"file:///d/m.lmv", "//cdn/z", "file:////cdn/z"},
        {"file:///d/m.lmv", "\\\\srv\\s", "\\\\srv\\s"},
        {"http://h/a/b/c.lmv", "C:\\x", "C:\\x"},
        {"relative/dir/m.lmv", "x.png", "relative/dir/m.lmv/x.png"},
    };
    for (const auto& c : cases) {
        const UrlResolution base(c.base);
        EXPECT_STREQ(UrlResolution(c.relative, &base, true).url.c_str(), c.joined) << c.base << " + " << c.relative;
    }
    // A text without a scheme takes the kind of its base.
    const UrlResolution app("app:/Main.lmv");
    EXPECT_EQ(UrlResolution("img.png", &app, false).kind, UrlKindApp);
    // A record joined against itself, with its own text.
    UrlResolution self("http://h/a/b.lmv");
    self.set("c.lmv", &self, true);
    EXPECT_STREQ(self.url.c_str(), "http://h/a/c.lmv");
    self.set(self.url.c_str(), nullptr, false);
    EXPECT_STREQ(self.url.c_str(), "http://h/a/c.lmv");
}

TEST(UrlResolutionTest, HostTexts) {
    std::string url = "HTTPS://[2001:DB8::1]:65536/p";
    EXPECT_TRUE(canonicalizeUrlHost(url));
    EXPECT_EQ(url, "https://[2001:db8:0:0:0:0:0:1]/p");
    url = "ftp://name.lan:21/x";
    EXPECT_FALSE(canonicalizeUrlHost(url));
    url = "xmlsocket://127.000.0.1:843";
    EXPECT_TRUE(canonicalizeUrlHost(url));
    EXPECT_EQ(url, "xmlsocket://127.0.0.1:843");
    url = "http://[::1";
    EXPECT_FALSE(canonicalizeUrlHost(url));
    // Dropping the port must not make the text after it part of the host.
    for (const char* kept : {"http://10.0.0.1:99999.evil.lan/", "http://[::1]:99999x/", "https://[::1]:99999:/z"}) {
        url = kept;
        EXPECT_FALSE(canonicalizeUrlHost(url));
        EXPECT_EQ(url, kept);
    }
    url = "http://010.0.0.1:99999?q";
    EXPECT_TRUE(canonicalizeUrlHost(url));
    EXPECT_EQ(url, "http://10.0.0.1?q");
    // A canonical URL reads back unchanged, also when its query or fragment holds a '/' or ':'.
    const struct {
        const char* written;
        const char* canonical;
    } rewrites[] = {
        {"HTTPS://[0:0::4]:99294#\n+49/\\", "https://[::0.0.0.4]#\n+49/\\"},
        {"http://010.0.0.1:99999?q/r:5", "http://10.0.0.1?q/r:5"},
        {"http://[::1]?x:99/y", "http://[::1]?x:99/y"},
        {"ftp://[0::FFFF:1.2.3.4]:21#a/b", "ftp://[::ffff:1.2.3.4]:21#a/b"},
    };
    for (const auto& rewrite : rewrites) {
        url = rewrite.written;
        EXPECT_TRUE(canonicalizeUrlHost(url)) << rewrite.written;
        EXPECT_EQ(url, rewrite.canonical);
        EXPECT_TRUE(canonicalizeUrlHost(url)) << rewrite.canonical;
        EXPECT_EQ(url, rewrite.canonical);
    }

    EXPECT_EQ(hostToHttpURL("host.lan"), "http://host.lan");
    EXPECT_EQ(hostToHttpURL("010.0.0.1"), "http://10.0.0.1");
    EXPECT_EQ(hostToHttpURL("[0:0::1]"), "http://[::1]");
    EXPECT_EQ(hostToHttpURL("https://host.lan"), "https://host.lan");

    EXPECT_EQ(stripDefaultPort("http://h:80/x"), "http://h/x");
    EXPECT_EQ(stripDefaultPort("https://h:443/x?q"), "https://h/x?q");
    EXPECT_EQ(stripDefaultPort("https://h:80/x"), "https://h:80/x");
    EXPECT_EQ(stripDefaultPort("http://h:8080/x"), "http://h:8080/x");

    const UrlResolution secure("https://u:p@Host:8443/x?y#z");
    UrlResolution origin;
    ASSERT_TRUE(secure.extractOrigin(origin));
    EXPECT_STREQ(origin.url.c_str(), "https://u:p@Host:8443/");
    EXPECT_FALSE(UrlResolution("app:/x").extractOrigin(origin));
}

// The domain the sandbox rules compare: the lower-case host (an IP literal in its canonical text), and
// its super-domain form, which drops the first label of a name with two dots or more, trailing dots not
// counted, unless the name holds a '%'.
TEST(UrlResolutionTest, DomainsOfUrls) {
    const struct {
        const char* url;
        const char* exact;
        const char* superDomain;
    } cases[] = {
        {"http://site.lan/m.lmv", "site.lan", "site.lan"},
        {"http://WWW.Site.LAN:8080/m.lmv", "www.site.lan", "site.lan"},
        {"http://a.b.site.lan/m.lmv", "a.b.site.lan", "b.site.lan"},
        {"https://w.a.b.site.lan/m.lmv", "w.a.b.site.lan", "a.b.site.lan"},
        {"http://site.lan./m.lmv", "site.lan.", "site.lan."},
        {"http://site.lan../m.lmv", "site.lan..", "site.lan.."},
        {"http://www.site.lan./m.lmv", "www.site.lan.", "site.lan."},
        {"http://a%2eb.site.lan/m.lmv", "a%2eb.site.lan", "a%2eb.site.lan"},
        {"http://localhost/m.lmv", "localhost", "localhost"},
        {"http://192.168.010.20/m.lmv", "192.168.10.20", "192.168.10.20"},
        {"http://[0:0::1]/m.lmv", "[::1]", "[::1]"},
        {"ftp://files.site.lan/x", "files.site.lan", "site.lan"},
        {"rtmp://media.stream.lan/live", "media.stream.lan", "stream.lan"},
        {"http:///m.lmv", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(domainFromURL(c.url, true), c.exact) << c.url;
        EXPECT_EQ(domainFromURL(c.url, false), c.superDomain) << c.url;
    }
}

TEST(UrlResolutionTest, PathsBecomeFileUrls) {
    const struct {
        const char* path;
        bool keepQuery;
        const char* url;
    } cases[] = {
        {"http://h/x", false, "http://h/x"},
        {"/abs/movie.lmv", false, "file:///abs/movie.lmv"},
        {"Disk:folder:movie.lmv", false, "file:///Disk/folder/movie.lmv"},
        {"C:\\my dir\\a&b=c?.lmv", true, "file:///C/%5Cmy%20dir%5Ca&b=c?.lmv"},
        {"C:\\my dir\\a&b=c?.lmv", false, "file:///C/%5Cmy%20dir%5Ca%26b%3Dc%3F.lmv"},
        {"\\\\[::1]\\share", false, "file:///[::1]%5Cshare"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UrlResolution::pathToURL(c.path, true, c.keepQuery), c.url) << c.path;
    }
    UrlResolution url;
    url.setFromPathOrURL("Disk:folder:movie.lmv", true, false);
    EXPECT_STREQ(url.path.c_str(), "Disk:folder:movie.lmv");
}

TEST(UrlResolutionTest, LongUrlsParseWhole) {
    const std::string text = "http://h/" + std::string(8192, 'a');
    const UrlResolution url(text);
    EXPECT_EQ(url.path.length(), 8193);
}

}  // namespace
}  // namespace lumio
