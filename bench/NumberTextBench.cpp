#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <string_view>
#include <cstdint>
#include <vector>

#include "vm/core/NumericUtil.h"

using vexcore::DoubleToTextMode;
using vexcore::NumericUtil;

namespace {

// A fixed mix of doubles: random bit patterns (mostly huge or tiny exponents), short decimals
// and fractions of the kind scripts print.
std::vector<double> sampleValues() {
    std::vector<double> values;
    uint64_t state = 0x9e3779b97f4a7c15u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    while (values.size() < 1024) {
        double bits = std::bit_cast<double>(next());
        if (std::isfinite(bits)) values.push_back(bits);
        values.push_back(static_cast<double>(next() % 1000000) / 1000.0);
    }
    return values;
}

void BM_DoubleToTextShortest(benchmark::State& state) {
    std::vector<double> values = sampleValues();
    size_t i = 0;
    for (auto _ : state) {
        auto text = NumericUtil::doubleToText(DoubleToTextMode::shortest, 15, values[i++ & 1023]);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_DoubleToTextShortest);

void BM_DoubleToTextFixed2(benchmark::State& state) {
    std::vector<double> values = sampleValues();
    size_t i = 0;
    for (auto _ : state) {
        auto text = NumericUtil::doubleToText(DoubleToTextMode::fixed, 2, values[i++ & 1023] * 1e-300);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_DoubleToTextFixed2);

void BM_DoubleToTextSmallDecimals(benchmark::State& state) {
    std::vector<double> values;
    for (int i = 0; i < 1024; ++i) values.push_back((i * 7919 % 100000) / 100.0 + 0.25);
    size_t i = 0;
    for (auto _ : state) {
        auto text = NumericUtil::doubleToText(DoubleToTextMode::shortest, 15, values[i++ & 1023]);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_DoubleToTextSmallDecimals);

void BM_ToCharsShortest(benchmark::State& state) {
    std::vector<double> values = sampleValues();
    size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, values[i++ & 1023]);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_ToCharsShortest);

void BM_StringToDouble(benchmark::State& state) {
    const std::string_view texts[] = {"0.1", "123.456", "1.7976931348623157e308", "4.9406564584124654e-324",
                                      "  -42  ", "3.141592653589793", "1e21", "0.30000000000000004"};
    size_t i = 0;
    for (auto _ : state) {
        auto value = NumericUtil::stringToDouble(texts[i++ & 7], true);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_StringToDouble);

void BM_FromChars(benchmark::State& state) {
    const std::string_view texts[] = {"0.1", "123.456", "1.7976931348623157e308", "4.9406564584124654e-324",
                                      "-42", "3.141592653589793", "1e21", "0.30000000000000004"};
    size_t i = 0;
    for (auto _ : state) {
        std::string_view text = texts[i++ & 7];
        double value = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_FromChars);

}  // namespace
