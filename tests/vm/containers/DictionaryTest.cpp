#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/containers/DictionaryObject.h"
#include "vm/core/AtomTableHolder.h"

namespace vexcore::testing {
namespace {

// Dictionaries made by script code, then collected for real: the collections below do not scan the
// native stack, so an object that only a weak-keyed Dictionary names as a key dies. The script holds
// its doomed keys in an array until the test lets them go, so that no earlier collection takes them.
class DictionaryTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        ASSERT_EQ(run({R"(
            import lumio.utils.Dictionary;
            var weak:Dictionary = new Dictionary(true);
            var strong:Dictionary = new Dictionary();
            var plain:Dictionary = new Dictionary(false);
            var kept:Object = {name: "kept"};
            var doomed:Array = [];
            function fill():void {
              for (var i:int = 0; i < 6; i++) {
                var key:Object = {index: i};
                doomed.push(key);
                weak[key] = i;
                strong[{index: i}] = i;
              }
              // The value is held by the entry alone.
              weak[kept] = {name: "value"};
              weak.text = "string key";
              weak[3] = "integer key";
            }
            var extra:Array = [];
            function grow():void {
              for (var i:int = 0; i < 20; i++) { var k:Object = {}; extra.push(k); weak[k] = i; }
            }
            function release():void { doomed = null; }
            fill();
        )"}),
                  "");
    }

    DictionaryObject* dictionary(std::string_view name) {
        return static_cast<DictionaryObject*>(atomObject(global(name)));
    }
    // The names a for-in over the dictionary produces, in the order it produces them.
    static std::vector<Atom> names(DictionaryObject* d) {
        std::vector<Atom> found;
        for (int32_t index = d->nextNameIndex(0); index != 0; index = d->nextNameIndex(index)) {
            found.push_back(d->nextName(index));
        }
        return found;
    }
    // Calls a function of the script without arguments.
    void call(std::string_view function) {
        const Atom closure = global(function);
        ASSERT_TRUE(isObjectAtom(closure));
        Atom argv[1] = {kUndefinedAtom};
        ASSERT_EQ(thrown([&] { (void)atomObject(closure)->call(0, argv); }), "");
    }
    // Lets the doomed keys go and collects.
    void releaseAndCollect() {
        call("release");
        gc_->collect(false);
    }
};

TEST_F(DictionaryTest, OnlyTheWeakKindAnswersWeakKeys) {
    EXPECT_TRUE(dictionary("weak")->hasWeakKeys());
    EXPECT_FALSE(dictionary("strong")->hasWeakKeys());
    EXPECT_FALSE(dictionary("plain")->hasWeakKeys());
}

TEST_F(DictionaryTest, CollectedKeysLeaveTheWeakDictionaryOnly) {
    EXPECT_EQ(names(dictionary("weak")).size(), 9u);
    releaseAndCollect();
    // The kept key, the String key and the integer key remain; the values stayed alive with them.
    DictionaryObject* weak = dictionary("weak");
    const std::vector<Atom> left = names(weak);
    const Atom kept = global("kept");
    EXPECT_EQ(std::set<Atom>(left.begin(), left.end()),
              (std::set<Atom>{kept, stringAtom(core_->internStringLatin1("text")), integerAtom(3)}));
    const Atom value = weak->getAtomProperty(kept);
    ASSERT_TRUE(isObjectAtom(value));
    EXPECT_EQ(describe(atomObject(value)->getAtomProperty(stringAtom(core_->internStringLatin1("name")))), "value");
    // The enumeration dropped the dead entries from the table.
    EXPECT_EQ(weak->dictionaryTable()->table().liveCount(), 3);
    // The strong dictionary keeps all its keys.
    EXPECT_EQ(names(dictionary("strong")).size(), 6u);
}

TEST_F(DictionaryTest, AKeyThatDiesAfterItsIndexReadsUndefined) {
    DictionaryObject* weak = dictionary("weak");
    const Atom kept = global("kept");
    // An index whose key is one of the objects nothing else holds.
    int32_t doomed = 0;
    for (int32_t index = weak->nextNameIndex(0); index != 0 && doomed == 0; index = weak->nextNameIndex(index)) {
        const Atom key = weak->nextName(index);
        if (isObjectAtom(key) && key != kept) doomed = index;
    }
    ASSERT_NE(doomed, 0);
    releaseAndCollect();
    EXPECT_EQ(weak->nextName(doomed), kUndefinedAtom);
}

TEST_F(DictionaryTest, GrowthPrunesDeadKeysFirst) {
    releaseAndCollect();
    DictionaryObject* weak = dictionary("weak");
    AtomTable& table = weak->dictionaryTable()->table();
    // The dead entries are still there until something passes them.
    EXPECT_EQ(table.size(), 9);
    // New keys make the table grow; the dead entries go before it does.
    call("grow");
    EXPECT_EQ(table.liveCount(), 3 + 20);
    EXPECT_EQ(table.size(), table.liveCount());
    EXPECT_EQ(names(weak).size(), 23u);
}

}  // namespace
}  // namespace vexcore::testing
