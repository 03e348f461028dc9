#include "vm/core/OwnText.h"

#include "vm/core/OwnTextAppend.h"
#include "vm/core/TextJoin.h"
#include "vm/core/VmCore.h"

namespace vexcore {

OwnText::OwnText(VmCore& core) : core_(core), text_(core.emptyString()) {}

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

void OwnText::appendBeyondRoom(const String* piece) {
    recordLength();
    text_ = appendToOwnTextFirstInPlace(core_, TextPart::ofString(text_), TextPart::ofString(piece));
    openRoom();
}

}  // namespace vexcore
