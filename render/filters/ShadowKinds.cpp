/*
 * Sets up the glow and bevel variants of the shadow filter; the drawing itself is inherited. Each
 * class has a default constructor that the other two delegate to, so script arguments and movie
 * records overwrite a record that is already complete. Record constructors read fields in stream
 * order, which makes the order of their statements part of the format. The bevel's tail reader is
 * a free function because the gradient bevel and glow records end the same way.
 */
#include "render/filters/ShadowKinds.h"

#include <algorithm>

#include "render/filters/FilterRecordStream.h"
#include "render/filters/LegacyFilterArguments.h"

namespace lumio {

NativeGlowFilter::NativeGlowFilter()
    : NativeDropShadowFilter(FilterKind::Glow, 0xffff0000u, 1, 512, false, false, true, 6.0, 0.0, 0.0) {}

// An absent argument leaves the default from the delegated constructor in place.
NativeGlowFilter::NativeGlowFilter(const LegacyFilterArguments& arguments) : NativeGlowFilter() {
    if (arguments.has(0)) setColor(static_cast<uint32_t>(arguments.integer(0)));
    if (arguments.has(1)) setAlpha(arguments.number(1));
    if (arguments.has(2)) setBlurX(arguments.number(2));
    if (arguments.has(3)) setBlurY(arguments.number(3));
    if (arguments.has(4)) setStrength(arguments.number(4));
    if (arguments.has(5)) setQuality(arguments.integer(5));
    if (arguments.has(6)) setInner(arguments.truth(6));
    if (arguments.has(7)) setKnockout(arguments.truth(7));
}

NativeGlowFilter::NativeGlowFilter(FilterRecordStream& record) : NativeGlowFilter() {
    ShadowRecord& r = mutableRecord();
    r.color = record.readRgba();
    // Blur is capped at 255 on reading, so a stored 300.0 becomes 255.0.
    r.blurX = std::min(record.readUnsignedFixed(), 255.0);
    r.blurY = std::min(record.readUnsignedFixed(), 255.0);
    r.strength = record.readU16();
    // The top three bits are switches and the low five the quality: 0xa3 means inner and
    // compositeSource on, knockout off, quality 3.
    const uint8_t flags = record.readU8();
    r.inner = (flags & 0x80) != 0;
    r.knockout = (flags & 0x40) != 0;
    r.compositeSource = (flags & 0x20) != 0;
    r.quality = flags & 0x1f;
    // The glow record carries neither value, and zero for both keeps the glow centred on its
    // source.
    r.angle = 0.0;
    r.distance = 0.0;
}

std::unique_ptr<NativeBitmapFilter> NativeGlowFilter::clone() const {
    auto copy = std::make_unique<NativeGlowFilter>();
    copy->copyRecordFrom(*this);
    return copy;
}

// The highlight is opaque white in color and the shadow opaque black in color2. The body sets the
// fields that the base constructor takes no argument for.
NativeBevelFilter::NativeBevelFilter()
    : NativeDropShadowFilter(FilterKind::Bevel, 0xffffffffu, 1, 256, true, false, true, 4.0, 0.785398163, 4.0) {
    mutableRecord().color2 = 0xff000000u;
    mutableRecord().twoSided = true;
    mutableRecord().full = false;
}

// Positions differ from the glow's list: distance and angle come first, and each colour is
// followed by its alpha.
NativeBevelFilter::NativeBevelFilter(const LegacyFilterArguments& arguments) : NativeBevelFilter() {
    if (arguments.has(0)) setDistance(arguments.number(0));
    if (arguments.has(1)) setAngleDegrees(arguments.number(1));
    if (arguments.has(2)) setColor(static_cast<uint32_t>(arguments.integer(2)));
    if (arguments.has(3)) setAlpha(arguments.number(3));
    if (arguments.has(4)) setColor2(static_cast<uint32_t>(arguments.integer(4)));
    if (arguments.has(5)) setAlpha2(arguments.number(5));
    if (arguments.has(6)) setBlurX(arguments.number(6));
    if (arguments.has(7)) setBlurY(arguments.number(7));
    if (arguments.has(8)) setStrength(arguments.number(8));
    if (arguments.has(9)) setQuality(arguments.integer(9));
    if (arguments.has(10)) setType(arguments.text(10));
    if (arguments.has(11)) setKnockout(arguments.truth(11));
}

// The stream must already stand behind the colours, which differ between callers: two for a bevel,
// a stop list for a gradient. The colours and twoSided are left untouched, so they remain the
// caller's to set.
void readBevelRecordTail(FilterRecordStream& record, ShadowRecord& r) {
    r.blurX = std::min(record.readUnsignedFixed(), 255.0);
    r.blurY = std::min(record.readUnsignedFixed(), 255.0);
    r.angle = record.readSignedFixed();
    r.distance = record.readSignedFixed();
    // The raw 16-bit value is stored as it comes, in 1/256 units: 256 is a strength of 1.
    r.strength = record.readU16();
    // Unlike the glow's flags, bit 0x10 is a switch here, which leaves four bits for the quality:
    // 0x31 means compositeSource and full on, quality 1.
    const uint8_t flags = record.readU8();
    r.inner = (flags & 0x80) != 0;
    r.knockout = (flags & 0x40) != 0;
    r.compositeSource = (flags & 0x20) != 0;
    r.full = (flags & 0x10) != 0;
    r.quality = flags & 0x0f;
}

NativeBevelFilter::NativeBevelFilter(FilterRecordStream& record) : NativeBevelFilter() {
    ShadowRecord& r = mutableRecord();
    // Highlight first, then shadow, as the stream holds them.
    r.color = record.readRgba();
    r.color2 = record.readRgba();
    readBevelRecordTail(record, r);
}

std::unique_ptr<NativeBitmapFilter> NativeBevelFilter::clone() const {
    // The fresh object supplies the right class, and copyRecordFrom() then replaces its defaults.
    auto copy = std::make_unique<NativeBevelFilter>();
    copy->copyRecordFrom(*this);
    return copy;
}

}  // namespace lumio
