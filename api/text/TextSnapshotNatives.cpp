// The native half of lumio.text::TextSnapshot: the static texts among a clip's children, their
// characters, their glyphs' run information and the glyph near a point.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api_glue.h"
#include "display/hit/GlyphSearch.h"
#include "display/list/NodeTextSelection.h"
#include "display/list/SObject.h"
#include "display/list/TextSelection.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/shapes/StaticTextGlyphs.h"
#include "api/display/DisplayObjectObject.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Finds the static text children of a movie clip and answers script calls about their characters,
// selection, glyph runs and the glyph near a point. Each call starts from a clip atom and, except
// for the listing, a depth, and looks the text node up again, so no node is kept here between
// calls. Only a node with both a character and a movie qualifies, which lets the natives
// dereference the two without further tests. A clip or text that is not found raises no error: the
// call answers null, false or -1, or does nothing.
bool isSnapshotTextNode(const lumio::SObject& node) {
    return node.kind() == static_cast<int32_t>(lumio::CharacterKind::StaticText) && node.character() != nullptr &&
           node.character()->movie != nullptr;
}

// The clip's node when it shows a movie clip (a sprite or a timeline root).
lumio::SObject* snapshotClip(ScriptObject* clip) {
    // Any step can come up empty: no script object, no display object behind it, or no node
    // attached to that. They all end in null, so callers need a single test.
    DisplayObjectObject* object = clip != nullptr ? DisplayObjectObject::fromObject(clip) : nullptr;
    lumio::SObject* node = object != nullptr ? object->node() : nullptr;
    if (node == nullptr || node->timeline() == nullptr) return nullptr;
    const int32_t kind = node->kind();
    // A timeline alone is not enough. The kind must also be one of these three, so a node of
    // another kind that has a timeline is refused.
    const bool movieClip = kind == static_cast<int32_t>(lumio::CharacterKind::Sprite) ||
                           kind == static_cast<int32_t>(lumio::CharacterKind::TimelineRoot) ||
                           kind == static_cast<int32_t>(lumio::CharacterKind::LoadedMovieRoot);
    return movieClip ? node : nullptr;
}

// The first static text child of the clip at depth.
lumio::SObject* snapshotText(ScriptObject* clip, int32_t depth) {
    lumio::SObject* node = snapshotClip(clip);
    for (lumio::SObject* child = node != nullptr ? node->firstChild() : nullptr; child != nullptr;
         child = child->nextSibling()) {
        // Another kind of child at the same depth does not end the search; the walk goes on to the
        // later siblings.
        if (child->depth == depth && isSnapshotTextNode(*child)) return child;
    }
    return nullptr;
}

// Numbers, strings and other atoms that are not objects become null, which the lookups above treat
// like a missing clip.
ScriptObject* snapshotObject(Atom value) { return isObjectAtom(value) ? atomObject(value) : nullptr; }

// The length is counted in UTF-16 units, so a character outside the Basic Multilingual Plane adds
// two.
String* snapshotString(VmCore& core, const std::u16string& text) {
    return core.newStringUTF16(text.data(), static_cast<int32_t>(text.size()));
}

void putSnapshotNumber(VmCore& core, ScriptObject& object, const char* name, double value) {
    object.setAtomProperty(stringAtom(core.internStringLatin1(name)), core.doubleToAtom(value));
}

}  // namespace

Atom TextSnapshot_static_staticTexts(MethodEnv* env, ClassClosure* /*cls*/, Atom clipValue) {
    lumio::SObject* node = snapshotClip(snapshotObject(clipValue));
    if (node == nullptr) return kNullObjectAtom;
    VmCore& core = *env->core();
    // A movie clip without static texts answers this array empty, while null is kept for a value
    // that is no movie clip or a text that cannot be read.
    auto* result = static_cast<ArrayObject*>(env->toplevel()->newArray(nullptr, 0));
    for (lumio::SObject* child = node->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (!isSnapshotTextNode(*child)) continue;
        const lumio::CharacterRecord& text = *child->character();
        const std::optional<std::u16string> characters = lumio::staticTextCharacters(*text.movie, text, nullptr);
        // One unreadable text makes the whole answer null instead of a shorter list, and the
        // entries built so far are dropped.
        if (!characters) return kNullObjectAtom;
        // Entries are read by position: depth, tab index, characters. The depth is the value that
        // the other natives take to find the same text again.
        const Atom entry[3] = {VmCore::intToAtom(child->depth), VmCore::intToAtom(child->auxiliary().tabIndex),
                               stringAtom(snapshotString(core, *characters))};
        ScriptObject* item = env->toplevel()->newArray(nullptr, 0);
        static_cast<ArrayObject*>(item)->push(entry, 3);
        const Atom itemAtom = objectAtom(item);
        result->push(&itemAtom, 1);
    }
    return objectAtom(result);
}

// Differs from the strings in staticTexts by passing a newline where that call passes nullptr.
// Null means either that there is no static text at the depth or that its characters could not be
// read.
String* TextSnapshot_static_linedText(MethodEnv* env, ClassClosure* /*cls*/, Atom clipValue, int32_t depth) {
    lumio::SObject* node = snapshotText(snapshotObject(clipValue), depth);
    if (node == nullptr) return nullptr;
    const lumio::CharacterRecord& text = *node->character();
    const std::optional<std::u16string> characters = lumio::staticTextCharacters(*text.movie, text, u"\n");
    return characters ? snapshotString(*env->core(), *characters) : nullptr;
}

void TextSnapshot_static_selectGlyphs(MethodEnv* /*env*/, ClassClosure* /*cls*/, Atom clipValue, int32_t depth,
                                      int32_t count, int32_t first, int32_t last, bool select) {
    if (lumio::SObject* node = snapshotText(snapshotObject(clipValue), depth)) {
        lumio::setTextSelected(*node, count, first, last, select);
    }
}

bool TextSnapshot_static_glyphsSelected(MethodEnv* /*env*/, ClassClosure* /*cls*/, Atom clipValue, int32_t depth,
                                        int32_t first, int32_t last) {
    const lumio::SObject* node = snapshotText(snapshotObject(clipValue), depth);
    return node != nullptr && lumio::isTextSelected(*node, first, last);
}

void TextSnapshot_static_colorGlyphs(MethodEnv* /*env*/, ClassClosure* /*cls*/, Atom clipValue, int32_t depth,
                                     int32_t count, int32_t color) {
    if (lumio::SObject* node = snapshotText(snapshotObject(clipValue), depth)) {
        lumio::setTextSelectColor(*node, count, color);
    }
}

// Appends one object per glyph in first to last, both ends included, to the array the caller
// passes. Entries already in that array stay in front of the new ones.
bool TextSnapshot_static_runInfo(MethodEnv* env, ClassClosure* /*cls*/, Atom clipValue, int32_t depth,
                                 int32_t first, int32_t last, Atom outValue) {
    lumio::SObject* node = snapshotText(snapshotObject(clipValue), depth);
    ScriptObject* out = snapshotObject(outValue);
    if (node == nullptr || out == nullptr) return false;
    // May be null when the node holds no selection; every glyph is then reported as not selected.
    const lumio::TextSelection* selection = node->auxiliary().textSelection.get();
    VmCore& core = *env->core();
    auto& array = *static_cast<ArrayObject*>(out);
    const lumio::CharacterRecord& text = *node->character();
    bool pastRange = false;
    const bool walked = lumio::forEachStaticTextGlyph(*text.movie, text, node->matrix, [&](const lumio::StaticTextGlyphInfo& glyph) {
        // The early stop counts on running indexes rising during the walk. With first 2 and last
        // 4, glyphs 0 and 1 are skipped, 2 to 4 are appended, and glyph 5 sets pastRange and ends
        // the walk.
        pastRange = glyph.runningIndex > last;
        if (pastRange) return false;
        if (glyph.runningIndex < first) return true;
        ScriptObject* info = env->toplevel()->newObject();
        const std::string& fontName = glyph.font->font->name;
        info->setAtomProperty(stringAtom(core.internStringLatin1("font")),
                              stringAtom(core.newStringUTF8(fontName.c_str(), static_cast<int32_t>(fontName.size()))));
        lumio::forEachGlyphRunNumber(
            glyph, [&](const char* name, double value) { putSnapshotNumber(core, *info, name, value); });
        const bool on = selection != nullptr && selection->glyphSelected(glyph.runningIndex);
        info->setAtomProperty(stringAtom(core.internStringLatin1("selected")), atomFromBool(on));
        const Atom infoAtom = objectAtom(info);
        array.push(&infoAtom, 1);
        return true;
    });
    // pastRange makes the deliberate stop count as success. If the walk ends early for another
    // reason the answer is false, yet the glyphs appended before that remain in the caller's
    // array.
    return walked || pastRange;
}

int32_t TextSnapshot_static_glyphAt(MethodEnv* env, ClassClosure* /*cls*/, Atom clipValue, int32_t depth, int32_t x,
                                    int32_t y, int32_t base, Atom bestValue) {
    lumio::SObject* node = snapshotText(snapshotObject(clipValue), depth);
    if (node == nullptr) return -1;
    std::vector<lumio::StaticTextGlyph> glyphs;
    const lumio::CharacterRecord& text = *node->character();
    (void)lumio::forEachStaticTextGlyph(*text.movie, text, node->matrix, [&](const lumio::StaticTextGlyphInfo& glyph) {
        // Glyphs without a box cannot be hit and are left out. Each kept glyph carries its own
        // running index, so the gaps do not shift the numbers.
        if (const std::optional<lumio::SRECT> box = lumio::staticGlyphBox(glyph)) {
            glyphs.push_back({glyph.matrix, *box, glyph.runningIndex});
        }
        return true;
    });
    VmCore& core = *env->core();
    ScriptObject* best = snapshotObject(bestValue);
    // Without a best array there is no earlier result to compare with and nowhere to store a new
    // one, so just the hit is answered.
    if (best == nullptr) return lumio::findGlyphAtPoint(glyphs, x, y, base, nullptr, nullptr);
    // Slot 0 holds the distance and slot 1 the glyph index. Both are read before the search and
    // written back after it, hit or not, so a caller that passes the same array for several texts
    // carries the values from one call to the next.
    auto distance = static_cast<int64_t>(core.atomToNumber(best->getUintProperty(0)));
    auto nearest = static_cast<int32_t>(core.atomToNumber(best->getUintProperty(1)));
    const int32_t hit = lumio::findGlyphAtPoint(glyphs, x, y, base, &nearest, &distance);
    // The distance is 64 bits wide and goes through a double, which is exact up to 2^53; the glyph
    // index fits an int atom.
    best->setUintProperty(0, core.doubleToAtom(static_cast<double>(distance)));
    best->setUintProperty(1, VmCore::intToAtom(nearest));
    return hit;
}

}  // namespace vexcore
