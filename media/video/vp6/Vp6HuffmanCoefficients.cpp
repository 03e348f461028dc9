// Huffman-coded coefficient tokens: codes derived from the probability model every frame, and runs
// of blocks with a zero DC or an empty AC part coded as counts.
#include "media/video/vp6/Vp6CoefficientTokens.h"
#include "media/video/vp6/Vp6DecoderState.h"

namespace lumio {

namespace {

constexpr int32_t kZeroSymbol = 0;
constexpr int32_t kRunEscape = 8;

// The length of a run of blocks (1..74), in plain bits.
int32_t readBlockRunLength(Vp6HuffmanReader& reader) {
    const int32_t k = int32_t(reader.read(2));
    if (k < 2) return k + 1;
    if (k == 2) return 3 + int32_t(reader.read(2));
    if (reader.readBit() == 0) return 7 + int32_t(reader.read(2));
    return 11 + int32_t(reader.read(6));
}

// The signed value of a non-zero token symbol (1..10), with its plain extra and sign bits.
int16_t readTokenValue(Vp6HuffmanReader& reader, int32_t symbol, int32_t& magnitude) {
    if (symbol <= 4) {
        magnitude = symbol;
    } else {
        const Vp6TokenCategory& category = kVp6TokenCategories[symbol - 5];
        magnitude = category.base + int32_t(reader.read(category.extraBits));
    }
    return int16_t(reader.readBit() ? -magnitude : magnitude);
}

}  // namespace

void Vp6DecoderState::buildHuffmanTrees() {
    uint32_t frequencies[Vp6HuffmanTree::kTokenSymbols];
    for (int32_t plane = 0; plane < 2; ++plane) {
        Vp6HuffmanTree::tokenFrequencies(model_.dcProb[plane], frequencies);
        dcTrees_[plane].build(frequencies, Vp6HuffmanTree::kTokenSymbols);
        for (int32_t ct = 0; ct < 3; ++ct) {
            for (int32_t band = 0; band < 6; ++band) {
                Vp6HuffmanTree::tokenFrequencies(model_.acProb[plane][ct][band], frequencies);
                acTrees_[ct][plane][band].build(frequencies, Vp6HuffmanTree::kTokenSymbols);
            }
        }
    }
    for (int32_t group = 0; group < 2; ++group) {
        Vp6HuffmanTree::runFrequencies(model_.runProb[group], frequencies);
        runTrees_[group].build(frequencies, Vp6HuffmanTree::kRunSymbols);
    }
}

void Vp6DecoderState::decodeBlockHuffman(int32_t b) {
    Vp6BlockRecord& block = blocks_[size_t(b)];
    Vp6HuffmanReader& reader = huffmanReader_;
    const int32_t plane = b < 4 ? 0 : 1;
    int32_t ct = 0;

    // The DC: part of a run of zero DCs, or a symbol.
    if (dcZeroRun_[plane] > 0) {
        --dcZeroRun_[plane];
    } else {
        const int32_t symbol = dcTrees_[plane].readSymbol(reader);
        if (symbol == Vp6HuffmanTree::kEobSymbol) {
            block.selector = model_.transformSelector[0];
            return;
        }
        if (symbol == kZeroSymbol) {
            dcZeroRun_[plane] = readBlockRunLength(reader) - 1;
        } else {
            int32_t magnitude = 0;
            block.coefficients[0] = readTokenValue(reader, symbol, magnitude);
            ct = vp6TokenClass(magnitude);
        }
    }

    // The AC part: empty in a run of blocks that end after their DC.
    if (eobRun_[plane] > 0) {
        --eobRun_[plane];
        block.selector = model_.transformSelector[1];
        return;
    }
    int32_t i = 1;
    while (i < 64) {
        const int32_t symbol = acTrees_[ct][plane][vp6HuffmanBand(i)].readSymbol(reader);
        if (symbol == kZeroSymbol) {
            const int32_t run = runTrees_[i >= 6 ? 1 : 0].readSymbol(reader);
            i += run == kRunEscape ? 9 + int32_t(reader.read(6)) : run + 1;
            ct = 0;
            continue;
        }
        if (symbol == Vp6HuffmanTree::kEobSymbol) {
            if (i == 1) eobRun_[plane] = readBlockRunLength(reader) - 1;
            block.selector = model_.transformSelector[i];
            return;
        }
        int32_t magnitude = 0;
        block.coefficients[model_.scanOrder[i]] = readTokenValue(reader, symbol, magnitude);
        ct = vp6TokenClass(magnitude);
        ++i;
    }
    block.selector = model_.transformSelector[63];
}

void Vp6DecoderState::decodeCoefficientsHuffman() {
    for (int32_t b = 0; b < 6; ++b) decodeBlockHuffman(b);
}

}  // namespace lumio
