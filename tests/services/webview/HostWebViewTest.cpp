/*
 * Tables of cases check two text functions: one takes the scheme from an address, the other the
 * title from a page. The scheme found feeds the support check, so a misread scheme can fail both
 * expectations.
 */
#include <gtest/gtest.h>

#include <string>

#include "api/media/HostWebView.h"

namespace lumio {
namespace {

TEST(HostWebViewSchemes, SchemesAreReadAndRefusedByTheTable) {
    struct Case {
        const char* url;
        const char* scheme;
        bool supported;
    };
    // A leading slash alone makes a path count as file, while text with no usable colon gives an
    // empty, unsupported scheme. At the length limit, 30 letters put the colon at character 31,
    // which still counts; 32 letters put it at 33.
    const Case cases[] = {
        {"http://a/b", "http", true},
        {"HTTPS://a", "https", true},
        {"file:///tmp/x.html", "file", true},
        {"/tmp/x.html", "file", true},
        {"data:text/html,hi", "data", true},
        {"javascript:void(0)", "javascript", true},
        {"about:blank", "about", true},
        {"tel:+49", "tel", false},
        {"sms:1", "sms", false},
        {"app:/index.html", "app", false},
        {"app-storage:/x", "app-storage", false},
        {"relative/page.html", "", false},
        {"", "", false},
        // A colon past the first 31 characters ends no scheme.
        {"abcdefghijklmnopqrstuvwxyzabcdef:x", "", false},
        {"abcdefghijklmnopqrstuvwxyzabcd:x", "abcdefghijklmnopqrstuvwxyzabcd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(webViewSchemeOf(c.url), c.scheme);
        EXPECT_EQ(webViewSchemeSupported(webViewSchemeOf(c.url)), c.supported);
    }
}

TEST(HostWebViewTitles, TheFirstTitleElementIsReadAndTidied) {
    struct Case {
        const char* page;
        const char* title;
    };
    // A longer tag name such as titlebar must not match, &copy; stays as written, and a title
    // without its end tag runs to the end of the text.
    const Case cases[] = {
        {"<html><head><title>Plain</title></head></html>", "Plain"},
        {"<TITLE lang=\"en\">\n  Two\t words  </TITLE>", "Two words"},
        {"<titlebar>no</titlebar><title>yes</title>", "yes"},
        {"<title>A &amp; B &lt;c&gt; &quot;d&quot; &#39;e&#39; &copy;</title>", "A & B <c> \"d\" 'e' &copy;"},
        {"<title>first</title><title>second</title>", "first"},
        {"<title>cut off", "cut off"},
        {"<body>no title</body>", ""},
        {"<title></title>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(htmlPageTitle(c.page), c.title);
    }
}

}  // namespace
}  // namespace lumio
