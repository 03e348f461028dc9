#include "services/filesystem/FileErrorMapping.h"
#include "player/core/files/FileUrlConversion.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumio {
namespace {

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
    std::ifstream in(lumio::testing::sourcePath(__FILE__).parent_path() / "oracle" / "url_table.txt");
    std::vector<UrlOracleRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string hex, encoded;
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
        const std::string url = pathToFileUrl(row.path, "/home/someone");
        EXPECT_EQ(url, "file://" + row.encoded);
        // Both the URL as made and its fully decoded form give a rooted path back (a relative path's
        // first component would read as the URL's host).
        if (!row.path.starts_with("/")) continue;
        EXPECT_EQ(fileUrlToPath(url), row.path);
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
    EXPECT_EQ(pathToFileUrl("~/Documents/a b", "/home/some one"), "file:///home/some%20one/Documents/a%20b");
    EXPECT_EQ(pathToFileUrl("~", "/home/h"), "file:///home/h");
    EXPECT_EQ(pathToFileUrl("/x/~y", "/home/h"), "file:///x/~y");
}

TEST(FileErrorMappingTest, ErrnoTable) {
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
