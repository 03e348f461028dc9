/*
 * Runs a table of URLs, each with a base and one application record, through resolveLocalUrl and
 * checks two separate answers: whether the URL is local, and which decoded path it names, if any.
 */
#include "api/net/LocalUrlPaths.h"

#include "player/core/ApplicationRecord.h"
#include "platform/os/UserDirectories.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumio {
namespace {

// Script loads name files by URL: "app:/" inside the application's folder, "app-storage:/" inside its
// storage folder (where File.applicationStorageDirectory writes), neither letting a path climb out.
TEST(LocalUrlPathsTest, ApplicationAndStorageUrlsNameFilesInsideTheirFolders) {
    ApplicationRecord application;
    application.applicationId = "lumio.test.urls";
    application.applicationDirectory = "/opt/urls";
    // Derived from the same application id as the record, so the expected paths follow the storage
    // folder of whatever machine runs the test.
    const std::string storage = platform::applicationStorageDirectory(application.applicationId, "").string();
    struct Case {
        const char* url;
        const char* base;
        bool local;
        std::optional<std::string> path;
    };
    // A refused climb stays local but has no path; only the http row is not local. Escapes count
    // as decoded: in "saves/%2e%2e/%2e%2e/escape.txt" the first ".." cancels "saves" and the
    // second would leave the storage folder. A relative URL replaces the last part of its base.
    const Case cases[] = {
        {"app:/movie.lmv", "", true, "/opt/urls/movie.lmv"},
        {"app-storage:/saves/movie.lmv", "", true, storage + "/saves/movie.lmv"},
        {"app-storage:/a%20b.txt?x=1#top", "", true, storage + "/a b.txt"},
        {"other.txt", "app-storage:/saves/movie.lmv", true, storage + "/saves/other.txt"},
        {"app-storage:/../escape.txt", "", true, std::nullopt},
        {"app-storage:/saves/%2e%2e/%2e%2e/escape.txt", "", true, std::nullopt},
        {"app:/../escape.txt", "", true, std::nullopt},
        {"file:///srv/x.txt", "", true, "/srv/x.txt"},
        {"file:///srv/a%20b.txt?q", "", true, "/srv/a b.txt"},
        {"/srv/plain.txt", "", true, "/srv/plain.txt"},
        // A NUL would open another file than the one the URL shows.
        {"file:///srv/x.url%00.png", "", true, std::nullopt},
        {"http://127.0.0.1/x.txt", "", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const LocalUrlTarget target = resolveLocalUrl(c.url, c.base, application);
        // EXPECT lets the remaining rows run after a mismatch, so the URL is printed to identify
        // the row.
        EXPECT_EQ(target.local, c.local) << c.url;
        EXPECT_EQ(target.path, c.path) << c.url;
    }
}

// With no application id set, the URL must still count as local, just without a path.
TEST(LocalUrlPathsTest, StorageUrlsNameNoFileOutsideAnApplication) {
    const LocalUrlTarget target = resolveLocalUrl("app-storage:/x.txt", "", ApplicationRecord{});
    EXPECT_TRUE(target.local);
    EXPECT_EQ(target.path, std::nullopt);
}

}  // namespace
}  // namespace lumio
