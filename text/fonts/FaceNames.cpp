/*
 * Finds names in a face's naming table: the family names passed to a callback, and the version
 * string that tells whether the maker's tool built the font. Both public functions hold the table
 * bytes through HeldNames for the length of the call, since the text pointers they get from the
 * table point into that span. The family walk offers the US English Windows name first, then the
 * other Windows family names, and turns to the Macintosh name if none of those was delivered. The
 * version answer is worked out once and kept on the face.
 */
#include <cstring>
#include <string_view>

#include "text/fonts/FontFace.h"
#include "text/fonts/NameTable.h"

namespace lumio::fonts {

namespace {

constexpr FontStatus kBadCallbackAnswer = fontCode(6, FontComponent::FontFaces, FailureKind::InvalidArgument);
constexpr uint32_t kNameCapacity = 512;
constexpr uint16_t kFamilyNameId = 1;
constexpr uint16_t kVersionNameId = 5;

// The naming table's bytes, held for as long as the object lives.
class HeldNames {
public:
    HeldNames(FontStatus* status, SfntTable* table) : table_(table) {
        if (table_) table_->acquireSpan(status, span_);
    }
    ~HeldNames() {
        if (table_) table_->releaseSpan(span_);
    }
    // A copy would release the same span a second time in its destructor.
    HeldNames(const HeldNames&) = delete;
    HeldNames& operator=(const HeldNames&) = delete;
    [[nodiscard]] NameBytes bytes() const { return {span_.data, span_.data ? span_.length : 0}; }
    [[nodiscard]] bool present() const { return span_.data != nullptr; }

private:
    SfntTable* table_;
    TableSpan span_;
};

// Older versions of the maker's font tool wrote a version string "OTF v;PS v;Core 1.0.2x" (or
// 1.0.3x), or one naming the tool's library after "Core".
bool isMakerToolVersion(std::string_view text) {
    // At least one character must stand between "OTF" and its semicolon, and likewise after "PS",
    // so "OTF 1;PS 2;Core 1.0.25" matches while "OTF;PS 2;Core 1.0.25" does not.
    if (text.substr(0, 3) == "OTF" && text.size() > 3 && text[3] != ';') {
        size_t semicolon = text.find(';', 4);
        if (semicolon != std::string_view::npos && text.substr(semicolon + 1, 2) == "PS" &&
            text.size() > semicolon + 3 && text[semicolon + 3] != ';') {
            size_t next = text.find(';', semicolon + 4);
            if (next != std::string_view::npos) {
                std::string_view rest = text.substr(next + 1);
                if (rest.substr(0, 9) == "Core 1.0." && rest.size() >= 11 && (rest[9] == '2' || rest[9] == '3') &&
                    rest[10] >= '0' && rest[10] <= '9') {
                    return true;
                }
            }
        }
    }
    // The second form is tried on any text the first one rejected; the library name must directly
    // follow the semicolon and have something after it.
    size_t core = text.find("Core");
    if (core == std::string_view::npos || text.size() <= core + 4) return false;
    size_t semicolon = text.find(';', core + 4);
    if (semicolon == std::string_view::npos) return false;
    std::string_view rest = text.substr(semicolon + 1);
    return rest.substr(0, 11) == "quarnel.lib" && rest.size() > 11;
}

// State carried through forEachName's untyped context. The flag stopped separates a callback that
// asked to end the walk from one that gave a bad answer.
struct FamilyWalk {
    FontStatus* status;
    FamilyNameCallback callback;
    void* context;
    bool bold, italic;
    const uint8_t* handedOut;  // the name given in the first step
    bool anyHandedOut;
    bool stopped;
};

// Hands one name to the callback; false when the walk is to stop.
bool handOut(FamilyWalk& walk, const uint8_t* text, uint16_t length, bool singleByte) {
    uint16_t units[kNameCapacity];
    size_t count = decodeNameString(text, length, singleByte, units, kNameCapacity);
    // A name longer than the buffer is skipped and the walk goes on; anyHandedOut stays false, so
    // such a name does not rule out the Macintosh fallback.
    if (count > kNameCapacity) return true;
    walk.anyHandedOut = true;
    int answer = walk.callback(units, static_cast<uint32_t>(count), walk.bold, walk.italic, kNameCapacity, walk.context);
    if (answer == 1) return true;
    // An answer of 1 continues and 0 stops; any other value sets the status and ends the walk with
    // stopped still false.
    if (answer != 0) setFontStatus(walk.status, kBadCallbackAnswer);
    walk.stopped = answer == 0;
    return false;
}

int visitFamilyRecord(const NameRecord& record, void* context) {
    auto& walk = *static_cast<FamilyWalk*>(context);
    // Comparing text pointers keeps the preferred name from being delivered twice.
    if (record.platform != 3 || (record.encoding != 0 && record.encoding != 1) || record.text == walk.handedOut) return 1;
    return handOut(walk, record.text, record.length, false) ? 1 : 0;
}

}  // namespace

bool builtByMakerTool(FontFace& face) {
    if (face.builtByMakerTool >= 0) return face.builtByMakerTool == 1;
    // Stored before the lookup, so a missing table or an unusable string is remembered as "no" and
    // not searched again.
    face.builtByMakerTool = 0;
    // A private status keeps a damaged naming table from failing the caller's operation.
    FontStatus own = 0;
    HeldNames names(&own, face.tables.name);
    if (!names.present()) return false;
    uint16_t length = 0;
    const uint8_t* text = findName(names.bytes(), &own, 1, 0, 0, kVersionNameId, &length);
    if (!text || length < 16) return false;
    // The text up to its first NUL, as the 8-bit copy would read.
    std::string_view version(reinterpret_cast<const char*>(text), length);
    version = version.substr(0, version.find('\0'));
    face.builtByMakerTool = isMakerToolVersion(version) ? 1 : 0;
    return face.builtByMakerTool == 1;
}

// Returns 0 when the callback stopped the walk and 1 otherwise, including on failure, which is
// told through status.
int forEachFamilyName(FontStatus* status, const FontFace& face, FamilyNameCallback callback, void* context) {
    HeldNames names(status, face.tables.name);
    if (!names.present()) return 1;
    FamilyWalk walk{status, callback, context, (face.head.macStyle & 1) != 0, (face.head.macStyle & 2) != 0,
                    nullptr, false, false};
    uint16_t length = 0;
    const uint8_t* first = findName(names.bytes(), status, 3, 1, 1033, kFamilyNameId, &length);
    // Without a Unicode name (encoding 1), the symbol encoding 0 is tried for the same language.
    if (!first) first = findName(names.bytes(), status, 3, 0, 1033, kFamilyNameId, &length);
    if (first) {
        walk.handedOut = first;
        if (!handOut(walk, first, length, false)) return walk.stopped ? 0 : 1;
    }
    if (forEachName(status, names.bytes(), kFamilyNameId, visitFamilyRecord, &walk) == 0 || walk.stopped) {
        return walk.stopped ? 0 : 1;
    }
    if (failed(status)) return 1;
    if (!walk.anyHandedOut) {
        const uint8_t* mac = findName(names.bytes(), status, 1, 0, 0, kFamilyNameId, &length);
        if (mac && !handOut(walk, mac, length, true)) return walk.stopped ? 0 : 1;
    }
    return 1;
}

}  // namespace lumio::fonts
