/*
 * Keeps a movie's characters by 16-bit id in chained hash buckets, with a second index from export
 * names to records. Defining tags go through defineFromTag, which reads the fixed fields into a
 * local record and links a new one into its bucket only once they are complete; tags that amend a
 * character go through changeFromTag. findOwn looks at this dictionary's entries alone and keeps
 * ids unique, while find also follows import placeholders. A freed character leaves its bucket but
 * its record is parked until clear().
 */
#include "player/movie/CharacterDictionary.h"

#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/FontTags.h"
#include "player/movie/sound/SoundDefinition.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

namespace {

// The mask works as a modulo only while kBuckets is a power of two; with another size some buckets
// would never be used.
int bucketOf(uint16_t id) { return id & (CharacterDictionary::kBuckets - 1); }

void destroyChain(CharacterRecord* record) {
    while (record != nullptr) {
        CharacterRecord* next = record->next;
        delete record;
        record = next;
    }
}

// The kind each character-defining tag makes.
CharacterKind kindOf(TagCode code) {
    switch (code) {
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineShape4:
        return CharacterKind::Shape;
    case TagCode::DefineMorphShape:
    case TagCode::DefineMorphShape2:
        return CharacterKind::MorphShape;
    case TagCode::DefineButton:
    case TagCode::DefineButton2:
        return CharacterKind::Button;
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineFont3:
    case TagCode::DefineFont4:
        return CharacterKind::Font;
    case TagCode::DefineText:
    case TagCode::DefineText2:
        return CharacterKind::StaticText;
    case TagCode::DefineSound:
    case TagCode::GeneratedSound:
        return CharacterKind::Sound;
    case TagCode::DefineEditText:
        return CharacterKind::EditText;
    case TagCode::DefineSprite:
        return CharacterKind::Sprite;
    case TagCode::DefineVideoStream:
        return CharacterKind::Video;
    case TagCode::DefineBinaryData:
        return CharacterKind::ByteData;
    // defineFromTag lets through only codes that definesCharacter() accepts, and those without a
    // case above count as bitmaps. A new kind of defining tag therefore needs its own case here.
    default:
        return CharacterKind::Bitmap;
    }
}

}  // namespace

CharacterDictionary::~CharacterDictionary() { clear(); }

void CharacterDictionary::exportFromTag(LmvReader& reader) {
    const uint16_t count = reader.readU16();
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t id = reader.readU16();
        const char* name = reader.readString();
        // A short tag stops the walk, but the names exported before that point stay. An id without
        // a character is passed over and the next pair is still read.
        if (reader.failed()) return;
        CharacterRecord* record = find(id);
        if (record != nullptr) exportCharacter(*record, name);
    }
}

void CharacterDictionary::exportCharacter(CharacterRecord& record, const std::string& name) {
    CharacterRecord*& slot = exports_[name];
    // The former holder of the name loses it. Otherwise removing that record later would erase the
    // entry that now belongs to the new holder. A new name starts with a null slot, hence the null
    // test.
    if (slot != nullptr && slot != &record) slot->exportName.clear();
    slot = &record;
    record.exportName = name;
}

CharacterRecord* CharacterDictionary::findExported(std::string_view name) const {
    const auto found = exports_.find(std::string(name));
    return found == exports_.end() ? nullptr : found->second;
}

void CharacterDictionary::clear() {
    // The indexes are emptied first, since the records they refer to are deleted below.
    exports_.clear();
    fontNames_.clear();
    for (CharacterRecord*& head : buckets_) {
        destroyChain(head);
        head = nullptr;
    }
    destroyChain(freed_);
    freed_ = nullptr;
}

CharacterRecord* CharacterDictionary::findOwn(uint16_t id) const {
    for (CharacterRecord* record = buckets_[bucketOf(id)]; record != nullptr; record = record->next) {
        if (record->id == id) return record;
    }
    return nullptr;
}

CharacterRecord* CharacterDictionary::find(uint16_t id) const {
    CharacterRecord* record = findOwn(id);
    // Placeholders chain to the exporting movie's record; a bounded walk guards against cycles.
    for (int hops = 0; record != nullptr && record->kind == CharacterKind::ImportPlaceholder; ++hops) {
        // Up to 64 placeholders are followed; if the record reached then is still a placeholder,
        // the lookup answers null. A placeholder without a target ends the loop with null as well.
        if (hops == 64) return nullptr;
        record = record->importTarget;
    }
    return record;
}

CharacterRecord* CharacterDictionary::create(uint16_t id) {
    // A taken id is refused rather than replaced, so callers must be ready for null.
    if (findOwn(id) != nullptr) return nullptr;
    auto* record = new CharacterRecord;
    record->movie = movie_;
    record->id = id;
    CharacterRecord*& head = buckets_[bucketOf(id)];
    record->next = head;
    head = record;
    return record;
}

// Walks by the address of the link, so the head of a bucket and a later record are unlinked the
// same way. Unlinking comes before the parking branch, which reuses the record's next pointer for
// the freed list.
void CharacterDictionary::remove(uint16_t id, bool destroy) {
    CharacterRecord** link = &buckets_[bucketOf(id)];
    while (*link != nullptr) {
        CharacterRecord* record = *link;
        if (record->id != id) {
            link = &record->next;
            continue;
        }
        *link = record->next;
        if (!record->exportName.empty()) exports_.erase(record->exportName);
        if (destroy) {
            // The font names are told while the record still exists.
            fontNames_.forget(record);
            delete record;
        } else {
            // A parked record stays allocated, so pointers to it remain valid until clear()
            // deletes the freed list. Its old id can be defined again at once.
            record->id = CharacterRecord::kFreedId;
            record->next = freed_;
            freed_ = record;
        }
    }
}

DataSpan CharacterDictionary::spanToTagEnd(const LmvReader& reader, int32_t from) const {
    // A start beyond the tag's end gives an empty span instead of a negative length turned into a
    // huge unsigned one.
    const int32_t length = reader.end() - from;
    return DataSpan{reader.data() + from, static_cast<uint32_t>(length > 0 ? length : 0), from};
}

CharacterRecord* CharacterDictionary::defineFromTag(uint16_t code, LmvReader& reader) {
    if (!definesCharacter(code)) return nullptr;
    const auto tag = static_cast<TagCode>(code);
    const uint16_t id = reader.readU16();
    // The first definition of an id wins. This test also means that create() below cannot answer
    // null.
    if (reader.failed() || findOwn(id) != nullptr) return nullptr;

    // Read the fixed fields first, so that a short tag defines nothing.
    CharacterRecord fields;
    fields.kind = kindOf(tag);
    fields.tagCode = code;
    int32_t spanStart = reader.position();
    switch (fields.kind) {
    case CharacterKind::Shape:
        reader.readRect(fields.bounds);
        fields.edgeBounds = fields.bounds;
        // Only this tag carries separate edge bounds; the other shape tags keep the copy of the
        // bounds made above.
        if (tag == TagCode::DefineShape4) {
            reader.readRect(fields.edgeBounds);
            fields.shape.flags = reader.readU8();
        }
        spanStart = reader.position();
        break;
    case CharacterKind::MorphShape:
        reader.readRect(fields.bounds);
        reader.readRect(fields.shape.endBounds);
        fields.edgeBounds = fields.bounds;
        fields.shape.endEdgeBounds = fields.shape.endBounds;
        if (tag == TagCode::DefineMorphShape2) {
            reader.readRect(fields.edgeBounds);
            reader.readRect(fields.shape.endEdgeBounds);
            fields.shape.flags = reader.readU8();
        }
        spanStart = reader.position();
        break;
    case CharacterKind::Bitmap:
        // The decoder reads the tag header too: the span starts at it, short or long.
        fields.tagCode = 0;
        spanStart = reader.tagStart();
        break;
    case CharacterKind::Button:
        if (tag == TagCode::DefineButton2) fields.button.flags = reader.readU8();
        spanStart = reader.position();
        break;
    case CharacterKind::StaticText:
    case CharacterKind::EditText:
        reader.readRect(fields.bounds);
        fields.edgeBounds = fields.bounds;
        spanStart = reader.position();
        break;
    case CharacterKind::Sprite:
        fields.tagCode = 0;
        fields.sprite.frameCount = reader.readU16();
        spanStart = reader.position();
        fields.sprite.tagDataLength = static_cast<uint32_t>(reader.remaining());
        break;
    case CharacterKind::Video: {
        fields.tagCode = 0;
        fields.video.frameCount = reader.readU16();
        const int32_t width = reader.readU16();
        const int32_t height = reader.readU16();
        fields.video.flags = static_cast<uint8_t>(reader.readU8() & ~1u);
        fields.video.codec = reader.readU8();
        // Sizes are scaled by 20: a 320 by 240 video gets bounds of 6400 by 4800. Even 65535 * 20
        // = 1310700 fits in 32 bits.
        fields.bounds = SRECT{0, width * 20, 0, height * 20};
        fields.edgeBounds = fields.bounds;
        spanStart = reader.position();
        break;
    }
    case CharacterKind::ByteData:
        fields.tagCode = 0;
        // The value is not kept, but reading it moves the span past these four bytes and makes a
        // tag too short for them fail.
        static_cast<void>(reader.readU32());
        spanStart = reader.position();
        break;
    default:
        // Fonts and sounds arrive here. Their span start stays just after the id, and their own
        // readers take the rest once the record exists.
        fields.tagCode = fields.kind == CharacterKind::Font ? code : 0;
        break;
    }
    if (reader.failed()) return nullptr;

    CharacterRecord* record = create(id);
    // The assignment below overwrites the whole record, including its link. Without saving and
    // restoring it, the other characters of the bucket would be lost; movie and id are set again
    // for the same reason.
    CharacterRecord* next = record->next;
    *record = std::move(fields);
    record->next = next;
    record->movie = movie_;
    record->id = id;
    // One slot per declared frame, which lets changeFromTag index by the remainder without a
    // further bounds check.
    record->video.frames.resize(record->video.frameCount);
    record->span = spanToTagEnd(reader, spanStart);
    if (record->kind == CharacterKind::Font) {
        const int32_t version = movie_ != nullptr ? movie_->lmvVersion() : 0;
        record->span = spanToTagEnd(reader, readFontDefinition(*record, code, reader, fontNames_, version));
    } else if (record->kind == CharacterKind::Sound) {
        // A compression the engine does not play leaves no character.
        record->sound = std::make_unique<SoundDefinition>();
        if (!readSoundDefinition(*record->sound, code, reader)) {
            // The record is already linked at this point, so it has to be unlinked and deleted. No
            // caller has received a pointer to it yet.
            remove(id, true);
            return nullptr;
        }
    }
    return record;
}

// True means the code is one handled here, even if the tag was damaged or its character is absent;
// false leaves the tag to the caller.
bool CharacterDictionary::changeFromTag(uint16_t code, LmvReader& reader) {
    const auto tag = static_cast<TagCode>(code);
    switch (tag) {
    case TagCode::FreeCharacter: {
        const uint16_t id = reader.readU16();
        if (!reader.failed() && findOwn(id) != nullptr) remove(id, false);
        return true;
    }
    case TagCode::DefineButtonSound:
    case TagCode::DefineButtonCxform: {
        CharacterRecord* record = find(reader.readU16());
        if (reader.failed() || record == nullptr || record->kind != CharacterKind::Button) return true;
        DataSpan& slot = tag == TagCode::DefineButtonSound ? record->button.soundTable : record->button.colorTransform;
        // The first table of each sort is kept and later ones are ignored, unlike the text
        // settings below, where the last tag wins.
        if (slot.empty()) slot = spanToTagEnd(reader, reader.position());
        return true;
    }
    case TagCode::DefineFontInfo:
    case TagCode::DefineFontInfo2:
        readFontInfo(find(reader.readU16()), code, reader, fontNames_);
        return true;
    case TagCode::DefineFontAlignZones:
        readFontAlignZones(find(reader.readU16()), reader);
        return true;
    case TagCode::CSMTextSettings: {
        CharacterRecord* record = find(reader.readU16());
        if (reader.failed() || record == nullptr) return true;
        if (record->kind == CharacterKind::StaticText || record->kind == CharacterKind::EditText)
            record->text.textSettings = spanToTagEnd(reader, reader.position());
        return true;
    }
    case TagCode::DefineScalingGrid: {
        CharacterRecord* record = find(reader.readU16());
        if (reader.failed() || record == nullptr) return true;
        // The rectangle is read within its tag; a damaged one gives no grid.
        const DataSpan span = spanToTagEnd(reader, reader.position());
        // A reader of its own keeps a failed rectangle from marking the caller's reader as failed.
        LmvReader rect;
        rect.attach(span.data, 0, static_cast<int32_t>(span.length));
        SRECT grid;
        rect.readRect(grid);
        record->scalingGrid = rect.failed() ? SRECT{} : grid;
        return true;
    }
    case TagCode::VideoFrame: {
        CharacterRecord* record = find(reader.readU16());
        const uint16_t frame = reader.readU16();
        if (reader.failed() || record == nullptr || record->kind != CharacterKind::Video ||
            record->video.frameCount == 0)
            return true;
        // Frame numbers wrap: with 10 frames, number 12 fills slot 2, replacing what was there.
        // The zero count was turned away above because the remainder would divide by it.
        record->video.frames[frame % record->video.frameCount] = spanToTagEnd(reader, reader.position());
        return true;
    }
    default:
        return false;
    }
}

}  // namespace lumio
