// "TextSnapshot" over the static texts of a clip of a compiled movie: construction, counts, texts,
// selection, search, colour, hit tests, run information, a clip that went, and bad calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/list/NodeTextSelection.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "display/list/TextSelection.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/LegacyNativeClassTable.h"
#include "player/legacy/natives/LegacyTextSnapshot.h"
#include "tests/player/legacy/LegacyFocusFixture.h"

namespace lumio {
namespace {

// Drives the native TextSnapshot dispatcher directly by method number, without running any script,
// over the clips "0.box" and "0.empty" of a movie loaded at level 0 before the test body. A test
// makes a snapshot through snapshotOf(), sends numbered calls to it with clip("0") as the calling
// timeline, and checks the answers or the state left on the text nodes. The expected numbers all
// rest on the box's text: "Hello" at 0 to 4, "World" at 5 to 9 and "rode" at 10 to 13, 14
// characters in one index space. The selection lives on the clip's text nodes, so a later call, a
// new snapshot or a cleared one can change what an earlier call left.
class LegacyTextSnapshotTest : public testing::LegacyFocusFixture {
protected:
    void SetUp() override {
        LegacyFocusFixture::SetUp();
        (void)loadLevel(0, testing::readFileBytes(LEGACY_SNAPSHOT_MOVIE));
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the box without a null check.
        ASSERT_NE(clip("0.box"), nullptr);
    }

    // A new object made a snapshot by the constructor with the arguments (none made: plain).
    ScriptObject* construct(std::vector<ScriptAtom> args, ScriptThread* caller) {
        // The same object comes back whether the constructor accepted or refused, so callers tell
        // the two apart by its kind.
        ScriptObject* object = newObject();
        held_.push_back(std::make_unique<RCScriptAtom>());
        held_.back()->assign(objectValue(object));
        (void)callNative(legacyTextSnapshotNative, 0, std::move(args), caller, objectValue(object), true);
        return object;
    }
    // The path must name a live clip when this is called; the snapshot is then made with that clip
    // as its one argument.
    ScriptObject* snapshotOf(const std::string& path) {
        ScriptAtom clipValue;
        clipValue.makeMovieClip(runtime(), clip(path));
        return construct({clipValue}, clip("0"));
    }
    // Method numbers as used below: 1 counts, 2 sets or clears the selection, 3 asks whether a
    // range is selected, 4 reads text, 5 reads the selected text, 6 hit tests, 7 searches, 8 sets
    // the selection colour, 9 gives run information.
    ScriptAtom call(ScriptObject* snapshot, int64_t method, std::vector<ScriptAtom> args) {
        return callNative(legacyTextSnapshotNative, method, std::move(args), clip("0"), objectValue(snapshot));
    }
    ScriptAtom yes() { return ScriptAtom::boolean(true); }
    ScriptAtom no() { return ScriptAtom::boolean(false); }
    // The box's static text at a depth.
    SObject* textNode(int32_t depth) {
        for (SObject* child = node("0.box")->firstChild(); child != nullptr; child = child->nextSibling()) {
            if (child->depth == depth) return child;
        }
        return nullptr;
    }

    // Holds the constructed objects for the length of the test, since the helpers hand out only
    // raw pointers.
    std::vector<std::unique_ptr<RCScriptAtom>> held_;
};

// The other tests pass the dispatcher by hand; this one ties it to its entry in the class table.
TEST_F(LegacyTextSnapshotTest, TheTableNamesTheDispatcher) {
    EXPECT_EQ(legacyNativeClassTable()[scanLegacyNativeClassTable(1067)].dispatcher, legacyTextSnapshotNative);
}

TEST_F(LegacyTextSnapshotTest, ConstructionNeedsOneClipAPlainThisAndACallingClip) {
    EXPECT_EQ(snapshotOf("0.box")->kind(), ScriptObjectKind::kTextSnapshot);
    EXPECT_EQ(runtime().nativeInstancesCreated, 1);
    ScriptAtom box;
    box.makeMovieClip(runtime(), clip("0.box"));
    const std::vector<std::pair<std::vector<ScriptAtom>, ScriptThread*>> refused = {
        {{}, clip("0")},           // no clip
        {{box, box}, clip("0")},   // two arguments
        {{number(3)}, clip("0")},  // no clip value
        {{box}, nullptr},          // no calling timeline
    };
    for (const auto& [args, caller] : refused) {
        ScriptObject* object = construct(args, caller);
        EXPECT_EQ(object->kind(), ScriptObjectKind::kObject);
        EXPECT_EQ(object->getNativeData(), nullptr);
    }
    // Still 1 from the first construction: a refused one must not count as a native instance.
    EXPECT_EQ(runtime().nativeInstancesCreated, 1);
}

TEST_F(LegacyTextSnapshotTest, TextsJoinInOrderAndEndsAreExclusive) {
    ScriptObject* snapshot = snapshotOf("0.box");
    EXPECT_EQ(integerOf(call(snapshot, 1, {})), 14);
    struct Case {
        double start, end;
        bool lineEndings;
        const char* text;
    };
    // Ends are clamped to the text: -5 becomes 0, and 99 stops after the last character, so 12 to
    // 99 reads "de". An end before the start still reads one character, so 5 to 2 gives "W". With
    // line endings, 3 to 7 crosses from "Hello" to "World" and gets a newline between them.
    for (const Case& c :
         {Case{0, 3, false, "Hel"}, Case{8, 14, false, "ldrode"}, Case{-5, 2, false, "He"}, Case{12, 99, false, "de"},
          Case{5, 2, false, "W"}, Case{0, 14, true, "Hello\nWorld\nrode"}, Case{3, 7, true, "lo\nWo"}}) {
        EXPECT_EQ(textOf(call(snapshot, 4, {number(c.start), number(c.end), ScriptAtom::boolean(c.lineEndings)})),
                  c.text)
            << c.start << ".." << c.end;
    }
    // Without the third argument the text is read with no line endings.
    EXPECT_EQ(textOf(call(snapshot, 4, {number(0), number(3)})), "Hel");
    // A clip without static text still gets a working snapshot, with a count of 0.
    EXPECT_EQ(integerOf(call(snapshotOf("0.empty"), 1, {})), 0);
    EXPECT_EQ(textOf(call(snapshotOf("0.empty"), 4, {number(0), number(3)})), "");
}

TEST_F(LegacyTextSnapshotTest, SelectionAcrossTextsReadsBackAsTextAndFlags) {
    ScriptObject* snapshot = snapshotOf("0.box");
    (void)call(snapshot, 2, {number(8), number(12), yes()});
    EXPECT_TRUE(booleanOf(call(snapshot, 3, {number(8), number(9)})));
    // One selected character in the range is enough: 0 to 12 is true although 0 to 7 are
    // unselected.
    EXPECT_TRUE(booleanOf(call(snapshot, 3, {number(0), number(12)})));
    // The end given to the selection is exclusive, so character 12 stayed unselected.
    EXPECT_FALSE(booleanOf(call(snapshot, 3, {number(12), number(14)})));
    EXPECT_FALSE(booleanOf(call(snapshot, 3, {number(0), number(8)})));
    EXPECT_EQ(textOf(call(snapshot, 5, {})), "ldro");
    EXPECT_EQ(textOf(call(snapshot, 5, {yes()})), "ld\nro");
    // A flag is read as a boolean: any object is true.
    EXPECT_EQ(textOf(call(snapshot, 5, {objectValue(newObject())})), "ld\nro");
    (void)call(snapshot, 2, {number(9), number(11), no()});
    // Clearing 9 to 11 takes out "d" and "r" from the middle, which leaves 8 and 11: "l" and "o".
    EXPECT_EQ(textOf(call(snapshot, 5, {})), "lo");
    // A new snapshot starts unselected.
    EXPECT_EQ(textOf(call(snapshotOf("0.box"), 5, {})), "");
}

TEST_F(LegacyTextSnapshotTest, FindTextFromAStartWithOrWithoutCase) {
    ScriptObject* snapshot = snapshotOf("0.box");
    struct Case {
        double start;
        const char* pattern;
        bool caseSensitive;
        int32_t found;
    };
    // The answer is an index into the joined text, not an offset from the start: "or" is found at
    // 6, inside "World", and no longer from 7. Unlike reading text, a negative start is not
    // clamped but finds nothing, and so does an empty pattern.
    for (const Case& c : {Case{0, "RO", false, 10}, Case{0, "RO", true, -1}, Case{0, "ro", true, 10},
                          Case{0, "or", true, 6}, Case{7, "or", true, -1}, Case{11, "o", true, 11},
                          Case{14, "e", true, -1}, Case{-1, "H", true, -1}, Case{0, "", true, -1}}) {
        EXPECT_EQ(
            integerOf(call(snapshot, 7, {number(c.start), text(c.pattern), ScriptAtom::boolean(c.caseSensitive)})),
            c.found)
            << c.pattern << " from " << c.start;
    }
}

TEST_F(LegacyTextSnapshotTest, TheSelectionColourIsOpaqueRgb) {
    ScriptObject* snapshot = snapshotOf("0.box");
    (void)call(snapshot, 8, {number(0x7F123456)});
    // Both texts must take the colour although nothing has been selected yet. The alpha byte 0x7F
    // of the argument is replaced by 0xFF.
    for (const int32_t depth : {1, 2}) {
        const TextSelection* selection = textNode(depth)->auxiliary().textSelection.get();
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(selection->color), 0xFF123456u) << depth;
    }
}

TEST_F(LegacyTextSnapshotTest, HitTestsFindTheGlyphUnderOrNearAPoint) {
    ScriptObject* snapshot = snapshotOf("0.box");
    // "H" starts at (10, 20) on its baseline, 20 pixels high; "r" of the second text at (120, 20).
    EXPECT_EQ(integerOf(call(snapshot, 6, {number(13), number(14)})), 0);
    EXPECT_EQ(integerOf(call(snapshot, 6, {number(123), number(14)})), 10);
    // No glyph lies under this point. Without a distance, or with a distance of 1, the answer is
    // -1; a distance of 500 reaches the nearest glyph.
    EXPECT_EQ(integerOf(call(snapshot, 6, {number(200), number(110)})), -1);
    EXPECT_EQ(integerOf(call(snapshot, 6, {number(200), number(110), number(1)})), -1);
    const int32_t nearest = integerOf(call(snapshot, 6, {number(200), number(110), number(500)}));
    // Any character of "rode" will do, so the test does not depend on exact glyph widths.
    EXPECT_GE(nearest, 10);
    EXPECT_LT(nearest, 14);
}

TEST_F(LegacyTextSnapshotTest, RunInformationPerGlyph) {
    ScriptObject* snapshot = snapshotOf("0.box");
    (void)call(snapshot, 2, {number(1), number(2), yes()});
    const ScriptAtom runs = call(snapshot, 9, {number(0), number(1)});
    ASSERT_EQ(runs.unwrapped().kind(), ScriptAtom::Kind::kObject);
    ScriptObject* array = runs.unwrapped().objectValue();
    // Here the end is inclusive, unlike in the selection and text calls: 0 to 1 describes two
    // glyphs.
    ASSERT_EQ(array->getLength(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        RCScriptAtom element;
        array->getElement(i, element);
        ScriptObject* info = element.unwrapped().objectValue();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(textOf(info->findSlotExact(name("font"))->value), "Sans");
        // Selecting 1 to 2 covered glyph 1 alone, so only the second element is flagged.
        EXPECT_EQ(info->findSlotExact(name("selected"))->value.unwrapped().booleanValue(), i == 1);
        EXPECT_EQ(atomToNumber(runtime(), info->findSlotExact(name("height"))->value), 20.0);
        EXPECT_EQ(atomToNumber(runtime(), info->findSlotExact(name("indexInRun"))->value), i);
        EXPECT_NE(info->findSlotExact(name("corner3y")), nullptr);
    }
}

TEST_F(LegacyTextSnapshotTest, AClipThatWentAnswersNothing) {
    ScriptObject* snapshot = snapshotOf("0.box");
    removeClip(runtime(), *clip("0.box"));
    // The count outlives the clip, while the calls that need the texts themselves answer empty,
    // false, -1 or null.
    EXPECT_EQ(integerOf(call(snapshot, 1, {})), 14);
    EXPECT_EQ(textOf(call(snapshot, 4, {number(0), number(3)})), "");
    (void)call(snapshot, 2, {number(0), number(3), yes()});
    EXPECT_FALSE(booleanOf(call(snapshot, 3, {number(0), number(3)})));
    EXPECT_EQ(integerOf(call(snapshot, 6, {number(13), number(14)})), -1);
    EXPECT_TRUE(call(snapshot, 9, {number(0), number(1)}).unwrapped().isNull());
}

TEST_F(LegacyTextSnapshotTest, WrongCountsAndObjectsAnswerUndefined) {
    ScriptObject* snapshot = snapshotOf("0.box");
    // Pairs of method and argument count. Methods 4 and 6 take two or three arguments and method 5
    // none or one, so the counts on either side are tried; 10 is past the last method.
    const std::vector<std::pair<int64_t, size_t>> wrong = {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {4, 4}, {5, 2},
                                                           {6, 1}, {6, 4}, {7, 2}, {8, 0}, {9, 3}, {10, 0}};
    for (const auto& [method, count] : wrong) {
        EXPECT_TRUE(call(snapshot, method, std::vector<ScriptAtom>(count, number(1))).isUndefined())
            << method << " with " << count;
    }
    EXPECT_TRUE(call(newObject(), 1, {}).isUndefined());
    // The refused calls, among them a selection with two arguments, must leave nothing selected.
    EXPECT_EQ(textOf(call(snapshot, 5, {})), "");
}

TEST_F(LegacyTextSnapshotTest, ClearingTheObjectFreesItsSnapshotAndItsSelection) {
    ScriptObject* snapshot = snapshotOf("0.box");
    ASSERT_NE(snapshot->getNativeData(), nullptr);
    (void)call(snapshot, 2, {number(0), number(14), yes()});
    // Confirms that there is a selection to lose; otherwise the checks after clear() would pass
    // without proving anything.
    ASSERT_TRUE(isTextSelected(*textNode(1), 0, 0));
    snapshot->clear();
    EXPECT_EQ(snapshot->getNativeData(), nullptr);
    EXPECT_TRUE(call(snapshot, 1, {}).isUndefined());
    for (const int32_t depth : {1, 2}) EXPECT_FALSE(isTextSelected(*textNode(depth), 0, 4)) << depth;
}

TEST_F(LegacyTextSnapshotTest, TheClipIsFoundAgainByItsDepthsNotItsName) {
    ScriptObject* snapshot = snapshotOf("0.box");
    // Fetched before the renaming, because textNode() goes through the path "0.box", which then
    // leads to the other clip.
    SObject* firstText = textNode(1);
    node("0.box")->name = "renamed";
    node("0.empty")->name = "box";
    // A lookup by name would now reach the clip without text and read "".
    EXPECT_EQ(textOf(call(snapshot, 4, {number(0), number(3)})), "Hel");
    (void)call(snapshot, 2, {number(0), number(1), yes()});
    EXPECT_TRUE(isTextSelected(*firstText, 0, 0));
}

TEST_F(LegacyTextSnapshotTest, AClipMoreThan32LevelsBelowTheStageHasNoSnapshot) {
    // Level 1 holds a chain of 32 clips "n", each inside the one before: the last lies 33 levels
    // below the stage.
    constexpr uint16_t kFirstSprite = 100;
    constexpr uint16_t kChain = 32;
    testing::MovieBuilder movie(6, false);
    movie.defineSprite(kFirstSprite);
    // Each sprite places the one defined just before it, so the ids run from the innermost, 100,
    // to the outermost, 131, which the movie itself places.
    for (uint16_t id = kFirstSprite + 1; id < kFirstSprite + kChain; ++id) {
        testing::MovieBuilder inner(6, false);
        inner.place(static_cast<uint16_t>(id - 1), 1, "n").showFrame();
        const std::vector<uint8_t> innerBytes = inner.bytes();
        // A sprite's body: its id, one frame, its tags (after the 13-byte file header) and End.
        std::vector<uint8_t> body = {testing::MovieBuilder::lo(id), testing::MovieBuilder::hi(id), 1, 0};
        body.insert(body.end(), innerBytes.begin() + 13, innerBytes.end());
        movie.tag(testing::MovieBuilder::kDefineSprite, body);
    }
    movie.place(kFirstSprite + kChain - 1, 1, "n").showFrame();
    (void)loadLevel(1, movie.bytes());
    std::string path = "1";
    for (uint16_t level = 0; level < kChain; ++level) path += ".n";
    ASSERT_NE(clip(path), nullptr);
    EXPECT_EQ(snapshotOf(path)->kind(), ScriptObjectKind::kObject);
    // Dropping the last ".n" leaves 31 clips inside level 1, 32 levels below the stage: the
    // deepest clip that still gets a snapshot.
    EXPECT_EQ(snapshotOf(path.substr(0, path.size() - 2))->kind(), ScriptObjectKind::kTextSnapshot);
}

}  // namespace
}  // namespace lumio
