/*
 * Hands the script code of a frame's tags to a sink in two passes over the same bytes. record
 * notes where the first code tag starts, and decode walks from there to the frame's end: first it
 * loads the code blocks, then it binds symbol classes to characters, so a class may come from a
 * block that follows its SymbolClass tag. Initialisers run last, once every binding has succeeded.
 */
#include "player/movie/CodeBlocks.h"

#include <cstring>
#include <string>

#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

namespace {

// Bit 0 of a DoABC tag's flag word: initialise the block lazily.
constexpr uint32_t kLazyInitialise = 1;

// Calls visit(code, reader) for each tag from start up to the frame's end (ShowFrame, End or missing
// data); visit answers false to stop.
template <typename Visit>
void walkFrameTags(ScriptPlayer& movie, int32_t start, Visit visit) {
    LmvReader reader;
    reader.attachShared(movie.dataBlock(), start, movie.dataLength());
    while (!reader.failed()) {
        const int code = reader.readTagHeader(movie.dataLength());
        if (code < 0 || code == static_cast<int>(TagCode::ShowFrame) || code == static_cast<int>(TagCode::End)) return;
        const int32_t end = reader.end();
        if (!visit(code, reader)) return;
        // The visitor may stop anywhere in the tag, so the walk resumes at the end saved before
        // the call and widens the limit back to the whole movie for the next header.
        reader.setPosition(end);
        reader.setEnd(movie.dataLength());
    }
}

// The kinds of character a script class may be bound to.
bool canCarryClass(CharacterKind kind) {
    const auto value = static_cast<int32_t>(kind);
    return (value >= 0 && value <= 7) || kind == CharacterKind::EditText || kind == CharacterKind::Video ||
           kind == CharacterKind::BitmapObject || kind == CharacterKind::ByteData;
}

}  // namespace

void CodeTagQueue::record(int32_t tagStart, bool codeSuspended) {
    // The earliest tag is enough, as decode's walk meets the later ones of the frame itself.
    if (firstPending_ == kNonePending && !codeSuspended) firstPending_ = tagStart;
}

CodeTagQueue::Outcome CodeTagQueue::decode(ScriptPlayer& movie, CodeBlockSink& sink) {
    if (firstPending_ == kNonePending || !movie.isScriptVersion3() || movie.dataBlock() == nullptr)
        return Outcome::Nothing;
    const int32_t start = firstPending_;
    // Cleared before the sink is called, so a tag recorded during the walks stays pending for the
    // next decode.
    firstPending_ = kNonePending;

    // Pass 1: the blocks, each once.
    walkFrameTags(movie, start, [&](int code, LmvReader& reader) {
        const bool withFlags = code == static_cast<int>(TagCode::DoABC);
        if (!withFlags && code != static_cast<int>(TagCode::DoABCWithoutFlags)) return true;
        // Tags are remembered by start offset before they are parsed, so decoding the same frame
        // again skips them, even one that failed.
        if (!processed_.insert(reader.tagStart()).second) return true;
        uint32_t flags = 0;
        std::string name;
        if (withFlags) {
            flags = reader.readU32();
            const char* text = reader.readString();
            if (text != nullptr) name = text;
        }
        // A failed read ends this pass only; the second starts with a fresh reader.
        if (reader.failed()) return false;
        const uint8_t* bytes = reader.data() + reader.position();
        const int32_t length = reader.remaining();
        const bool isStub = length == 0 || (length >= 4 && std::memcmp(bytes, "\0\0\0\0", 4) == 0);
        // A tag without flags keeps 0, so the last argument is true and its block is not lazy.
        sink.loadBlock(name, bytes, length, isStub, (flags & kLazyInitialise) == 0);
        return true;
    });

    // Pass 2: the symbol classes, each tag once.
    bool bindingFailed = false;
    bool damaged = false;
    walkFrameTags(movie, start, [&](int code, LmvReader& reader) {
        if (code != static_cast<int>(TagCode::SymbolClass)) return true;
        if (!processed_.insert(reader.tagStart()).second) return true;
        const uint16_t count = reader.readU16();
        for (uint16_t i = 0; i < count; ++i) {
            const uint16_t id = reader.readU16();
            const char* className = reader.readString();
            if (reader.failed() || reader.position() > reader.end()) {
                damaged = true;
                return false;
            }
            CharacterRecord* character = id == 0 ? nullptr : movie.dictionary().find(id);
            if (character != nullptr && !canCarryClass(character->kind)) {
                damaged = true;
                return false;
            }
            // Id 0 and unknown ids reach the sink with a null character. A refused binding does
            // not stop the remaining entries.
            if (!sink.bindSymbolClass(id, character, className)) bindingFailed = true;
            else if (character != nullptr) character->flags |= CharacterRecord::kBoundToClass;
        }
        return true;
    });
    if (damaged) return Outcome::Damaged;
    if (bindingFailed) return Outcome::BindingFailed;
    sink.runInitialisers();
    return Outcome::Handed;
}

}  // namespace lumio
