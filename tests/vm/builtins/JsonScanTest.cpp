#include "vm/builtins/JsonScan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vexcore {
namespace {

// The first byte of bytes[from, size) that ends a plain run, found one byte at a time.
std::size_t firstEndByByte(const std::vector<char>& bytes, std::size_t from) {
    std::size_t i = from;
    while (i < bytes.size() && !kEndsPlainJsonRun[static_cast<unsigned char>(bytes[i])]) ++i;
    return i;
}

// Every run length through three words, every start of the run within its first bytes, every
// position of one byte that ends it (of each kind, amid the plain bytes next to the kinds), with
// another before the run and a second one after it: the word steps, the word read again from the end, the two half words and
// the byte steps all find the first. Each text is its own allocation of exactly its size, so that
// a read past its end shows under the address sanitizer.
TEST(JsonScanTest, PlainRunEndsAtTheFirstByteToEscapeWhereverItFalls) {
    const std::vector<unsigned char> enders = {'"', '\\', 0x00, 0x1f, 0x80, 0xff};
    const std::vector<unsigned char> plain = {' ', '!', '#', '[', ']', 0x7f, 'a'};
    for (std::size_t size = 0; size <= 24; ++size) {
        for (std::size_t from = 0; from <= 3 && from <= size; ++from) {
            // No byte to escape: the run reaches the end, whichever plain bytes it holds.
            for (unsigned char filler : plain) {
                const std::vector<char> text(size, static_cast<char>(filler));
                EXPECT_EQ(plainJsonRunEnd(text.data(), from, size), size) << "size " << size << " plain " << int{filler};
            }
            for (std::size_t at = from; at < size; ++at) {
                for (unsigned char ender : enders) {
                    // Plain bytes next to the kinds around it, the ender at its place.
                    std::vector<char> text(size);
                    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(plain[(i + at) % plain.size()]);
                    text[at] = static_cast<char>(ender);
                    // Neither an ender before the run nor a second one after the first is the answer.
                    if (from > 0) text[from - 1] = '\\';
                    if (at + 2 < size) text[at + 2] = '"';
                    EXPECT_EQ(plainJsonRunEnd(text.data(), from, size), firstEndByByte(text, from))
                        << "size " << size << " from " << from << " at " << at << " byte " << int{ender};
                }
            }
        }
    }
}

}  // namespace
}  // namespace vexcore
