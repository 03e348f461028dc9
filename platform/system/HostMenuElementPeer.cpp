/*
 * Answers the numbered menu-element operations from a constant table and manages the peer's text
 * buffer. Position alone picks the answer, so no call changes what a later one returns. The text
 * lives in system-allocator memory and has to go back through the matching free call, both on
 * replacement and on destruction.
 */
#include "platform/system/HostMenuElementPeer.h"

#include "platform/gc/SystemAlloc.h"

#include <cstring>

namespace platform {

namespace {

using Kind = MenuElementAnswer::Kind;

constexpr MenuElementAnswer kZero{Kind::kInteger, 0};
constexpr MenuElementAnswer kOne{Kind::kInteger, 1};
constexpr MenuElementAnswer kNothing{Kind::kNothing, 0};
constexpr MenuElementAnswer kZeroBytes8{Kind::kZeroBytes8, 0};

// The answers of operations 1 to 21.
constexpr MenuElementAnswer kAnswers[MenuElementPeer::kOperationCount] = {
    kZero, kZero,    kZero, kOne,    kNothing, kOne,     kNothing, kZeroBytes8, kNothing, kZero, kNothing,
    kZero, kNothing, kZero, kNothing, kZero,   kNothing, kZero,    kZero,       kNothing, kOne,
};

}  // namespace

HostMenuElementPeer::~HostMenuElementPeer() {
    if (text_ != nullptr) pelgc::systemFree(text_);
    attachment_.reset();
}

HostMenuElementPeer* createMenuElementPeer(pelgc::GC& gc, MenuPeerPlayer* owner, pelgc::RCObject* menuPeer,
                                           uint8_t flag) {
    return new (&gc) HostMenuElementPeer(owner, menuPeer, flag);
}

MenuElementAnswer HostMenuElementPeer::operation(int32_t position) {
    // Positions count from 1 while the table counts from 0: position 4 reads index 3 and answers
    // the integer 1. Anything outside 1 to 21 answers kNothing instead of reading past the table.
    if (position < 1 || position > kOperationCount) return kNothing;
    return kAnswers[position - 1];
}

// The new copy is filled before the old buffer is freed, so text may point into the peer's current
// text.
void HostMenuElementPeer::setText(std::string_view text) {
    auto* copy = static_cast<char*>(pelgc::systemAlloc(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    if (text_ != nullptr) pelgc::systemFree(text_);
    text_ = copy;
}

}  // namespace platform
