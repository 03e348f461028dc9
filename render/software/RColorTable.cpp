/*
 * Turns a colour transform into a lookup form and runs premultiplied pixels through it in place.
 * Both builders return null for an identity transform, so callers must take null as nothing to
 * apply. Otherwise the chosen method tells apply what to read: the alpha-scale form uses
 * alphaMultiply alone and leaves the channel tables zeroed, while the other two read the four
 * tables and ignore the multiplier.
 */
#include "render/software/RColorTable.h"

#include <algorithm>

#include "render/software/RasterTables.h"

namespace lumio {

namespace {

bool isIdentity(const ColorTransform& t) {
    const auto& c = t.channels;
    return c.alpha.multiply == 256 && c.red.multiply == 256 && c.green.multiply == 256 && c.blue.multiply == 256 &&
           c.alpha.add == 0 && c.red.add == 0 && c.green.add == 0 && c.blue.add == 0;
}

// Only alpha is scaled down (or kept): colours unchanged, no offsets.
bool scalesOnlyAlpha(const ColorTransform& t) {
    const auto& c = t.channels;
    return c.alpha.multiply <= 256 && c.red.multiply == 256 && c.green.multiply == 256 && c.blue.multiply == 256 &&
           c.alpha.add == 0 && c.red.add == 0 && c.green.add == 0 && c.blue.add == 0;
}

void buildTables(RColorTable& table, const ColorTransform& t) {
    const auto& c = t.channels;
    buildChannelTable(c.red.multiply, c.red.add, table.red.data());
    buildChannelTable(c.green.multiply, c.green.add, table.green.data());
    buildChannelTable(c.blue.multiply, c.blue.add, table.blue.data());
    buildChannelTable(c.alpha.multiply, c.alpha.add, table.alpha.data());
    // A fully transparent pixel must stay transparent: with an alpha offset of 40 this entry would
    // otherwise be 40 and empty pixels would gain colour.
    table.alpha[0] = 0;
}

}  // namespace

void buildChannelTable(int32_t multiplier, int32_t offset, uint8_t* table) {
    // The sum carries 8 fraction bits and grows by the multiplier per entry. With multiplier 128
    // and offset 10, entry 100 is (2560 + 12800) >> 8 = 60.
    int32_t sum = offset * 256;
    for (int i = 0; i < 256; ++i, sum += multiplier) table[i] = static_cast<uint8_t>(std::clamp(sum >> 8, 0, 255));
}

std::unique_ptr<RColorTable> RColorTable::build(const ColorTransform& transform, bool transparent,
                                                int32_t contentVersion) {
    const bool alphaOnly = contentVersion >= 7 && scalesOnlyAlpha(transform);
    if (isIdentity(transform) || (alphaOnly && transform.channels.alpha.multiply == 256)) return nullptr;
    auto table = std::make_unique<RColorTable>();
    // Direct is left only for opaque fills whose alpha multiplier is at least 256 and whose offset
    // is not negative: alpha 255 then stays 255, so colours need no un-premultiplying.
    uint8_t method = transparent ? 1 : 0;
    if (transform.channels.alpha.add < 0) method |= 1;
    if (transform.channels.alpha.multiply < 256) method = 1;
    table->method = static_cast<Method>(method);
    table->alphaMultiply = transform.channels.alpha.multiply;
    if (alphaOnly) {
        table->method = Method::AlphaScale;
        return table;
    }
    buildTables(*table, transform);
    return table;
}

std::unique_ptr<RColorTable> RColorTable::buildForLevel(const ColorTransform& transform) {
    if (isIdentity(transform)) return nullptr;
    auto table = std::make_unique<RColorTable>();
    table->method = Method::Premultiplied;
    table->alphaMultiply = transform.channels.alpha.multiply;
    if (scalesOnlyAlpha(transform)) {
        table->method = Method::AlphaScale;
        return table;
    }
    buildTables(*table, transform);
    return table;
}

void RColorTable::apply(RPixel* run, int32_t n) const {
    switch (method) {
        case Method::AlphaScale:
            for (int32_t i = 0; i < n; ++i) {
                RPixel& p = run[i];
                const auto scale = [this](uint16_t c) { return static_cast<uint16_t>(((c * alphaMultiply) >> 8) & 0xff); };
                p = {scale(p.blue), scale(p.green), scale(p.red), scale(p.alpha)};
            }
            return;
        case Method::Premultiplied: {
            const auto& reciprocal = rasterTables().alphaReciprocal;
            for (int32_t i = 0; i < n; ++i) {
                RPixel& p = run[i];
                const uint32_t newAlpha = alpha[p.alpha & 0xff];
                if (newAlpha == 0) {
                    p = {};
                    continue;
                }
                const uint32_t f = reciprocal[p.alpha & 0xff];
                const bool partial = p.alpha < 255;
                const auto map = [&](uint16_t c, const std::array<uint8_t, 256>& table) {
                    // The reciprocal undoes the premultiplication: colour 64 at alpha 128 gives
                    // (64 * 510) >> 8 = 127. The 16-bit mask keeps the index within the table even
                    // when a colour exceeds its alpha.
                    const uint32_t straight = partial ? ((c * f) & 0xffff) >> 8 : (c & 0xffu);
                    // Scaling by newAlpha + 1 lets a new alpha of 255 return the table value
                    // unchanged; at 64, a value of 127 becomes (65 * 127) >> 8 = 32.
                    return static_cast<uint16_t>(((newAlpha + 1) * table[straight]) >> 8);
                };
                p = {map(p.blue, blue), map(p.green, green), map(p.red, red), static_cast<uint16_t>(newAlpha)};
            }
            return;
        }
        case Method::Direct:
            for (int32_t i = 0; i < n; ++i) {
                RPixel& p = run[i];
                p = {blue[p.blue & 0xff], green[p.green & 0xff], red[p.red & 0xff], alpha[p.alpha & 0xff]};
            }
            return;
    }
}

}  // namespace lumio
