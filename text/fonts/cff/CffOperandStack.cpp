#include "text/fonts/cff/CffOperandStack.h"

namespace lumio::fonts {

namespace {

int32_t asFixed(int32_t v, OperandKind kind) {
    switch (kind) {
    case OperandKind::Integer:
        return static_cast<int32_t>(static_cast<uint32_t>(v) << 16);
    case OperandKind::Fraction:
        return (v + 8192) >> 14;
    case OperandKind::Fixed:
        break;
    }
    return v;
}

}  // namespace

void CffOperandStack::push(int32_t v, OperandKind kind, FontStatus fullCode) {
    if (depth_ >= kCapacity) {
        setFontStatus(status_, fullCode);
        return;
    }
    values_[depth_] = v;
    kinds_[depth_] = kind;
    ++depth_;
}

int32_t CffOperandStack::popInteger() {
    if (depth_ == 0 || kinds_[depth_ - 1] != OperandKind::Integer) {
        setFontStatus(status_, kStackPopInteger);
        return 0;
    }
    return values_[--depth_];
}

int32_t CffOperandStack::popFixed() {
    if (depth_ == 0) {
        setFontStatus(status_, kStackPopFixed);
        return 0;
    }
    --depth_;
    return asFixed(values_[depth_], kinds_[depth_]);
}

int32_t CffOperandStack::popFraction() {
    if (depth_ == 0) {
        setFontStatus(status_, kStackPopFraction);
        return 0;
    }
    --depth_;
    const int32_t v = values_[depth_];
    switch (kinds_[depth_]) {
    case OperandKind::Integer:
        return static_cast<int32_t>(static_cast<uint32_t>(v) << 30);
    case OperandKind::Fixed:
        return static_cast<int32_t>(static_cast<uint32_t>(v) << 14);
    case OperandKind::Fraction:
        break;
    }
    return v;
}

int32_t CffOperandStack::argFixed(uint32_t i) {
    if (i >= depth_) {
        setFontStatus(status_, kStackArgument);
        return 0;
    }
    return asFixed(values_[i], kinds_[i]);
}

void CffOperandStack::drop(uint32_t n) {
    if (n > depth_) {
        setFontStatus(status_, kStackDrop);
        return;
    }
    depth_ -= n;
}

}  // namespace lumio::fonts
