// readMultiByte's conversion of Shift_JIS, GB18030 and windows-1252 text to UTF-16 (the platform's
// code-page conversion the player's streams use) beside glibc iconv on the same bytes. The texts are
// made once by iconv itself from one UTF-8 sample, so both sides read identical input.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/CodePageConversion.h"

namespace {

// About 256 KB of mixed text once converted.
std::string sampleUtf8(bool latinOnly) {
    const std::string piece = latinOnly ? "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65, \xE2\x82\xAC 12,50 \xE2\x80\x94 na\xC3\xAFve fa\xC3\xA7\x61\x64\x65. "
                                        : "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88 "
                                          "\xE4\xB8\xAD\xE6\x96\x87 text 123 ";
    std::string text;
    while (text.size() < 256 * 1024) text += piece;
    return text;
}

std::string iconvConvert(const std::string& input, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) std::abort();
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) std::abort();
    iconv_close(converter);
    output.resize(output.size() - outLeft);
    return output;
}

struct CharsetCase {
    const char* iconvName;
    uint32_t codePage;
    bool latinOnly;
};
constexpr CharsetCase kCharsetCases[] = {{"SHIFT_JIS", 932, false}, {"GB18030", 54936, false}, {"CP1252", 1252, true}};

void ReadMultiByte(benchmark::State& state) {
    const CharsetCase& c = kCharsetCases[state.range(0)];
    const std::string bytes = iconvConvert(sampleUtf8(c.latinOnly), "UTF-8", c.iconvName);
    for (auto _ : state) benchmark::DoNotOptimize(platform::codePageToUtf16(bytes, c.codePage));
    state.SetLabel(c.iconvName);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void IconvToUtf16(benchmark::State& state) {
    const CharsetCase& c = kCharsetCases[state.range(0)];
    const std::string bytes = iconvConvert(sampleUtf8(c.latinOnly), "UTF-8", c.iconvName);
    for (auto _ : state) benchmark::DoNotOptimize(iconvConvert(bytes, c.iconvName, "UTF-16LE"));
    state.SetLabel(c.iconvName);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(ReadMultiByte)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(IconvToUtf16)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
