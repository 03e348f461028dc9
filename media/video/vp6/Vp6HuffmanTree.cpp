/*
 * Turns node probabilities into leaf frequencies and merges those into the entry pairs that
 * readSymbol walks. A caller fills a frequency array with tokenFrequencies or runFrequencies and
 * passes it to build with the matching symbol count.
 */
#include "media/video/vp6/Vp6HuffmanTree.h"

namespace lumio {

namespace {

uint32_t scale(uint32_t frequency, uint32_t probability) { return (frequency * probability) >> 8; }

}  // namespace

void Vp6HuffmanTree::tokenFrequencies(const uint8_t p[11], uint32_t f[kTokenSymbols]) {
    // The complement is taken from 255 and scale truncates, so the two halves of a split can sum
    // to less than the whole: 200 split at 128 gives 100 and 99. Small leaves can reach 0, which
    // build raises to 1.
    auto c = [&](int32_t node) { return 255u - p[node]; };
    f[kEobSymbol] = scale(p[0], p[1]);
    f[0] = scale(c(1), p[0]);
    f[1] = scale(p[2], c(0));
    const uint32_t rest = scale(c(2), c(0));
    const uint32_t small = scale(rest, p[3]);
    f[2] = scale(small, p[4]);
    const uint32_t threeFour = scale(small, c(4));
    f[3] = scale(threeFour, p[5]);
    f[4] = scale(threeFour, c(5));
    const uint32_t categories = scale(rest, c(3));
    const uint32_t lowCategories = scale(categories, p[6]);
    f[5] = scale(lowCategories, p[7]);
    f[6] = scale(lowCategories, c(7));
    const uint32_t highCategories = scale(categories, c(6));
    const uint32_t middle = scale(highCategories, p[8]);
    f[7] = scale(middle, p[9]);
    f[8] = scale(middle, c(9));
    const uint32_t top = scale(highCategories, c(8));
    f[9] = scale(top, p[10]);
    f[10] = scale(top, c(10));
}

void Vp6HuffmanTree::runFrequencies(const uint8_t r[8], uint32_t f[kRunSymbols]) {
    auto c = [&](int32_t node) { return 255u - r[node]; };
    const uint32_t shortRuns = scale(r[1], r[0]);
    f[0] = scale(shortRuns, r[2]);
    f[1] = scale(shortRuns, c(2));
    const uint32_t middleRuns = scale(c(1), r[0]);
    f[2] = scale(middleRuns, r[3]);
    f[3] = scale(middleRuns, c(3));
    const uint32_t longer = scale(r[4], c(0));
    const uint32_t fiveSix = scale(longer, r[5]);
    f[4] = scale(fiveSix, r[6]);
    f[5] = scale(fiveSix, c(6));
    const uint32_t sevenEight = scale(longer, c(5));
    f[6] = scale(sevenEight, r[7]);
    f[7] = scale(sevenEight, c(7));
    f[8] = scale(c(4), c(0));
}

void Vp6HuffmanTree::build(const uint32_t frequencies[], int32_t n) {
    struct Node {
        uint32_t frequency;
        uint16_t entry;
    };
    // The list sorted by frequency, smallest first; a node goes in front of the first node whose
    // frequency is greater than or equal to its own.
    Node list[2 * kTokenSymbols];
    // Counts nodes already paired too, since they stay in the list: 12 leaves and 11 merges make
    // 23 of the 24 places.
    int32_t count = 0;
    auto insert = [&](Node node, int32_t from) {
        int32_t at = from;
        while (at < count && list[at].frequency < node.frequency) ++at;
        for (int32_t i = count; i > at; --i) list[i] = list[i - 1];
        list[at] = node;
        ++count;
    };
    for (int32_t leaf = 0; leaf < n; ++leaf) {
        const uint32_t frequency = frequencies[leaf] == 0 ? 1 : frequencies[leaf];
        insert({frequency, uint16_t(2 * leaf + 1)}, 0);
    }
    int32_t head = 0;
    // Pairs are numbered downwards so that the last merge becomes the root, pair 0. With leaves of
    // 5, 2 and 2, leaves 2 and 1 form pair 1, which then joins leaf 0: bit 1 reads symbol 0, bits
    // 00 symbol 2 and bits 01 symbol 1.
    for (int32_t pair = n - 2; pair >= 0; --pair) {
        const Node x = list[head];
        const Node y = list[head + 1];
        head += 2;
        entries_[2 * pair] = x.entry;
        entries_[2 * pair + 1] = y.entry;
        insert({x.frequency + y.frequency, uint16_t(2 * pair)}, head);
    }
}

}  // namespace lumio
