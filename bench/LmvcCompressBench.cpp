// lmvc's LZMA movie compression against `xz --format=lzma` (the same preset) on the same payload:
// a movie of 50 MB, one byte-data character of text with some noise, compressed once by each.
// The goal is lmvc's time at most 1.1 times xz's; the ratio is reported as a counter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tools/lmvc/format/Compression.h"
#include "tools/lmvc/format/Movie.h"

namespace {

constexpr std::size_t kPayloadBytes = 50u << 20;

// Words from a small vocabulary with random numbers: about as compressible as the text and tables
// a movie's data carries.
std::vector<std::uint8_t> payload() {
  static const char* const kWords[] = {"frame ", "sprite ", "label ", "shape ", "depth ", "matrix ", "colour ", "sound "};
  std::mt19937 random(12345);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kPayloadBytes);
  while (bytes.size() < kPayloadBytes) {
    const std::string word = kWords[random() % 8] + std::to_string(random() % 1000) + "\n";
    bytes.insert(bytes.end(), word.begin(), word.end());
  }
  bytes.resize(kPayloadBytes);
  return bytes;
}

void LzmaMovieAgainstXz(benchmark::State& state) {
  lmvc::Movie movie;
  movie.header.version = 13;
  std::vector<std::uint8_t> body = {1, 0, 0, 0, 0, 0};  // id 1, reserved word
  const std::vector<std::uint8_t> data = payload();
  body.insert(body.end(), data.begin(), data.end());
  movie.tags.push_back({87, std::move(body), true});
  const std::vector<std::uint8_t> uncompressed = lmvc::serialize(movie);
  const std::filesystem::path input = std::filesystem::temp_directory_path() / "lmvc_bench_payload.bin";
  {
    std::ofstream out(input, std::ios::binary);
    out.write(reinterpret_cast<const char*>(uncompressed.data() + 8), static_cast<std::streamsize>(uncompressed.size() - 8));
  }
  double lmvcSeconds = 0;
  double xzSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::uint8_t> packed = lmvc::compressMovie(uncompressed, lmvc::Compression::Lzma);
    const auto middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(packed.data());
    const std::string command = "xz --format=lzma -6 -c '" + input.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) state.SkipWithError("xz failed");
    const auto end = std::chrono::steady_clock::now();
    lmvcSeconds = std::chrono::duration<double>(middle - start).count();
    xzSeconds = std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(lmvcSeconds);
  }
  std::filesystem::remove(input);
  state.counters["lmvc_s"] = lmvcSeconds;
  state.counters["xz_s"] = xzSeconds;
  state.counters["ratio"] = lmvcSeconds / xzSeconds;
}

BENCHMARK(LzmaMovieAgainstXz)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
