#include "services/filesystem/PlatformFileManager.h"
#include "FileSandboxTestSupport.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <thread>

namespace lumio {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh temporary tree whose "home", "data" and "tmp" folders are HOME,
// XDG_DATA_HOME and TMPDIR.
class PlatformFileManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(sandbox_.root().empty()); }

    [[nodiscard]] std::string at(const std::string& relative) const { return (sandbox_.root() / relative).string(); }
    void write(const std::string& relative, const std::string& text = "x") const {
        fs::create_directories(fs::path(at(relative)).parent_path());
        std::ofstream(at(relative)) << text;
    }
    // The first line a command prints (coreutils as the oracle).
    [[nodiscard]] static std::string firstLineOf(const std::string& command) {
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string text;
        char buffer[512];
        if (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) text = buffer;
        if (pipe != nullptr) ::pclose(pipe);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    testing::TemporaryFileSandbox sandbox_;
    PlatformFileManager files_;
};

TEST_F(PlatformFileManagerTest, WellKnownDirectoriesComeFromTheEnvironment) {
    EXPECT_EQ(PlatformFileManager::homeDirectory(), at("home"));
    EXPECT_EQ(PlatformFileManager::documentsDirectory(), at("home") + "/Documents");
    EXPECT_EQ(PlatformFileManager::temporaryDirectory(), at("tmp"));
    EXPECT_EQ(PlatformFileManager::storageBaseDirectory(), at("data"));
    EXPECT_EQ(PlatformFileManager::applicationStorageDirectory("com.example.game", ""),
              at("data") + "/com.example.game/Local Store");
    EXPECT_EQ(PlatformFileManager::applicationStorageDirectory("com.example.game", "PUB1"),
              at("data") + "/com.example.game.PUB1/Local Store");
}

TEST_F(PlatformFileManagerTest, ListingsShowTheTopLevelWithHiddenEntriesInComposedForm) {
    write("list/a");
    write("list/.hidden");
    write("list/sub/nested");
    write("list/e\xCC\x81t\xC3\xA9");  // "e" and a combining acute, then a composed "é"
    std::set<std::string> names;
    std::set<std::string> directories;
    DirectoryEntry entry;
    std::unique_ptr<DirectoryEnumerator> listing = PlatformFileManager::findFirst(at("list"), entry);
    ASSERT_NE(listing, nullptr);
    do {
        names.insert(entry.name);
        if (entry.isDirectory) directories.insert(entry.name);
    } while (listing->next(entry));
    EXPECT_EQ(names, (std::set<std::string>{"a", ".hidden", "sub", "\xC3\xA9t\xC3\xA9"}));
    EXPECT_EQ(directories, std::set<std::string>{"sub"});
    EXPECT_EQ(firstLineOf("ls -A '" + at("list") + "' | wc -l"), std::to_string(names.size()));

    fs::create_directory(at("empty"));
    EXPECT_EQ(PlatformFileManager::findFirst(at("empty"), entry), nullptr);
    EXPECT_EQ(PlatformFileManager::findFirst(at("missing"), entry), nullptr);
}

TEST_F(PlatformFileManagerTest, QueriesOfWhatIsAtAPath) {
    write("data/file.bin", "12345");
    fs::create_symlink(at("data/file.bin"), at("data/link"));
    EXPECT_EQ(PlatformFileManager::fileSize(at("data/file.bin")), 5);
    EXPECT_EQ(std::to_string(*PlatformFileManager::fileSize(at("data/link"))),
              firstLineOf("stat -L -c %s '" + at("data/link") + "'"));
    EXPECT_TRUE(PlatformFileManager::isSymbolicLink(at("data/link")));
    EXPECT_FALSE(PlatformFileManager::isSymbolicLink(at("data/file.bin")));
    EXPECT_EQ(PlatformFileManager::access(at("data/file.bin")), 3);
    EXPECT_EQ(PlatformFileManager::access(at("data/none")), 0);
    write("data/.dot");
    EXPECT_TRUE(files_.isHidden(at("data/.dot")));
    EXPECT_FALSE(files_.isHidden(at("data/file.bin")));
    EXPECT_FALSE(files_.isHidden(at("data/.none")));
    EXPECT_EQ(files_.lastError(), 3003);
    EXPECT_TRUE(PlatformFileManager::spaceAvailable(at("data")).has_value());
}

TEST_F(PlatformFileManagerTest, TemporaryItemsAreUniqueWithTheirModes) {
    std::string first;
    std::string second;
    ASSERT_TRUE(files_.createTempFile(first));
    ASSERT_TRUE(files_.createTempFile(second));
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(at("tmp") + "/LumioTmp.", 0), 0U) << first;
    EXPECT_EQ(firstLineOf("stat -c '%a %F' '" + first + "'"), "644 regular empty file");
    std::string directory;
    ASSERT_TRUE(files_.createTempDirectory(directory));
    EXPECT_EQ(firstLineOf("stat -c '%a %F' '" + directory + "'"), "755 directory");
    // A file's directory is made first; a directory's is not.
    std::string inside;
    EXPECT_TRUE(files_.createTempFileIn(at("made/here"), inside));
    EXPECT_TRUE(fs::is_regular_file(inside));
    EXPECT_FALSE(files_.createTempDirectoryIn(at("not/there"), inside));
    EXPECT_EQ(files_.lastError(), 2038);
    std::string name;
    ASSERT_TRUE(PlatformFileManager::makeTempName(name));
    EXPECT_EQ(name.rfind("/tmp/temp.", 0), 0U);
    fs::remove(name);
}

TEST_F(PlatformFileManagerTest, CanonicalPathsTakeTheNamesOnDisk) {
    write("Tree/Inner/File.txt");
    fs::create_symlink("Inner/File.txt", at("Tree/relative"));
    struct Case {
        std::string path;
        bool found;
        std::string canonical;
    };
    const Case cases[] = {
        {at("tree/INNER/file.TXT"), true, at("Tree/Inner/File.txt")},
        {at("Tree/./Inner/../Inner/File.txt"), true, at("Tree/Inner/File.txt")},
        {at("Tree/relative"), true, at("Tree/Inner/File.txt")},
        {at("Tree/Missing/File.txt"), false, ""},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(PlatformFileManager::getCanonicalPath(path), c.found) << c.path;
        if (c.found) {
            EXPECT_EQ(path, c.canonical) << c.path;
        }
    }
}

// The root is found within 30 steps: a path of 29 components reaches it, one of 30 does not.
TEST(PlatformFileManagerRootTest, TheRootOfAPath) {
    auto deep = [](int components) {
        std::string path;
        for (int i = 0; i < components; ++i) path += "/d";
        return path;
    };
    struct Case {
        std::string path;
        bool found;
    };
    const Case cases[] = {{"/", true},        {"/usr/lib/file", true}, {"/usr/lib/", true}, {deep(29), true},
                          {deep(30), false}, {"relative/path", false}, {"", false}};
    for (const Case& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(PlatformFileManager::findRoot(path), c.found) << c.path;
        EXPECT_EQ(path, c.found ? "/" : c.path) << c.path;
    }
}

TEST_F(PlatformFileManagerTest, OpeningFollowsTheRequestsFlags) {
    write("open/existing", "abcdef");
    fs::create_directory(at("open/folder"));
    struct Case {
        const char* name;
        uint32_t flags;
        bool opens;
        int32_t error;  // lastError when it does not open (0: none recorded)
    };
    const Case cases[] = {
        {"existing", kFileRead, true, 0},
        {"existing", kFileRead | kFileCreate, false, 0},  // create only with write
        {"existing", 0x04 | kFileRead, false, 0},         // an unknown bit
        {"folder", kFileRead, false, 3006},
        {"missing", kFileRead, false, 3003},
        {"created", kFileWrite | kFileCreate, true, 0},
    };
    for (const Case& c : cases) {
        PlatformFileManager files;
        const std::unique_ptr<PlatformFile> file = files.openFile(at(std::string("open/") + c.name), c.flags);
        EXPECT_EQ(file != nullptr, c.opens) << c.name << " " << c.flags;
        if (!c.opens) {
            EXPECT_EQ(files.lastError(), c.error) << c.name << " " << c.flags;
        }
    }
    EXPECT_TRUE(fs::is_regular_file(at("open/created")));
    const std::unique_ptr<PlatformFile> appended = files_.openFile(at("open/existing"), kFileWrite | kFileAppend);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(appended->position(), 6);
    const std::unique_ptr<PlatformFile> truncated = files_.openFile(at("open/existing"), kFileWrite | kFileTruncate);
    ASSERT_NE(truncated, nullptr);
    EXPECT_EQ(fs::file_size(at("open/existing")), 0U);
    if (::geteuid() != 0) {  // permissions do not hold back the superuser
        fs::permissions(at("open/existing"), fs::perms::none);
        EXPECT_EQ(files_.openFile(at("open/existing"), kFileRead), nullptr);
        EXPECT_EQ(files_.lastError(), 3001);
    }
    std::string temporaryPath;
    {
        const std::unique_ptr<PlatformFile> temporary = files_.openTemporaryFile();
        ASSERT_NE(temporary, nullptr);
        temporaryPath = temporary->path();
        EXPECT_TRUE(fs::exists(temporaryPath));
    }
    EXPECT_FALSE(fs::exists(temporaryPath));
}

// A read-only open of a missing path tries its colon form; writes, and paths that exist as written, never
// do.
TEST_F(PlatformFileManagerTest, AMissingPathIsReadInItsColonForm) {
    write("colon/plain", "posix");
    write("colon/x:y", "as written");
    const std::string root = sandbox_.root().string();
    ASSERT_EQ(root.find(':'), std::string::npos);
    std::string colonRoot = root.substr(1);
    std::replace(colonRoot.begin(), colonRoot.end(), '/', ':');
    EXPECT_EQ(PlatformFileManager::colonPathToPosix(colonRoot + ":colon:plain"), at("colon/plain"));
    // Rooted paths and paths whose components are empty, stay or climb are no colon form.
    for (const std::string& unchanged : {std::string("/no/colons"), at("colon") + "/:..:..:..:..:etc:passwd",
                                         std::string("a:..:etc"), std::string("a::b"), std::string("a:.:b"),
                                         std::string("a:"), std::string(":a")}) {
        EXPECT_EQ(PlatformFileManager::colonPathToPosix(unchanged), unchanged);
    }
    struct Case {
        std::string path;
        uint32_t flags;
        std::string opened;  // the path of the opened file; empty: it does not open
    };
    const Case cases[] = {
        {colonRoot + ":colon:plain", kFileRead, at("colon/plain")},
        {colonRoot + ":colon:plain", kFileRead | kFileWrite, ""},
        {at("colon/new:file"), kFileWrite | kFileCreate, at("colon/new:file")},  // made as written
        {at("colon/x:y"), kFileRead, at("colon/x:y")},
        {colonRoot + ":colon:missing", kFileRead, ""},
        {at("colon") + "/:..:..:..:..:..:..:..:..:..:..:etc:passwd", kFileRead, ""},
        {colonRoot + ":colon:..:colon:plain", kFileRead, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.flags));
        PlatformFileManager files;
        const std::unique_ptr<PlatformFile> file = files.openFile(c.path, c.flags);
        ASSERT_EQ(file != nullptr, !c.opened.empty());
        if (file) {
            EXPECT_EQ(file->path(), c.opened);
        } else {
            EXPECT_EQ(files.lastError(), 3003);
        }
    }
    std::ifstream plain(at("colon/plain"));
    std::string text;
    std::getline(plain, text);
    EXPECT_EQ(text, "posix");
}

// The backup mark is an extended attribute other programs see (Python's os.listxattr as the oracle), on
// files and directories alike; clearing it twice is no failure, a missing item fails both ways.
TEST_F(PlatformFileManagerTest, TheBackupMarkIsAnAttributeOfTheItem) {
    write("backup/file");
    if (::setxattr(at("backup/file").c_str(), "user.probe", "1", 1, 0) != 0 && errno == ENOTSUP) {
        GTEST_SKIP() << "the temporary folder's file system takes no user extended attributes";
    }
    (void)::removexattr(at("backup/file").c_str(), "user.probe");
    const auto marked = [](const std::string& path) {
        return firstLineOf("python3 -c \"import os, sys; print('user.lumio.excludedFromBackup' in os.listxattr(sys.argv[1]))\" '" +
                           path + "' 2>&1");
    };
    for (const std::string& item : {at("backup/file"), at("backup")}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(PlatformFileManager::isExcludedFromBackup(item));
        ASSERT_TRUE(PlatformFileManager::setExcludedFromBackup(item, true)) << "no user attributes here";
        EXPECT_TRUE(PlatformFileManager::isExcludedFromBackup(item));
        EXPECT_EQ(marked(item), "True");
        EXPECT_TRUE(PlatformFileManager::setExcludedFromBackup(item, false));
        EXPECT_TRUE(PlatformFileManager::setExcludedFromBackup(item, false));
        EXPECT_FALSE(PlatformFileManager::isExcludedFromBackup(item));
        EXPECT_EQ(marked(item), "False");
    }
    EXPECT_FALSE(PlatformFileManager::setExcludedFromBackup(at("backup/missing"), true));
    EXPECT_FALSE(PlatformFileManager::setExcludedFromBackup(at("backup/missing"), false));
    EXPECT_FALSE(PlatformFileManager::isExcludedFromBackup(at("backup/missing")));
}

// A store folder named after renamed content is linked to the folder named after the program, only
// when it is missing, its name is the setting's last component and the program's folder exists; the
// objects stored there are then read through the link (readlink and cat as the oracles). A link left
// from an earlier run whose folder was deleted is replaced when the program's folder is back and
// removed otherwise, its target untouched, so that a plain folder can be made there.
TEST_F(PlatformFileManagerTest, AMissingContentFolderIsLinkedToTheProgramsFolder) {
    enum class Content { Missing, Folder, DanglingLink };
    enum class Program { Missing, Folder, File };
    struct Case {
        const char* name;
        const char* setting;
        Content content;
        Program program;
        bool linked;
    };
    const Case cases[] = {
        {"linked", "Game/Main.lmv", Content::Missing, Program::Folder, true},
        {"folder exists", "Game/Main.lmv", Content::Folder, Program::Folder, false},
        {"other content", "Game/Other.lmv", Content::Missing, Program::Folder, false},
        {"no setting", "", Content::Missing, Program::Folder, false},
        {"no program folder", "Game/Main.lmv", Content::Missing, Program::Missing, false},
        {"program item is a file", "Game/Main.lmv", Content::Missing, Program::File, false},
        {"dangling link, program folder back", "Game/Main.lmv", Content::DanglingLink, Program::Folder, true},
        {"dangling link, no program folder", "Game/Main.lmv", Content::DanglingLink, Program::Missing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string store = std::string("store-") + c.name;
        fs::create_directories(at(store));
        if (c.program == Program::Folder) write(store + "/Game.lmv/save.sol", "kept");
        if (c.program == Program::File) write(store + "/Game.lmv", "a file");
        if (c.content == Content::Folder) write(store + "/Main.lmv/other.sol");
        if (c.content == Content::DanglingLink) fs::create_symlink(at(store + "/Gone.lmv"), at(store + "/Main.lmv"));
        const std::string path = at(store + "/Main.lmv/save.sol");
        EXPECT_EQ(PlatformFileManager::linkInitialContentPath(path, c.setting, "Game"), c.linked);
        const std::string target = firstLineOf("readlink '" + at(store + "/Main.lmv") + "'");
        EXPECT_EQ(target, c.linked ? at(store + "/Game.lmv") : "");
        if (c.linked) {
            EXPECT_EQ(firstLineOf("cat '" + path + "'"), "kept");
        }
        // The store can make its folder now, and the program's item is left as it was.
        std::error_code error;
        fs::create_directories(at(store + "/Main.lmv"), error);
        EXPECT_FALSE(error) << error.message();
        EXPECT_FALSE(fs::exists(at(store + "/Gone.lmv")));
        if (c.program == Program::File) {
            EXPECT_EQ(firstLineOf("cat '" + at(store + "/Game.lmv") + "'"), "a file");
        }
    }
    EXPECT_FALSE(PlatformFileManager::linkInitialContentPath(at("store-linked/Main.lmv/save.sol"), "Game/Main.lmv", ""));
}

// The open's two threads: this one begins the mark as the script's does, a thread of its own makes the
// file and finishes the mark as the worker does, one step at a time. The path reads marked from the
// begin on; the file gets the mark unless the open failed, and a flag set meanwhile, before or after
// the file is there, is the mark it gets.
TEST_F(PlatformFileManagerTest, AFileMadeForAMarkReadsMarkedUntilTheMarkIsPlaced) {
    write("pending/probe");
    if (::setxattr(at("pending/probe").c_str(), "user.probe", "1", 1, 0) != 0 && errno == ENOTSUP) {
        GTEST_SKIP() << "the temporary folder's file system takes no user extended attributes";
    }
    enum class Flag { None, ClearedBeforeMade, ClearedAfterMade, SetAfterClearing };
    struct Case {
        const char* name;
        bool made;
        Flag flag;
        bool markedAfter;
    };
    const Case cases[] = {
        {"made", true, Flag::None, true},
        {"open failed", false, Flag::None, false},
        {"flag cleared before the file is made", true, Flag::ClearedBeforeMade, false},
        {"flag cleared once the file is made", true, Flag::ClearedAfterMade, false},
        {"flag cleared and set again before the file is made", true, Flag::SetAfterClearing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string relative = std::string("pending/") + c.name;
        const std::string path = at(relative);
        std::promise<void> makeFile;
        std::promise<void> fileMade;
        std::promise<void> finish;
        PlatformFileManager::beginMarkedCreation(path);
        std::thread opener([&] {
            makeFile.get_future().wait();
            if (c.made) write(relative);
            fileMade.set_value();
            finish.get_future().wait();
            PlatformFileManager::finishMarkedCreation(path, c.made);
        });
        EXPECT_TRUE(PlatformFileManager::isExcludedFromBackup(path)) << "before the file exists";
        if (c.flag == Flag::ClearedBeforeMade || c.flag == Flag::SetAfterClearing) {
            EXPECT_TRUE(PlatformFileManager::setExcludedFromBackup(path, false)) << "taken for the file to come";
            EXPECT_FALSE(PlatformFileManager::isExcludedFromBackup(path));
        }
        if (c.flag == Flag::SetAfterClearing) {
            EXPECT_TRUE(PlatformFileManager::setExcludedFromBackup(path, true));
        }
        makeFile.set_value();
        fileMade.get_future().wait();
        EXPECT_EQ(PlatformFileManager::isExcludedFromBackup(path), c.flag != Flag::ClearedBeforeMade)
            << "made, the mark not placed yet";
        if (c.flag == Flag::ClearedAfterMade) {
            EXPECT_TRUE(PlatformFileManager::setExcludedFromBackup(path, false));
        }
        finish.set_value();
        opener.join();
        EXPECT_EQ(PlatformFileManager::isExcludedFromBackup(path), c.markedAfter);
        EXPECT_EQ(::getxattr(path.c_str(), "user.lumio.excludedFromBackup", nullptr, 0) >= 0, c.markedAfter);
    }
}

}  // namespace
}  // namespace lumio
