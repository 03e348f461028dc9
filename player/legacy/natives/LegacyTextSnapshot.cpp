/*
 * Builds a character snapshot of the static texts directly inside a clip and exposes it to script
 * through a dispatcher keyed by method index. Construction records one item per text and a joined
 * copy of the characters, then hands the snapshot to a script object whose native data destructor
 * deletes it. Later calls check the argument count, recover the snapshot from the receiver, coerce
 * the arguments and run one operation. Operations on glyphs walk the display list again from its
 * root by stored depths, so no node pointer outlives a call. Selection itself lives in the text
 * nodes, not in the snapshot.
 */
#include "player/legacy/natives/LegacyTextSnapshot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "display/hit/GlyphSearch.h"
#include "display/list/NodeTextSelection.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "display/list/TextSelection.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyFocusEvents.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/text/LumioString16.h"
#include "base/text/TextEncoding.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/shapes/StaticTextGlyphs.h"

namespace lumio {

namespace {

// The character and its movie are both checked here because charactersOf and the glyph walks
// dereference them without a test of their own. Only nodes that pass this check may be handed to
// those.
bool isSnapshotText(const SObject& node) {
    return node.kind() == static_cast<int32_t>(CharacterKind::StaticText) && node.character() != nullptr &&
           node.character()->movie != nullptr;
}

// Buttons, shapes and texts fail this test even if they have children. It is applied when a
// snapshot is made and again whenever the clip is looked up.
bool showsClip(const SObject& node) {
    const int32_t kind = node.kind();
    return kind == static_cast<int32_t>(CharacterKind::Sprite) ||
           kind == static_cast<int32_t>(CharacterKind::TimelineRoot) ||
           kind == static_cast<int32_t>(CharacterKind::LoadedMovieRoot);
}

// Requires a node that passed isSnapshotText. A null line ending asks for the glyphs alone, which
// is the form used for counting; an empty optional means the text could not be read, which differs
// from a text with no characters.
std::optional<std::u16string> charactersOf(const SObject& text, const char16_t* lineEnding) {
    const CharacterRecord& record = *text.character();
    return staticTextCharacters(*record.movie, record, lineEnding);
}

// The depths of the nodes from below the root down to the clip; none when the clip is not under the
// root or lies more than the snapshot's levels below it.
std::optional<std::vector<int32_t>> depthPathOf(const SObject* root, const SObject& clip) {
    std::vector<int32_t> depths;
    for (const SObject* at = &clip; at != root; at = at->parent()) {
        // The size is tested before the push, so a clip exactly 32 levels down is accepted and one
        // at 33 is refused. Running out of parents before meeting the root means the clip is not
        // in this display list.
        if (at == nullptr || depths.size() == LegacyTextSnapshot::kMaxPathLevels) return std::nullopt;
        depths.push_back(at->depth);
    }
    // The climb collects the clip's own depth first, while clip() descends from the root. A clip
    // at depth 5 inside a node at depth 2 is gathered as 5, 2 and stored as 2, 5. The root's own
    // depth is not stored, so the root itself has an empty path.
    std::reverse(depths.begin(), depths.end());
    return depths;
}

// Takes the first child at the depth whatever its kind; clip() tests the kind only on the last
// node of the path.
SObject* childAtDepth(SObject& node, int32_t depth) {
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->depth == depth) return child;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<LegacyTextSnapshot> LegacyTextSnapshot::make(LegacyRuntime& runtime, SObject& clipNode) {
    ScriptThread* timeline = timelineRootedAt(clipNode);
    if (timeline == nullptr || !showsClip(clipNode)) return nullptr;
    std::optional<std::vector<int32_t>> depths = depthPathOf(runtime.displayListRoot(), clipNode);
    if (!depths) return nullptr;
    std::unique_ptr<LegacyTextSnapshot> snapshot(new LegacyTextSnapshot(runtime, std::move(*depths)));
    for (SObject* child = clipNode.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (!isSnapshotText(*child)) continue;
        const std::optional<std::u16string> characters = charactersOf(*child, nullptr);
        // One unreadable text fails the whole snapshot rather than being left out.
        if (!characters) return nullptr;
        // The count is the number of characters read without line endings, so it serves as the
        // glyph count in all later ranges. The offset stays 0 until the order of the items is
        // final.
        snapshot->items_.push_back(
            {child->depth, child->auxiliary().tabIndex, static_cast<int32_t>(characters->size()), 0});
        snapshot->joined_ += *characters;
    }
    std::stable_sort(snapshot->items_.begin(), snapshot->items_.end(),
                     [](const Item& a, const Item& b) { return a.tabIndex < b.tabIndex; });
    // Offsets are running sums over the ordered items: counts 3, 0 and 4 give offsets 0, 3 and 3.
    // eachInRange relies on them never decreasing.
    int32_t offset = 0;
    for (Item& item : snapshot->items_) {
        item.offset = offset;
        offset += item.count;
    }
    // A new snapshot starts with nothing selected.
    for (const Item& item : snapshot->items_) {
        if (SObject* text = textAt(clipNode, item.depth)) setTextSelected(*text, item.count, 0, item.count - 1, false);
    }
    return snapshot;
}

// Identity is the path of depths, so the lookup fails as soon as one level has no child at its
// depth. A node that is finalized or no longer of a clip kind also counts as gone. Callers must
// handle null on each call.
SObject* LegacyTextSnapshot::clip() const {
    SObject* node = runtime_.displayListRoot();
    for (const int32_t depth : depths_) {
        if (node == nullptr) return nullptr;
        node = childAtDepth(*node, depth);
    }
    return node != nullptr && !node->finalized() && showsClip(*node) ? node : nullptr;
}

// The kind is tested along with the depth, so a shape that now occupies a text's old depth yields
// null instead of being read as text.
SObject* LegacyTextSnapshot::textAt(SObject& clipNode, int32_t depth) {
    for (SObject* child = clipNode.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->depth == depth && isSnapshotText(*child)) return child;
    }
    return nullptr;
}

// Turns a range over the whole snapshot into local ranges, one per overlapping item. With counts 4
// and 6, the range 2..5 visits the first item with 2..3 and the second with 0..1.
void LegacyTextSnapshot::eachInRange(int32_t first, int32_t last,
                                     const std::function<void(const Item&, int32_t, int32_t)>& visit) const {
    const int32_t total = charCount();
    if (total == 0) return;
    const int32_t from = std::clamp(first, 0, total - 1);
    // An end before the start is raised to the start, so a non-empty snapshot always yields at
    // least one glyph. With 10 characters, first 7 and last 2 become 7..7.
    const int32_t to = std::clamp(std::max({last, first, 0}), 0, total - 1);
    for (const Item& item : items_) {
        // An item without glyphs that lies strictly inside the range is still visited, with the
        // local range 0..-1, so visitors must accept an end below the start.
        if (item.offset + item.count > from && item.offset <= to) {
            visit(item, std::max(from - item.offset, 0), std::min(to - item.offset, item.count - 1));
        }
        // The offsets ascend, so once an item reaches beyond the end no later one can overlap.
        if (item.offset + item.count > to) return;
    }
}

// Texts that have disappeared since construction are skipped, and the remaining ones in the range
// are still changed.
void LegacyTextSnapshot::setSelected(int32_t first, int32_t last, bool selected) {
    SObject* found = clip();
    if (found == nullptr) return;
    eachInRange(first, last, [&](const Item& item, int32_t from, int32_t to) {
        if (SObject* text = textAt(*found, item.depth)) setTextSelected(*text, item.count, from, to, selected);
    });
}

// True as soon as one overlapping text reports its part as selected; missing texts count as
// unselected.
bool LegacyTextSnapshot::isSelected(int32_t first, int32_t last) {
    SObject* found = clip();
    if (found == nullptr) return false;
    bool any = false;
    eachInRange(first, last, [&](const Item& item, int32_t from, int32_t to) {
        const SObject* text = textAt(*found, item.depth);
        any = any || (text != nullptr && isTextSelected(*text, from, to));
    });
    return any;
}

// Reads the text as it is now and counts only the glyphs, since line ends have no index of their
// own. For "ab\ncd" the range 1..2 gives "b\nc".
std::u16string LegacyTextSnapshot::linedGlyphs(SObject& clipNode, const Item& item, int32_t from, int32_t to) const {
    const SObject* node = textAt(clipNode, item.depth);
    const std::optional<std::u16string> lined = node != nullptr ? charactersOf(*node, u"\n") : std::nullopt;
    if (!lined) return {};
    std::u16string out;
    int32_t glyph = 0;
    for (size_t i = 0; i < lined->size() && glyph <= to; ++i) {
        const char16_t unit = (*lined)[i];
        if (unit == u'\n') {
            // A line end is kept only after a glyph of the range has been written. In "ab\ncd" a
            // range starting at glyph 2 therefore gets no leading "\n", and one ending at glyph 1
            // stops the loop before a trailing one.
            if (glyph > from) out += unit;
            continue;
        }
        if (glyph >= from) out += unit;
        ++glyph;
    }
    return out;
}

std::u16string LegacyTextSnapshot::text(int32_t first, int32_t last, bool lineEndings) {
    SObject* found = clip();
    const int32_t total = charCount();
    // The clip must still exist even for the branch that reads only the stored characters.
    if (total == 0 || found == nullptr) return {};
    if (!lineEndings) {
        const int32_t from = std::clamp(first, 0, total - 1);
        const int32_t to = std::clamp(std::max({last, first, 0}), 0, total - 1);
        return joined_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
    }
    std::u16string out;
    // A flag is used instead of testing whether the output is empty, because a visited text may
    // add no characters and still be followed by a separator.
    bool contributed = false;
    eachInRange(first, last, [&](const Item& item, int32_t from, int32_t to) {
        if (contributed) out += u'\n';
        out += linedGlyphs(*found, item, from, to);
        contributed = true;
    });
    return out;
}

// Tests the selection glyph by glyph, so separate selected stretches are appended in item order
// with nothing marking the gaps between them.
std::u16string LegacyTextSnapshot::selectedText(bool lineEndings) {
    SObject* found = clip();
    if (found == nullptr) return {};
    std::u16string out;
    const Item* lastItem = nullptr;
    for (const Item& item : items_) {
        const SObject* node = textAt(*found, item.depth);
        if (node == nullptr) continue;
        // The item's glyphs as its text now reads, one unit each.
        std::optional<std::u16string> units;
        for (int32_t i = 0; i < item.count; ++i) {
            if (!isTextSelected(*node, i, i)) continue;
            if (!lineEndings) {
                out += joined_[static_cast<size_t>(item.offset + i)];
                continue;
            }
            // The text is read again at most once per item, and only when its first selected glyph
            // is met. A failed read becomes an empty string, so those glyphs add nothing.
            if (!units) {
                units = charactersOf(*node, nullptr).value_or(std::u16string());
            }
            // The separator goes between two texts that both have selected glyphs; a text without
            // any in between adds no extra "\n".
            if (lastItem != nullptr && lastItem != &item) out += u'\n';
            // The text may now be shorter than the count taken at construction, hence the bound
            // check.
            if (static_cast<size_t>(i) < units->size()) out += (*units)[static_cast<size_t>(i)];
            lastItem = &item;
        }
    }
    return out;
}

// A box hit in any text wins at once, in item order. The nearest candidate and its distance are
// carried across all items and considered only after no box has matched.
int32_t LegacyTextSnapshot::glyphNear(int32_t x, int32_t y, int32_t maxDistance) {
    SObject* found = clip();
    if (found == nullptr) return -1;
    int64_t nearestDistance = INT32_MAX;
    int32_t nearest = -1;
    // A distance of 0 turns the nearest search off, leaving box hits only.
    const bool measure = maxDistance != 0;
    for (const Item& item : items_) {
        SObject* node = textAt(*found, item.depth);
        if (node == nullptr) continue;
        std::vector<StaticTextGlyph> glyphs;
        const CharacterRecord& record = *node->character();
        (void)forEachStaticTextGlyph(*record.movie, record, node->matrix, [&](const StaticTextGlyphInfo& glyph) {
            // A glyph without a box is no candidate, but the walk goes on and the others keep
            // their running index.
            if (const std::optional<SRECT> box = staticGlyphBox(glyph))
                glyphs.push_back({glyph.matrix, *box, glyph.runningIndex});
            return true;
        });
        const int32_t hit = findGlyphAtPoint(glyphs, x, y, item.offset, measure ? &nearest : nullptr,
                                             measure ? &nearestDistance : nullptr);
        if (hit >= 0) return hit;
    }
    // The distance is compared squared, in 64 bits: a limit of 100 twips accepts up to 10000,
    // while a limit of 600000 would overflow 32 bits when squared.
    const int64_t allowed = maxDistance;
    return measure && nearest >= 0 && allowed * allowed >= nearestDistance ? nearest : -1;
}

// Needs no clip, as it searches only the stored characters. The result counts from the beginning
// of the text, not from start: "abc" in "abcabc" from 1 is found at 3.
int32_t LegacyTextSnapshot::find(int32_t start, const std::u16string& pattern, bool caseSensitive) const {
    if (joined_.empty() || start < 0 || start >= charCount() || pattern.empty()) return -1;
    std::u16string haystack = joined_;
    std::u16string needle = pattern;
    // Both strings are copies, so lowering them leaves the snapshot and the caller's pattern
    // intact. Lowering in place keeps the positions, so the index found is valid for the stored
    // text.
    if (!caseSensitive) {
        utf16ToLowerInPlace(haystack.data());
        utf16ToLowerInPlace(needle.data());
    }
    const size_t at = haystack.find(needle, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

// Applies to every text of the snapshot still present, whether or not it has selected glyphs.
void LegacyTextSnapshot::setSelectColor(uint32_t argb) {
    SObject* found = clip();
    if (found == nullptr) return;
    for (const Item& item : items_) {
        if (SObject* text = textAt(*found, item.depth))
            setTextSelectColor(*text, item.count, static_cast<int32_t>(argb));
    }
}

bool LegacyTextSnapshot::forEachGlyph(int32_t first, int32_t last,
                                      const std::function<void(const StaticTextGlyphInfo&, bool)>& visit) {
    SObject* found = clip();
    if (found == nullptr) return false;
    // After the first failure the remaining items are skipped, but glyphs already visited are not
    // taken back. A caller must discard partial output when the result is false.
    bool walked = true;
    eachInRange(first, last, [&](const Item& item, int32_t from, int32_t to) {
        SObject* node = walked ? textAt(*found, item.depth) : nullptr;
        if (node == nullptr) {
            walked = false;
            return;
        }
        // A text may have no selection data, in which case its glyphs are reported as unselected.
        const TextSelection* selection = node->auxiliary().textSelection.get();
        const CharacterRecord& record = *node->character();
        bool pastRange = false;
        const bool whole =
            forEachStaticTextGlyph(*record.movie, record, node->matrix, [&](const StaticTextGlyphInfo& glyph) {
                pastRange = glyph.runningIndex > to;
                if (pastRange) return false;
                if (glyph.runningIndex >= from)
                    visit(glyph, selection != nullptr && selection->glyphSelected(glyph.runningIndex));
                return true;
            });
        // The visitor stops the walk itself once it passes the range, which counts as success. An
        // early end for another reason is a failure.
        walked = whole || pastRange;
    });
    return walked;
}

// ---- The native class ------------------------------------------------------------------------------

namespace {

// The values are the method indexes from the call and also index kMethodArguments. A new method
// needs a row there at the same position and a new upper bound in the dispatcher.
enum SnapshotMethod : int64_t {
    kConstruct = 0,
    kCharCount = 1,
    kSetSelected = 2,
    kGetSelected = 3,
    kGetText = 4,
    kGetSelectedText = 5,
    kHitTestTextNearPos = 6,
    kFindText = 7,
    kSetSelectColor = 8,
    kGetTextRunInfo = 9,
};

// What each method takes: its argument counts, from .. to, and the index of its boolean argument
// (-1: none); the search text is the second argument of kFindText, every other argument a number.
struct MethodArguments {
    int32_t least;
    int32_t most;
    int32_t flag;
};
// The rows follow the order of SnapshotMethod. For instance {2, 3, 2} for kGetText means two or
// three arguments, with the boolean at index 2 when given.
constexpr MethodArguments kMethodArguments[] = {{1, 1, -1}, {0, 0, -1}, {3, 3, 2},  {2, 2, -1}, {2, 3, 2},
                                                {0, 1, 0},  {2, 3, -1}, {3, 3, 2},  {1, 1, -1}, {2, 2, -1}};

// Runs as the native data destructor of the script object and is the owner's only release of the
// snapshot. Deselecting comes first because it needs the snapshot's items and path.
void destroySnapshot(ScriptObject* object, void* data) {
    auto* snapshot = static_cast<LegacyTextSnapshot*>(data);
    // The texts lose the selection made through the snapshot, unless the heap, the runtime or the
    // player is going.
    LegacyRuntime& runtime = object->runtime();
    // The order of the tests matters: the runtime must be known to be live before its player is
    // asked for.
    if (!object->gc()->isDestroying() && LegacyRuntime::isLive(&runtime) && !runtime.player().isTearingDown()) {
        snapshot->setSelected(0, snapshot->charCount() - 1, false);
    }
    delete snapshot;
    object->setNativeData(nullptr);
}

// The object's kind is checked before the cast, since native data of another kind would be read as
// a snapshot.
LegacyTextSnapshot* snapshotOf(ScriptAtom self) {
    const ScriptAtom held = self.unwrapped();
    if (held.kind() != ScriptAtom::Kind::kObject || !held.hasPayload()) return nullptr;
    ScriptObject* object = held.objectValue();
    if (object->kind() != ScriptObjectKind::kTextSnapshot) return nullptr;
    return static_cast<LegacyTextSnapshot*>(object->getNativeData());
}

// Each early return leaves the object plain, so later method calls on it find no snapshot and do
// nothing. The first argument can be read directly because the dispatcher has required exactly
// one.
void constructSnapshot(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    if (!call.constructing || call.thread == nullptr || runtime.legacyObjectOf(*call.thread) == nullptr) return;
    const ScriptAtom self = call.thisValue.unwrapped();
    if (self.kind() != ScriptAtom::Kind::kObject || !self.hasPayload() || !self.objectValue()->isPlainGenericObject())
        return;
    ScriptThread* clip = call.args[0].unwrapped().toScriptThread();
    SObject* node = clip != nullptr ? clip->rootObject() : nullptr;
    if (node == nullptr || node->finalized()) return;
    std::unique_ptr<LegacyTextSnapshot> snapshot = LegacyTextSnapshot::make(runtime, *node);
    if (snapshot == nullptr) return;
    ScriptObject& object = *self.objectValue();
    // Ownership passes from the unique_ptr to the script object here; destroySnapshot deletes it.
    object.setNativeData(snapshot.release());
    object.setKind(static_cast<uint8_t>(ScriptObjectKind::kTextSnapshot));
    object.setNativeDataDestructor(destroySnapshot);
    runtime.nativeInstanceCreated(object);
}

// A snapshot whose clip is gone arrives here as an empty text, so script receives an empty string
// rather than no result.
void setTextResult(NativeCallRecord& call, const std::u16string& text) {
    call.result.makeString16(LumioString16(&call.runtime->player(), text.c_str(), static_cast<int32_t>(text.size()),
                                           call.runtime->contentVersion()));
}

// One object per glyph: its font, colour, place in its run, height and matrix (font units of 1024
// per em), whether it is selected and the corners of its box (pixels of the clip).
void runInformation(NativeCallRecord& call, LegacyTextSnapshot& snapshot, int32_t first, int32_t last) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* runs = runtime.newArrayObject();
    if (runs == nullptr) return;
    ScriptAtom runsValue;
    runsValue.makeObject(runs);
    // The array becomes the result before the walk creates the glyph objects, so it is already
    // held by the call while they are allocated.
    call.result = runsValue;
    int32_t count = 0;
    const bool walked = snapshot.forEachGlyph(first, last, [&](const StaticTextGlyphInfo& glyph, bool selected) {
        ScriptObject* info = runtime.newPlainObject();
        // A failed allocation skips the glyph without advancing count, so the array keeps no hole.
        if (info == nullptr) return;
        ScriptAtom infoValue;
        infoValue.makeObject(info);
        runs->setElement(count++, infoValue);
        ScriptAtom font;
        font.makeString(runtime, glyph.font->font->name.c_str(), runtime.contentVersion());
        (void)info->setVariable(runtime.internName("font"), font, 0);
        forEachGlyphRunNumber(glyph,
                              [&](const char* name, double value) { (void)info->setNumberVariable(name, value); });
        (void)info->setVariable(runtime.internName("selected"), ScriptAtom::boolean(selected), 0);
    });
    // A missing clip or text replaces the partly filled array with null, while an empty snapshot
    // gives an empty array.
    if (!walked) call.result = ScriptAtom::null();
}

// A distance or coordinate in pixels as whole twips; distances of 32767 pixels and more are capped.
int32_t twipsOf(double pixels) {
    // NaN passes through clamp, and converting it to an integer is undefined, so it is handled
    // first. The cast drops the fraction: 1.99 pixels are 39.8 twips and become 39.
    if (std::isnan(pixels)) return 0;
    return static_cast<int32_t>(std::clamp(pixels * 20.0, -2147483648.0, 2147483647.0));
}

}  // namespace

void legacyTextSnapshotNative(NativeCallRecord* call) {
    const int64_t method = call->methodIndex;
    // This must come before the table is indexed. Unknown methods and wrong argument counts return
    // without touching the result.
    if (method < kConstruct || method > kGetTextRunInfo) return;
    const MethodArguments arguments = kMethodArguments[method];
    if (call->argc < arguments.least || call->argc > arguments.most) return;
    // Construction is handled before the receiver is looked up, since the object holds no snapshot
    // yet.
    if (method == kConstruct) {
        constructSnapshot(*call);
        return;
    }
    LegacyTextSnapshot* snapshot = snapshotOf(call->thisValue);
    if (snapshot == nullptr) return;
    LegacyRuntime& runtime = *call->runtime;
    // The numbers and the search text first, as each method reads them; the flag is read as it is.
    for (int32_t i = 0; i < call->argc; ++i) {
        if (i == arguments.flag) continue;
        if (method == kFindText && i == 1)
            coerceObjectArgToString(runtime, &call->args[i]);
        else
            coerceObjectArgToNumber(runtime, &call->args[i]);
    }
    auto integer = [&](int32_t index) { return atomToInt(runtime, call->arg(index)); };
    auto flag = [&](int32_t index) { return call->arg(index).toBoolean(runtime); };
    switch (method) {
        case kCharCount: call->result.makeInt(snapshot->charCount(), runtime); break;
        // Script gives an exclusive end and the snapshot takes an inclusive one: 2, 5 covers
        // glyphs 2..4. Equal values such as 4, 4 give an end of 3, which eachInRange raises to 4,
        // so one glyph is still covered.
        case kSetSelected: snapshot->setSelected(integer(0), integer(1) - 1, flag(2)); break;
        case kGetSelected: call->result.makeBoolean(snapshot->isSelected(integer(0), integer(1) - 1)); break;
        case kGetText: setTextResult(*call, snapshot->text(integer(0), integer(1) - 1, flag(2))); break;
        case kGetSelectedText: setTextResult(*call, snapshot->selectedText(flag(0))); break;
        case kHitTestTextNearPos: {
            const double distance = call->argc > 2 ? atomToNumber(runtime, call->args[2]) : 0.0;
            const int32_t allowed = std::fabs(distance) >= 32767.0 ? 32767 : twipsOf(distance);
            // Coordinates arrive in pixels and are searched in twips, so x = 10 becomes 200.
            const int32_t hit = snapshot->glyphNear(twipsOf(atomToNumber(runtime, call->args[0])),
                                                    twipsOf(atomToNumber(runtime, call->args[1])), allowed);
            call->result.makeInt(hit, runtime);
            break;
        }
        case kFindText: {
            const LumioString16 pattern = atomToString16(runtime, call->args[1]);
            const char16_t* units = pattern.rep().getBuffer();
            // A null buffer becomes an empty pattern, for which find returns -1.
            call->result.makeInt(snapshot->find(integer(0), units != nullptr ? std::u16string(units) : u"", flag(2)),
                                 runtime);
            break;
        }
        case kSetSelectColor:
            // The upper byte from script is dropped and the colour made opaque: 0x12FF0000 becomes
            // 0xFFFF0000.
            snapshot->setSelectColor(0xFF000000u | (static_cast<uint32_t>(integer(0)) & 0xFFFFFFu));
            break;
        // The end is passed on unchanged, so 2, 5 describes glyphs 2..5, one more than the same
        // numbers select.
        case kGetTextRunInfo: runInformation(*call, *snapshot, integer(0), integer(1)); break;
        default: break;
    }
}

}  // namespace lumio
