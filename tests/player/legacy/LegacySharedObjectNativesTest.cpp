#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacySharedObjectNatives.h"
#include "player/vm/PlayerLegacyRuntime.h"
#include "tests/player/legacy/LegacyLoadsFixture.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;
namespace so = legacy_shared_object;

constexpr uint32_t kSharedObjectClass = 2106;

// What "System".onStatus heard: code, level and description of each status object.
std::vector<std::string>& statusLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Local shared objects of legacy content on a real player, stored below a store folder of the test.
class LegacySharedObjectNativesTest : public LegacyLoadsFixture {
protected:
    void SetUp() override {
        LegacyLoadsFixture::SetUp();
        statusLines().clear();
        store_ = fs::temp_directory_path() / ("legacy_shared_objects_" + std::to_string(::getpid()));
        fs::remove_all(store_);
        const char* previous = std::getenv("XDG_DATA_HOME");
        if (previous != nullptr) previousStore_ = previous;
        ::setenv("XDG_DATA_HOME", store_.c_str(), 1);
        loadMovie(8);
        enter("http://site.lan/games/m.lmv");
    }
    void TearDown() override {
        if (!stopped_) runtime().setCurrentSecurityContext(nullptr);
        if (previousStore_) {
            ::setenv("XDG_DATA_HOME", previousStore_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        fs::remove_all(store_);
        LegacyLoadsFixture::TearDown();
    }

    // Runs what follows as content of the URL.
    void enter(const std::string& url) {
        runtime().setCurrentSecurityContext(table_.contextForURL(UrlResolution(url), 8, true, 1));
    }
    static ScriptAtom objectValue(ScriptObject* object) {
        ScriptAtom atom;
        atom.makeObject(object);
        return atom;
    }
    // getLocal on a new plain object held by holder: the object when the call answered true, else null.
    ScriptObject* getLocal(RCScriptAtom& holder, const std::vector<ScriptAtom>& rest) {
        ScriptObject* target = runtime().newPlainObject();
        holder.setObject(target);
        std::vector<ScriptAtom> args{objectValue(target)};
        args.insert(args.end(), rest.begin(), rest.end());
        const ScriptAtom answer = callNative(kSharedObjectClass, so::kGetLocal, ScriptAtom::undefined(), args);
        return answer.toBoolean(runtime()) ? target : nullptr;
    }
    ScriptAtom call(ScriptObject& object, int64_t method, const std::vector<ScriptAtom>& args = {}) {
        return callNative(kSharedObjectClass, static_cast<uint32_t>(method), objectValue(&object), args);
    }
    ScriptObject& dataOf(ScriptObject& object) {
        ScriptObject* data = NativeCallRecord::objectOfValue(runtime().readMember(object, runtime().internName("data")));
        EXPECT_NE(data, nullptr);
        return *data;
    }
    void set(ScriptObject& object, const char* name, ScriptAtom value) {
        (void)object.setVariable(runtime().internName(name), value, 0);
    }
    ScriptAtom number(double value) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), value);
        return atom;
    }
    // "System".onStatus of the running content records the status objects it hears.
    void hearSystemStatus() {
        ScriptObject* global = runtime().getGlobalObject(true);
        ScriptObject* system = NativeCallRecord::objectOfValue(runtime().readMember(*global, runtime().internName("System")));
        ASSERT_NE(system, nullptr);
        ScriptObject* handler = runtime().newPlainObject();
        handler->setNativeDispatcher(&recordStatus);
        set(*system, "onStatus", objectValue(handler));
    }
    static void recordStatus(NativeCallRecord* call) {
        ScriptObject* status = NativeCallRecord::objectOfValue(call->arg(0));
        if (status == nullptr) return statusLines().push_back("no object");
        LegacyRuntime& runtime = *call->runtime;
        std::string line;
        for (const char* name : {"code", "level", "description"}) {
            line += (line.empty() ? "" : " / ") + shown(runtime.readMember(*status, runtime.internName(name)).unwrapped());
        }
        statusLines().push_back(line);
    }
    // The stored object files below the store, by file name.
    std::vector<std::string> storedFiles() {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(store_, error)) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The stored file of the name below the store; empty when there is none.
    fs::path storedFile(const std::string& name) {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(store_, error)) {
            if (entry.path().filename() == name) return entry.path();
        }
        return {};
    }
    // What the independent reader prints of the store (it then plants "older.sol" and "future.sol").
    std::string readStoreWithPython() {
        const fs::path reader = sourcePath(__FILE__).parent_path().parent_path() / "files" / "shared_object_files.py";
        const std::string command = "python3 " + reader.string() + " " + store_.string();
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return "no reader";
        std::array<char, 256> chunk{};
        while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) output += chunk.data();
        EXPECT_EQ(::pclose(pipe), 0) << output;
        return output;
    }

    // The store's root folder (of eight letters), found through an object written in it.
    fs::path storeRoot() {
        ScopedRCScriptAtom holder;
        ScriptObject* object = getLocal(holder, {text("probe")});
        EXPECT_NE(object, nullptr);
        set(dataOf(*object), "x", number(1));
        EXPECT_EQ(shown(call(*object, so::kFlush)), "true");
        const fs::path file = storedFile("probe.sol");
        fs::path root = file;
        while (!root.empty() && root.parent_path().filename() != "#SharedObjects") root = root.parent_path();
        fs::remove_all(file.parent_path().parent_path());
        return root;
    }
    // Writes a file of size bytes at the path below the folder, with its folders.
    static void plant(const fs::path& folder, const std::string& path, size_t size) {
        fs::create_directories((folder / path).parent_path());
        std::ofstream(folder / path, std::ios::binary) << std::string(size, 'x');
    }
    // The plain files below the folder, as paths relative to it.
    static std::vector<std::string> filesBelow(const fs::path& folder) {
        std::vector<std::string> paths;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
            if (entry.is_regular_file()) paths.push_back(entry.path().lexically_relative(folder).string());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // The privileged site operation (deleteAll or getDiskUsage) on the URL, as shown.
    std::string siteOperation(int64_t method, const std::string& url) {
        ScriptAtom value;
        value.makeString(runtime(), url.c_str(), 8);
        return shown(callNative(kSharedObjectClass, static_cast<uint32_t>(method), ScriptAtom::undefined(), {value}));
    }
    // findLocal with the arguments: the live object or null.
    ScriptObject* findLocal(const std::vector<ScriptAtom>& args) {
        const ScriptAtom found = callNative(kSharedObjectClass, so::kFindLocal, ScriptAtom::undefined(), args);
        return NativeCallRecord::objectOfValue(found);
    }
    // A second player of its own legacy runtime whose content is of the same site; what follows runs
    // on the player made active.
    TestPlayer& secondPlayer() {
        TestPlayer& second = makePlayer();
        second.legacyRuntimeMaker = &PlayerLegacyRuntime::makeState;
        return second;
    }
    void activate(TestPlayer& player, const std::string& url) {
        player_ = &player;
        enter(url);
    }

    // Makes the object of the name, changes its data and lets go of it, in a frame of its own so that
    // no word of the caller's frame still points at it.
    [[gnu::noinline]] void changeAndDrop(const char* name) {
        ScopedRCScriptAtom holder;
        ScriptObject* object = getLocal(holder, {text(name)});
        ASSERT_NE(object, nullptr);
        set(dataOf(*object), "score", number(9));
    }
    // Overwrites the stack below the caller's frame, where the frames of earlier calls left words.
    [[gnu::noinline]] static void scrubStack() {
        volatile uintptr_t words[4096];
        for (volatile uintptr_t& word : words) word = 0;
    }

    fs::path store_;
    bool stopped_ = false;
    std::optional<std::string> previousStore_;
    SecurityTestHost host_;
    SecurityContextTable table_{host_};
};

// Members of several kinds are flushed into the store, read by an independent reader of the file
// layout, and read back by a later getLocal of the same name; files the reader plants are judged by
// their format version and their stored name, whose letter case may differ.
TEST_F(LegacySharedObjectNativesTest, FlushedDataIsReadBackByAnIndependentReaderAndALaterGetLocal) {
    ScopedRCScriptAtom holder;
    ScriptObject* saved = getLocal(holder, {text("save")});
    ASSERT_NE(saved, nullptr);
    ScriptObject& data = dataOf(*saved);
    ScriptObject* nested = runtime().newPlainObject();
    set(*nested, "level", number(3));
    ScriptObject* ignored = runtime().newPlainObject();
    ignored->setNativeDispatcher(&recordStatus);
    set(data, "score", number(5));
    set(data, "name", text("Ann"));
    set(data, "won", ScriptAtom::boolean(true));
    set(data, "none", ScriptAtom::null());
    set(data, "nested", objectValue(nested));
    set(data, "handler", objectValue(ignored));
    EXPECT_EQ(shown(call(*saved, so::kFlush)), "true");
    EXPECT_EQ(storedFiles(), std::vector<std::string>{"save.sol"});

    EXPECT_EQ(readStoreWithPython(),
              "file save.sol: version 4, header 0, name save, encoding 0, 101 bytes, tail 0\n"
              "  slot name = 'Ann' (state 0)\n"
              "  slot nested = {level:3} (state 0)\n"
              "  slot none = None (state 0)\n"
              "  slot score = 5 (state 0)\n"
              "  slot won = True (state 0)\n");

    const struct {
        const char* name;
        const char* member;
        const char* value;
    } rows[] = {
        {"save", "score", "5"},
        {"save", "name", "'Ann'"},
        {"save", "won", "true"},
        {"save", "none", "null"},
        {"save", "handler", "undefined"},
        {"older", "note", "'older'"},
        {"future", "note", "undefined"},
    };
    for (const auto& row : rows) {
        ScopedRCScriptAtom again;
        ScriptObject* read = getLocal(again, {text(row.name)});
        ASSERT_NE(read, nullptr) << row.name;
        EXPECT_EQ(member(dataOf(*read), row.member), row.value) << row.name << "." << row.member;
    }
    ScopedRCScriptAtom again;
    ScriptObject* read = getLocal(again, {text("save")});
    ASSERT_NE(read, nullptr);
    ScriptObject* readNested = NativeCallRecord::objectOfValue(runtime().readMember(dataOf(*read), runtime().internName("nested")));
    ASSERT_NE(readNested, nullptr);
    EXPECT_EQ(member(*readNested, "level"), "3");
}

// The size is the length of the stored image, 0 without members; clear empties the data and removes
// the file.
TEST_F(LegacySharedObjectNativesTest, SizeIsTheImageLengthAndClearRemovesTheFile) {
    ScopedRCScriptAtom holder;
    ScriptObject* object = getLocal(holder, {text("size")});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(shown(call(*object, so::kGetSize)), "0");
    set(dataOf(*object), "score", number(5));
    // Tag header and length, "TCSO", version, header word, the name, the version word, then the slot:
    // the name "score", the number marker with its 8 bytes, the sync byte.
    const size_t image = 6 + 4 + 2 + 4 + 2 + 4 + 4 + (2 + 5 + 9 + 1);
    EXPECT_EQ(shown(call(*object, so::kGetSize)), std::to_string(image));
    EXPECT_EQ(shown(call(*object, so::kFlush)), "true");
    EXPECT_EQ(storedFile("size.sol").lexically_relative(store_).string().substr(24), "site.lan/games/m.lmv/size.sol")
        << "below the store's folder of eight letters, the site and the movie's path";
    EXPECT_EQ(fs::file_size(storedFile("size.sol")), image);

    EXPECT_EQ(shown(call(*object, so::kClear)), "undefined");
    EXPECT_TRUE(storedFiles().empty());
    EXPECT_EQ(member(dataOf(*object), "score"), "undefined");
    EXPECT_EQ(shown(call(*object, so::kGetSize)), "0");
    EXPECT_EQ(shown(call(*object, so::kFlush)), "true") << "a clean object flushes without writing";
    EXPECT_TRUE(storedFiles().empty());
}

// A name object is read through its toString once: the object's name and its paths come from one text.
TEST_F(LegacySharedObjectNativesTest, AnObjectNameIsConvertedOnce) {
    static int calls = 0;
    calls = 0;
    ScriptObject* name = runtime().newPlainObject();
    ScriptObject* toString = runtime().newPlainObject();
    toString->setNativeDispatcher([](NativeCallRecord* call) {
        ++calls;
        call->result.makeString(*call->runtime, "named", 8);
    });
    set(*name, "toString", objectValue(toString));
    ScopedRCScriptAtom holder;
    ScriptObject* object = getLocal(holder, {objectValue(name)});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(calls, 1);
    set(dataOf(*object), "score", number(5));
    EXPECT_EQ(shown(call(*object, so::kFlush)), "true");
    EXPECT_EQ(storedFiles(), std::vector<std::string>{"named.sol"});
}

// Refused names, local paths and secure requests answer false and tell "System".onStatus; the
// operations of an object that is no shared object answer undefined.
TEST_F(LegacySharedObjectNativesTest, RefusedRequestsAnswerFalseAndReportTheFailure) {
    hearSystemStatus();
    const struct {
        const char* url;
        std::vector<ScriptAtom> args;
        bool made;
    } rows[] = {
        {"http://site.lan/games/m.lmv", {text("")}, false},
        {"http://site.lan/games/m.lmv", {text("a~b")}, false},
        {"http://site.lan/games/m.lmv", {text("../up")}, false},
        {"http://site.lan/games/m.lmv", {text("a//b")}, false},
        {"http://site.lan/games/m.lmv", {text("ok"), text("/other")}, false},
        {"http://site.lan/games/m.lmv", {text("ok"), text("/games")}, true},
        {"http://site.lan/games/m.lmv", {text("ok"), ScriptAtom::null(), ScriptAtom::boolean(true)}, false},
        {"http://site.lan/games/m.lmv", {text("ok"), ScriptAtom::null(), text("true")}, true},
        {"https://site.lan/games/m.lmv", {text("ok"), ScriptAtom::null(), ScriptAtom::boolean(true)}, true},
    };
    size_t failures = 0;
    int index = 0;
    for (const auto& row : rows) {
        enter(row.url);
        hearSystemStatus();
        ScopedRCScriptAtom holder;
        EXPECT_EQ(getLocal(holder, row.args) != nullptr, row.made) << "row " << index++;
        if (!row.made) ++failures;
    }
    ASSERT_EQ(statusLines().size(), failures);
    EXPECT_EQ(statusLines().front(), "'SharedObject.Failed' / 'error' / 'Could not create shared object.'");

    // A target that is a shared object already is refused; a plain object has no shared-object operations.
    ScopedRCScriptAtom holder;
    ScriptObject* object = getLocal(holder, {text("twice")});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(shown(callNative(kSharedObjectClass, so::kGetLocal, ScriptAtom::undefined(), {objectValue(object), text("twice")})),
              "false");
    ScriptObject* plain = runtime().newPlainObject();
    ScopedRCScriptAtom plainHolder;
    plainHolder.setObject(plain);
    for (const int64_t method : {so::kFlush, so::kGetSize, so::kClear}) EXPECT_EQ(shown(call(*plain, method)), "undefined");
}

// Only privileged content measures and empties a site's store ("http://a." naming the site after it);
// a live object of an emptied site is written again at its next flush.
TEST_F(LegacySharedObjectNativesTest, PrivilegedContentMeasuresAndEmptiesASite) {
    ScopedRCScriptAtom first;
    ScopedRCScriptAtom second;
    ScriptObject* a = getLocal(first, {text("a")});
    ScriptObject* b = getLocal(second, {text("b")});
    ASSERT_TRUE(a != nullptr && b != nullptr);
    for (ScriptObject* object : {a, b}) {
        set(dataOf(*object), "score", number(5));
        EXPECT_EQ(shown(call(*object, so::kFlush)), "true");
    }
    const std::vector<std::string> both{"a.sol", "b.sol"};
    const auto site = [&](int64_t method, const char* url) {
        return shown(callNative(kSharedObjectClass, static_cast<uint32_t>(method), ScriptAtom::undefined(), {text(url)}));
    };
    EXPECT_EQ(site(so::kGetDiskUsage, "http://site.lan/"), "undefined") << "the site's own content is not privileged";
    EXPECT_EQ(site(so::kDeleteAll, "http://site.lan/"), "undefined");
    EXPECT_EQ(storedFiles(), both);

    enter("app:/main.lmv");
    EXPECT_EQ(site(so::kGetDiskUsage, "http://site.lan/"), "2048") << "each small file counts 1,024 bytes";
    EXPECT_EQ(site(so::kGetDiskUsage, "http://other.lan/"), "0");
    EXPECT_EQ(site(so::kGetDiskUsage, "file:///"), "0");
    EXPECT_EQ(storedFiles(), both);
    EXPECT_EQ(site(so::kDeleteAll, "http://a.site.lan/"), "0");
    EXPECT_TRUE(storedFiles().empty());

    EXPECT_EQ(member(dataOf(*a), "score"), "5") << "the live object keeps its data";
    EXPECT_EQ(shown(call(*a, so::kFlush)), "true");
    EXPECT_EQ(storedFiles(), std::vector<std::string>{"a.sol"});
}

// A later find of the name, local path and secure flag answers the live object of getLocal; another
// name, path, secure flag or site finds nothing.
TEST_F(LegacySharedObjectNativesTest, TheLiveObjectOfANameIsFoundAgain) {
    ScopedRCScriptAtom holder;
    ScriptObject* kept = getLocal(holder, {text("kept"), text("/games")});
    ASSERT_NE(kept, nullptr);
    const struct {
        const char* url;
        std::vector<ScriptAtom> args;
        bool found;
    } rows[] = {
        {"http://site.lan/games/m.lmv", {text("kept"), text("/games")}, true},
        {"http://site.lan/games/m.lmv", {text("/kept"), text("/games"), ScriptAtom::boolean(false)}, true},
        {"http://site.lan/games/m.lmv", {text("KEPT"), text("/GAMES")}, true},
        {"http://site.lan/games/m.lmv", {text("kept")}, false},
        {"http://site.lan/games/m.lmv", {text("kept"), text("/")}, false},
        {"http://site.lan/games/m.lmv", {text("other"), text("/games")}, false},
        {"http://site.lan/games/m.lmv", {text("kept"), text("/games"), ScriptAtom::boolean(true)}, false},
        {"https://site.lan/games/m.lmv", {text("kept"), text("/games"), ScriptAtom::boolean(true)}, false},
        {"http://other.lan/games/m.lmv", {text("kept"), text("/games")}, false},
        {"http://site.lan/games/m.lmv", {}, false},
    };
    int index = 0;
    for (const auto& row : rows) {
        enter(row.url);
        EXPECT_EQ(findLocal(row.args), row.found ? kept : nullptr) << "row " << index++;
    }
}

// Close and the player's stop write what changed of every live object; an object nothing changed is
// not written again.
TEST_F(LegacySharedObjectNativesTest, ChangedObjectsAreWrittenAtCloseAndWhenThePlayerStops) {
    ScopedRCScriptAtom holders[4];
    ScriptObject* closed = getLocal(holders[0], {text("closed")});
    ScriptObject* never = getLocal(holders[1], {text("never")});
    ScriptObject* changed = getLocal(holders[2], {text("changed")});
    ScriptObject* clean = getLocal(holders[3], {text("clean")});
    ASSERT_TRUE(closed != nullptr && never != nullptr && changed != nullptr && clean != nullptr);
    set(dataOf(*closed), "score", number(1));
    EXPECT_EQ(shown(call(*closed, so::kClose)), "undefined");
    EXPECT_EQ(storedFiles(), std::vector<std::string>{"closed.sol"});

    set(dataOf(*never), "score", number(2));
    for (ScriptObject* object : {changed, clean}) {
        set(dataOf(*object), "score", number(3));
        EXPECT_EQ(shown(call(*object, so::kFlush)), "true");
    }
    set(dataOf(*changed), "score", number(4));
    fs::remove(storedFile("clean.sol"));
    fs::remove(storedFile("closed.sol"));

    player_->shutdown();
    stopped_ = true;
    EXPECT_EQ(readStoreWithPython(),
              "file changed.sol: version 4, header 0, name changed, encoding 0, 46 bytes, tail 0\n"
              "  slot score = 4 (state 0)\n"
              "file never.sol: version 4, header 0, name never, encoding 0, 44 bytes, tail 0\n"
              "  slot score = 2 (state 0)\n");
}

// Unloading the root movie writes what changed of the content's live objects and lets go of them: the
// next content finds none, and the player's stop writes none again.
TEST_F(LegacySharedObjectNativesTest, ChangedObjectsAreWrittenAndClosedWhenTheContentIsReset) {
    ScopedRCScriptAtom holder;
    ScriptObject* object = getLocal(holder, {text("reset")});
    ASSERT_NE(object, nullptr);
    set(dataOf(*object), "score", number(7));
    EXPECT_TRUE(storedFiles().empty());
    player_->unloadLevel(0);
    EXPECT_EQ(storedFiles(), std::vector<std::string>{"reset.sol"});

    EXPECT_EQ(findLocal({text("reset")}), nullptr);
    EXPECT_EQ(member(dataOf(*object), "score"), "7") << "the object keeps its data";
    EXPECT_NE(dataOf(*object).kind(), ScriptObjectKind::kSharedObjectData);
    EXPECT_EQ(shown(call(*object, so::kFlush)), "undefined");
    set(dataOf(*object), "score", number(8));
    fs::remove(storedFile("reset.sol"));
    player_->shutdown();
    stopped_ = true;
    EXPECT_TRUE(storedFiles().empty());
}

// The content's global object and class registrations go with a reset: the contexts of the next
// content (one may take a freed one's address) build their own and find no class of the old one.
TEST_F(LegacySharedObjectNativesTest, AResetLetsTheContentsGlobalsAndClassesGo) {
    ASSERT_NE(runtime().currentSecurityContext(), nullptr);
    ASSERT_NE(runtime().getGlobalObject(true), nullptr);
    ScriptObject* ship = runtime().newPlainObject();
    ASSERT_TRUE(runtime().registerClass("Ship", ship));
    ASSERT_EQ(runtime().findRegisteredClass("Ship"), ship);
    player_->unloadLevel(0);
    EXPECT_EQ(runtime().getGlobalObject(false), nullptr);
    EXPECT_EQ(runtime().findRegisteredClass("Ship"), nullptr);
    EXPECT_NE(runtime().getGlobalObject(true), nullptr) << "built again on first use";
}

// A changed object that nothing holds any more is written when it is collected.
TEST_F(LegacySharedObjectNativesTest, ACollectedObjectWritesWhatChanged) {
    changeAndDrop("dropped");
    EXPECT_TRUE(storedFiles().empty());
    gc().reap(false);
    EXPECT_EQ(readStoreWithPython(),
              "file dropped.sol: version 4, header 0, name dropped, encoding 0, 46 bytes, tail 0\n"
              "  slot score = 9 (state 0)\n");
}

// Find answers no object that nothing holds any more: it is collected (and written) first.
TEST_F(LegacySharedObjectNativesTest, FindDoesNotAnswerADroppedObject) {
    changeAndDrop("dropped");
    scrubStack();
    EXPECT_EQ(findLocal({text("dropped")}), nullptr);
    EXPECT_EQ(storedFiles(), std::vector<std::string>{"dropped.sol"});
}

// Each player keeps its own live objects: another player's find does not answer them, and its
// emptying of the site makes only its own objects be written again.
TEST_F(LegacySharedObjectNativesTest, TwoPlayersDoNotShareLiveObjects) {
    TestPlayer& first = *player_;
    ScopedRCScriptAtom firstHolder;
    ScriptObject* firstObject = getLocal(firstHolder, {text("first")});
    ASSERT_NE(firstObject, nullptr);
    set(dataOf(*firstObject), "score", number(1));
    EXPECT_EQ(shown(call(*firstObject, so::kFlush)), "true");

    TestPlayer& second = secondPlayer();
    activate(second, "http://site.lan/games/m.lmv");
    EXPECT_EQ(findLocal({text("first")}), nullptr);
    ScopedRCScriptAtom secondHolder;
    ScriptObject* secondObject = getLocal(secondHolder, {text("second")});
    ASSERT_NE(secondObject, nullptr);
    set(dataOf(*secondObject), "score", number(2));
    EXPECT_EQ(shown(call(*secondObject, so::kFlush)), "true");
    EXPECT_EQ(findLocal({text("second")}), secondObject);

    enter("app:/main.lmv");
    EXPECT_EQ(siteOperation(so::kDeleteAll, "http://site.lan/"), "0");
    EXPECT_TRUE(storedFiles().empty());
    enter("http://site.lan/games/m.lmv");
    EXPECT_EQ(shown(call(*secondObject, so::kFlush)), "true");
    EXPECT_EQ(storedFiles(), std::vector<std::string>{"second.sol"}) << "the emptying player's own object";
    runtime().setCurrentSecurityContext(nullptr);

    activate(first, "http://site.lan/games/m.lmv");
    EXPECT_EQ(findLocal({text("second")}), nullptr);
    EXPECT_EQ(shown(call(*firstObject, so::kFlush)), "true");
    EXPECT_EQ(storedFiles(), std::vector<std::string>{"second.sol"}) << "the other player's object is not marked";
}

// deleteAll empties the one host folder of the site the URL names and nothing above or beside it; a
// URL that names no site's own folder deletes nothing. The answer is the site's usage afterwards.
TEST_F(LegacySharedObjectNativesTest, DeleteAllEmptiesOnlyTheSitesOwnFolder) {
    const fs::path root = storeRoot();
    const fs::path base = root.parent_path();
    const std::vector<std::string> planted{"#localWithNet/w.sol", "localhost/home/z.sol", "other.lan/y.sol",
                                           "site.lan/games/m.lmv/x.sol", "stray.sol"};
    const struct {
        const char* url;
        const char* answer;
        std::vector<std::string> deleted;
    } rows[] = {
        {"http://site.lan/", "0", {"site.lan/games/m.lmv/x.sol"}},
        {"http://a.site.lan/", "0", {"site.lan/games/m.lmv/x.sol"}},
        {"http://SITE.LAN/any/path/../../other.lan/", "0", {"site.lan/games/m.lmv/x.sol"}},
        {"http://other.lan:80/", "0", {"other.lan/y.sol"}},
        {"http://../", "0", {}},
        {"http://a../", "0", {}},
        {"http://./", "0", {}},
        {"http://a./", "0", {}},
        {"http://%2e%2e/", "0", {}},
        {"http://site.lan%2f..%2fother.lan/", "0", {}},
        {"", "0", {}},
        {"home/m.lmv", "0", {}},
        {"app:/main.lmv", "0", {}},
        {"file:///", "0", {"#localWithNet/w.sol", "localhost/home/z.sol"}},
        {"file:///localWithNet", "0", {"#localWithNet/w.sol"}},
        {"file:///home/m.lmv", "0", {"localhost/home/z.sol"}},
    };
    enter("app:/main.lmv");
    for (const auto& row : rows) {
        for (const std::string& path : planted) plant(root, path, 10);
        plant(base, "outside.sol", 10);
        EXPECT_EQ(siteOperation(so::kDeleteAll, row.url), row.answer) << row.url;
        std::vector<std::string> left;
        for (const std::string& path : planted) {
            if (std::find(row.deleted.begin(), row.deleted.end(), path) == row.deleted.end()) left.push_back(path);
        }
        EXPECT_EQ(filesBelow(root), left) << row.url;
        EXPECT_TRUE(fs::exists(base / "outside.sol")) << row.url;
        EXPECT_TRUE(fs::is_directory(root)) << row.url;
    }
}

// getDiskUsage adds the sizes of the site's files, each at least 1,024 bytes, in every folder below
// the site's; "file:///" counts both local sandboxes' folders, other local files the local one. The
// legacy global's SharedObject answers the same through its methods of those names.
TEST_F(LegacySharedObjectNativesTest, DiskUsageAddsTheSitesFileSizes) {
    const fs::path root = storeRoot();
    plant(root, "site.lan/a.sol", 10);
    plant(root, "site.lan/games/m.lmv/b.sol", 1500);
    plant(root, "site.lan/games/deep/er/c.sol", 3000);
    plant(root, "site.lanx/d.sol", 5000);
    plant(root, "localhost/home/e.sol", 2000);
    plant(root, "#localWithNet/f.sol", 2048);
    plant(root, "g.sol", 7000);
    const struct {
        const char* url;
        const char* usage;
    } rows[] = {
        {"http://site.lan/", "5524"},       {"http://a.site.lan/games/", "5524"}, {"http://site.lanx/", "5000"},
        {"http://nobody.lan/", "0"},        {"http://../", "0"},                  {"file:///", "4048"},
        {"file:///localWithNet", "2048"}, {"file:///home/m.lmv", "2000"},
    };
    enter("http://site.lan/games/m.lmv");
    EXPECT_EQ(siteOperation(so::kGetDiskUsage, "http://site.lan/"), "undefined") << "only privileged content measures";
    enter("app:/main.lmv");
    for (const auto& row : rows) EXPECT_EQ(siteOperation(so::kGetDiskUsage, row.url), row.usage) << row.url;

    ScriptObject* global = runtime().getGlobalObject(true);
    ScriptObject* sharedObject =
        NativeCallRecord::objectOfValue(runtime().readMember(*global, runtime().internName("SharedObject")));
    ASSERT_NE(sharedObject, nullptr);
    for (const char* name : {"getDiskUsage", "deleteAll"}) {
        ScriptObject* method = NativeCallRecord::objectOfValue(runtime().readMember(*sharedObject, runtime().internName(name)));
        ASSERT_NE(method, nullptr) << name;
        LumioScriptStack& stack = LegacyPlayerState::of(*player_).actionStack();
        stack.push(text("http://site.lan/"));
        ASSERT_TRUE(runtime().callNativeFunction(*method, stack, 1, objectValue(sharedObject), false, nullptr));
        EXPECT_EQ(shown(stack.pop().unwrapped()), std::string(name) == "deleteAll" ? "0" : "5524") << name;
    }
    EXPECT_EQ(filesBelow(root / "site.lan"), std::vector<std::string>{});
}

// Sites whose host folder is stored under another name (a host longer than 31 bytes folded into several
// folders, a full IPv6 address, a host of UTF-8 bytes escaped) are measured and emptied too.
TEST_F(LegacySharedObjectNativesTest, SitesOfFoldedAndEscapedHostsAreMeasuredAndEmptied) {
    const char* const urls[] = {
        "http://a-host-name-longer-than-thirty-one-bytes.lan/m.lmv",
        "http://[2001:db8:85a3:0:0:8a2e:370:7334]/m.lmv",
        "http://b\u00fccher.lan/m.lmv",
    };
    for (const char* url : urls) {
        enter(url);
        ScopedRCScriptAtom holder;
        ScriptObject* object = getLocal(holder, {text("site")});
        ASSERT_NE(object, nullptr) << url;
        set(dataOf(*object), "score", number(5));
        EXPECT_EQ(shown(call(*object, so::kFlush)), "true") << url;
        ASSERT_EQ(storedFiles(), std::vector<std::string>{"site.sol"}) << url;
        enter("app:/main.lmv");
        EXPECT_EQ(siteOperation(so::kGetDiskUsage, url), "1024") << url;
        EXPECT_EQ(siteOperation(so::kDeleteAll, url), "0") << url;
        EXPECT_TRUE(storedFiles().empty()) << url;
        fs::remove_all(store_);
    }
}

// Neither measuring nor emptying follows a symbolic link out of the store: a site folder (or a store
// root) that is one counts and loses nothing, nor does what a link inside a site's folder points to.
TEST_F(LegacySharedObjectNativesTest, SymbolicLinksAreNotFollowedOutOfTheStore) {
    const fs::path root = storeRoot();
    const fs::path outside = store_ / "outside";
    plant(outside, "far.sol", 10);
    plant(outside, "big.sol", 5000);
    fs::remove_all(root / "site.lan");
    fs::create_directory_symlink(outside, root / "site.lan");
    enter("app:/main.lmv");
    EXPECT_EQ(siteOperation(so::kGetDiskUsage, "http://site.lan/"), "0");
    EXPECT_EQ(siteOperation(so::kDeleteAll, "http://site.lan/"), "0");
    EXPECT_EQ(filesBelow(outside), (std::vector<std::string>{"big.sol", "far.sol"}));

    plant(root, "other.lan/own.sol", 10);
    fs::create_directory_symlink(outside, root / "other.lan" / "linked");
    fs::create_symlink(outside / "big.sol", root / "other.lan" / "big.sol");
    EXPECT_EQ(siteOperation(so::kGetDiskUsage, "http://other.lan/"), "1024") << "only the site's own file counts";
    EXPECT_EQ(siteOperation(so::kDeleteAll, "http://other.lan/"), "0");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "other.lan")));
    EXPECT_EQ(filesBelow(outside), (std::vector<std::string>{"big.sol", "far.sol"}));

    // A store root that is a link to a folder elsewhere.
    const fs::path moved = store_ / "moved";
    plant(moved, "third.lan/x.sol", 10);
    fs::remove(root / "site.lan");
    fs::remove(root);
    fs::create_directory_symlink(moved, root);
    EXPECT_EQ(siteOperation(so::kGetDiskUsage, "http://third.lan/"), "0");
    EXPECT_EQ(siteOperation(so::kDeleteAll, "http://third.lan/"), "0");
    EXPECT_EQ(filesBelow(moved), std::vector<std::string>{"third.lan/x.sol"});
}

}  // namespace
}  // namespace lumio::testing
