#include "vm/core/OwnText.h"

#include <vector>

#include "vm/core/OwnTextAppend.h"
#include "vm/core/TextJoin.h"
#include "vm/core/VmCore.h"

namespace vexcore {

OwnText::OwnText(VmCore& core, String* start) : core_(core), text_(start) {}

String* OwnText::share() {
    recordLength();
    end_ = nullptr;
    room_ = 0;
    if (text_->isAppendable()) text_->clearAppendable();
    return text_;
}

void OwnText::recordLength() {
    if (unrecorded_ > 0) text_->appendedInPlace(unrecorded_);
    unrecorded_ = 0;
}

void OwnText::openRoom() {
    end_ = nullptr;
    room_ = 0;
    if (text_->is8Bit()) end_ = static_cast<uint8_t*>(text_->spareEnd(room_));
}

void OwnText::reserve(int64_t units) {
    if (!text_->isEmpty() || units <= room_ || units >= String::kLengthLimit) return;
    text_ = String::createDynamic(core_.gc(), nullptr, 0, 0, true, static_cast<int32_t>(units));
    text_->markAppendable();
    openRoom();
}

void OwnText::appendRepeated(const String* piece, uint32_t count) {
    // One append of a block of copies (up to 64K units), the block as often as it fits and a cut of it
    // for the copies left: the text is copied once, where appends a block at a time would copy the
    // growing text again and again.
    constexpr int32_t kBlockUnits = 1 << 16;
    if (piece->length() == 0 || count == 0) return;
    String* block = const_cast<String*>(piece);
    uint32_t perBlock = 1;
    while (perBlock * 2 <= count && block->length() <= kBlockUnits / 2) {
        block = String::concat(block, block);
        perBlock *= 2;
    }
    String* rest = block->substring(0, static_cast<int32_t>(count % perBlock) * piece->length());
    const auto pieceOf = [](const String* string) {
        return String::Piece{string->textAddress(), string->length(), string->width(), string};
    };
    std::vector<String::Piece> pieces(count / perBlock, pieceOf(block));
    if (!rest->isEmpty()) pieces.push_back(pieceOf(rest));
    recordLength();
    String* joined = text_->appendPieces(pieces.data(), static_cast<int32_t>(pieces.size()));
    // The pieces name the block and the rest from the C++ heap, where the stack scan cannot see them.
    keepReachable(block);
    keepReachable(rest);
    // A string the append made has no other holder; the text itself grown in place keeps its mark.
    if (joined != text_) joined->markAppendable();
    text_ = joined;
    openRoom();
}

void OwnText::appendBeyondRoom(const String* piece) {
    recordLength();
    text_ = appendToOwnTextFirstInPlace(core_, TextPart::ofString(text_), TextPart::ofString(piece));
    openRoom();
}

}  // namespace vexcore
