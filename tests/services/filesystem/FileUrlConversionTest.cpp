/*
 * Checks path to file URL conversion and back, in a current and a legacy form, and the mapping
 * from errno to player errors. Python's quote is the independent reference for the encoding: the
 * current form is compared with a stored table, the legacy form with python3 run on the same paths
 * during the test. Hand-written rows then cover hosts, broken escapes, home paths and other
 * schemes.
 */
#include "services/filesystem/FileErrorMapping.h"
#include "base/files/FileUrlConversion.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumio {
namespace {

// Takes two digits for each byte, so "2f61" gives "/a". An odd last digit is dropped.
std::string bytesOfHexForUrlTest(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

struct UrlOracleRow {
    std::string path;
    std::string encoded;
};

// The table made once by Python's urllib.parse.quote (oracle/make_url_table.py).
std::vector<UrlOracleRow> urlOracleTable() {
    // A table that cannot be opened gives no rows, which the callers catch by asking for at least
    // ten before they loop.
    std::ifstream in(lumio::testing::sourcePath(__FILE__).parent_path() / "oracle" / "url_table.txt");
    std::vector<UrlOracleRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string hex, encoded;
        // Fields are split at white space. The path is stored as hex so that a space or line break
        // in it cannot split the row.
        fields >> hex >> encoded;
        rows.push_back({bytesOfHexForUrlTest(hex), encoded});
    }
    return rows;
}

TEST(FileUrlConversionTest, EncodingAgreesWithTheOracleAndEveryPathComesBack) {
    const std::vector<UrlOracleRow> rows = urlOracleTable();
    ASSERT_GE(rows.size(), 10u);
    for (const UrlOracleRow& row : rows) {
        SCOPED_TRACE(row.encoded);
        EXPECT_EQ(percentEncodePath(row.path), row.encoded);
        // A table path that began with "~/" would be expanded to the home given here and no longer
        // match its row.
        const std::string url = pathToFileUrl(row.path, "/home/someone");
        EXPECT_EQ(url, "file://" + row.encoded);
        // Both the URL as made and its fully decoded form give a rooted path back (a relative path's
        // first component would read as the URL's host).
        if (!row.path.starts_with("/")) continue;
        EXPECT_EQ(fileUrlToPath(url), row.path);
        // A path with its own '%' cannot be decoded twice: "/a%20" is encoded as "/a%2520", the
        // first decoding gives "/a%20" and the second "/a ".
        if (row.path.find('%') == std::string::npos) {
            EXPECT_EQ(fileUrlToPath(percentDecode(url)), row.path);
        }
    }
}

TEST(FileUrlConversionTest, UrlFormsAndHome) {
    struct Case {
        const char* url;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"file:///a%20b/c%23d", "/a b/c#d"},
        {"file://localhost/a/b", "/a/b"},   // a host before the path is dropped
        {"file:///x%3Ay", "/x:y"},          // an encoded colon in the path stays a colon
        {"file:///bad%zz%4", "/bad%zz%4"},  // broken escapes stay as written
        {"file://", "/"},
        {"http://host/a", std::nullopt},
        {"/not/a/url", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(fileUrlToPath(c.url), c.path);
    }
    // The home is put in before encoding, so the space in "/home/some one" is encoded along with
    // the rest.
    EXPECT_EQ(pathToFileUrl("~/Documents/a b", "/home/some one"), "file:///home/some%20one/Documents/a%20b");
    EXPECT_EQ(pathToFileUrl("~", "/home/h"), "file:///home/h");
    // Only a leading '~' stands for the home; elsewhere it is an ordinary character and is left
    // unencoded.
    EXPECT_EQ(pathToFileUrl("/x/~y", "/home/h"), "file:///x/~y");
}

// The older forms leave ; : @ & = + $ and , as written: Python's quote keeping those as well is the
// oracle for every path of the table, run here on the table's own bytes.
TEST(FileUrlConversionTest, LegacyEncodingAgreesWithTheOracleAndRootedPathsComeBack) {
    const std::vector<UrlOracleRow> rows = urlOracleTable();
    ASSERT_GE(rows.size(), 10u);
    std::string hexes;
    for (const UrlOracleRow& row : rows) {
        for (const char c : row.path) {
            static constexpr char kHex[] = "0123456789abcdef";
            // The cast comes first because char may be signed, and a negative value would index
            // outside kHex. Byte 0xE9 gives "e9".
            hexes += kHex[static_cast<uint8_t>(c) >> 4];
            hexes += kHex[static_cast<uint8_t>(c) & 0xF];
        }
        hexes += ' ';
    }
    // The text passes through C++, the shell and Python. The shell receives \" and \$ inside its
    // double quotes, so Python sees plain quotes and a '$' that was not expanded. One line is
    // printed for each argument, in order.
    const std::string command = "python3 -c \"import sys; from urllib.parse import quote; "
                                "[print(quote(bytes.fromhex(h), safe=\\\"/!'()*;:@&=+\\$,\\\")) for h in sys.argv[1:]]\" " +
                                hexes;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    // popen succeeds once the shell starts, even if python3 is not there; only the exit status
    // shows that the script ran.
    ASSERT_EQ(::pclose(pipe), 0) << output;
    std::istringstream lines(output);
    for (const UrlOracleRow& row : rows) {
        std::string expected;
        // Lines are matched to rows by position, so output that ends early stops the test.
        ASSERT_TRUE(std::getline(lines, expected));
        SCOPED_TRACE(expected);
        EXPECT_EQ(percentEncodeLegacyPath(row.path), expected);
        if (!row.path.starts_with("/")) continue;
        // The legacy URL drops one final slash, so "/dir/" comes back as "/dir", while "/" is
        // kept.
        std::string kept = row.path;
        if (kept.size() > 1 && kept.back() == '/') kept.pop_back();
        const std::string url = pathToFileUrlLegacy(row.path, "/home/h");
        EXPECT_EQ(fileUrlToPathLegacy(url), kept);
    }
}

TEST(FileUrlConversionTest, LegacyUrlFormsDifferFromTheCurrentOnes) {
    struct Case {
        const char* path;
        const char* legacyUrl;
        const char* currentUrl;
    };
    // The forms part in the first two rows, over reserved characters and the final slash. They
    // agree in the last two: the root keeps its slash, and '?' and '#' are encoded by both.
    const Case cases[] = {
        {"/a;b:c@d&e=f+g$h,i", "file:///a;b:c@d&e=f+g$h,i", "file:///a%3Bb%3Ac%40d%26e%3Df%2Bg%24h%2Ci"},
        {"/dir/", "file:///dir", "file:///dir/"},  // no final '/' but the root's
        {"/", "file:///", "file:///"},
        {"~/q?r#s", "file:///home/h/q%3Fr%23s", "file:///home/h/q%3Fr%23s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pathToFileUrlLegacy(c.path, "/home/h"), c.legacyUrl);
        EXPECT_EQ(pathToFileUrl(c.path, "/home/h"), c.currentUrl);
    }
    // A final slash is dropped on the way back too, so "/c%20d/" ends as "/c d".
    const std::pair<const char*, std::optional<std::string>> urls[] = {
        {"file:///a;b/c%20d/", "/a;b/c d"},
        {"file://localhost/x%3Ay", "/x:y"},
        {"file:///a?b", "/a?b"},  // a '?' is part of the path, not a query
        {"file://", "/"},
        {"http://host/a", std::nullopt},
    };
    for (const auto& [url, path] : urls) {
        SCOPED_TRACE(url);
        EXPECT_EQ(fileUrlToPathLegacy(url), path);
    }
}

TEST(FileErrorMappingTest, ErrnoTable) {
    // Several errno values share one error, and 0, where no cause was recorded, gives the same
    // general error as EIO.
    const std::pair<int, PlayerError> cases[] = {
        {EPERM, PlayerError::NotFile},
        {ENOENT, PlayerError::FileDirectoryDoesNot},
        {EACCES, PlayerError::FileDirectoryAccessDenied},
        {EBUSY, PlayerError::FileDirectoryUse},
        {EEXIST, PlayerError::MoveCopyDestinationAlready},
        {ENOTDIR, PlayerError::NotDirectory},
        {EINVAL, PlayerError::IllegalPathName},
        {ELOOP, PlayerError::IllegalPathName},
        {ENAMETOOLONG, PlayerError::IllegalPathName},
        {ENOSPC, PlayerError::InsufficientFileSpace},
        {EDQUOT, PlayerError::InsufficientFileSpace},
        {EROFS, PlayerError::ReadWriteProtectedMedia},
        {ENOTEMPTY, PlayerError::DirectoryNotEmpty},
        {EIO, PlayerError::FileIOError},
        {0, PlayerError::FileIOError},
    };
    for (const auto& [error, expected] : cases) {
        EXPECT_EQ(static_cast<int>(fileErrorOfErrno(error)), static_cast<int>(expected)) << "errno " << error;
    }
}

}  // namespace
}  // namespace lumio
