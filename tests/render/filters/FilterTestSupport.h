/*
 * Turns text fixtures and plain numbers into inputs for filter tests, and turns filter output back
 * into something comparable. A test reads its cases, copies a case's pixel words into a memory
 * surface, runs the filter through a host, then copies the target's words out and asks for the
 * first difference, where empty text means a match. Movie records take a separate path and are
 * built by chained byte writes. The test fixture owns two worker pools that its hosts only borrow,
 * so the hosts are of use only between SetUp and TearDown.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/SpinLock.h"
#include "base/workers/BackgroundThreadManager.h"
#include "render/filters/FilterHost.h"
#include "render/gpu/BitmapSurface.h"
#include "tests/platform/system/InstanceHeapTestSupport.h"

namespace lumio::filtertest {

// One case of a fixture file: `key value...` lines.
struct FixtureCase {
    std::string name;
    std::map<std::string, std::vector<std::string>> fields;

    // Ask this before reading an optional key: the readers below use at(), which throws
    // std::out_of_range for a missing key or index.
    [[nodiscard]] bool has(const std::string& key) const { return fields.count(key) != 0; }
    [[nodiscard]] double number(const std::string& key, size_t index = 0) const {
        return std::strtod(fields.at(key).at(index).c_str(), nullptr);
    }
    [[nodiscard]] int32_t integer(const std::string& key, size_t index = 0) const {
        return static_cast<int32_t>(std::strtoll(fields.at(key).at(index).c_str(), nullptr, 10));
    }
    // Pixels are written in decimal: opaque black is 4278190080, while hex text such as 0xff000000
    // would stop at the x and read as 0.
    [[nodiscard]] std::vector<uint32_t> words(const std::string& key) const {
        std::vector<uint32_t> out;
        for (const std::string& v : fields.at(key)) out.push_back(static_cast<uint32_t>(std::strtoull(v.c_str(), nullptr, 10)));
        return out;
    }
    [[nodiscard]] std::vector<double> numbers(const std::string& key) const {
        std::vector<double> out;
        for (const std::string& v : fields.at(key)) out.push_back(std::strtod(v.c_str(), nullptr));
        return out;
    }
};

// The cases of fixtures/NAME whose names start with `prefix`.
inline std::vector<FixtureCase> readFixtureCases(const std::string& name, const std::string& prefix = "") {
    std::ifstream in(std::string(LUMIO_FILTER_FIXTURES) + "/" + name);
    std::vector<FixtureCase> cases;
    std::string line;
    // A file that cannot be opened fails at the first getline and gives no cases, so a caller has
    // to check the count or its loop passes without testing anything.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "case") {
            cases.emplace_back();
            words >> cases.back().name;
            continue;
        }
        // Values go to the latest case, so a case line has to come before the first field line. A
        // key repeated within a case appends to its earlier values.
        std::vector<std::string>& values = cases.back().fields[key];
        for (std::string v; words >> v;) values.push_back(v);
    }
    std::vector<FixtureCase> kept;
    for (FixtureCase& c : cases) {
        // rfind from position 0 can match only at the start, which makes this a prefix test; the
        // empty default keeps every case.
        if (c.name.rfind(prefix, 0) == 0) kept.push_back(std::move(c));
    }
    return kept;
}

// Little-endian movie record bytes.
class RecordBytes {
public:
    // Keeps the low 8 bits, which lets the wider writers pass shifted values unmasked: u16(0x1234)
    // appends 34 12.
    RecordBytes& u8(uint32_t v) {
        bytes_.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    RecordBytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    RecordBytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    // 16.16 fixed point: 1.5 becomes 98304, stored as 00 80 01 00. The step through int32_t keeps
    // negatives in two's complement, so -1 is stored as 00 00 ff ff.
    RecordBytes& fixed(double v) { return u32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536.0)))); }
    // Takes an ARGB word but stores red, green, blue, alpha: 0x80102030 becomes 10 20 30 80.
    RecordBytes& rgba(uint32_t argb) { return u8(argb >> 16).u8(argb >> 8).u8(argb).u8(argb >> 24); }
    RecordBytes& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(bits);
    }
    [[nodiscard]] const std::vector<uint8_t>& bytes() const { return bytes_; }
    [[nodiscard]] int64_t size() const { return static_cast<int64_t>(bytes_.size()); }

private:
    std::vector<uint8_t> bytes_;
};

// A memory surface holding the words (row-major), and its words back.
inline std::unique_ptr<MemoryBitmapSurface> surfaceOf(int32_t width, int32_t height, const std::vector<uint32_t>& words,
                                                      SurfaceFormat format = SurfaceFormat::Argb32) {
    auto surface = MemoryBitmapSurface::create(width, height, static_cast<uint32_t>(format));
    if (!surface || !surface->lock()) return nullptr;
    for (int32_t y = 0; y < height; ++y) {
        // The row start comes from rowBytes, not width * 4, so padding between rows does no harm.
        auto* row = reinterpret_cast<uint32_t*>(surface->lockedBits() + static_cast<ptrdiff_t>(y) * surface->rowBytes());
        for (int32_t x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            // Pixels beyond the given words become 0, so an empty list makes a cleared surface;
            // surplus words are ignored.
            row[x] = i < words.size() ? words[i] : 0;
        }
    }
    surface->unlock();
    return surface;
}

inline std::vector<uint32_t> wordsOf(BitmapSurface& surface) {
    std::vector<uint32_t> out;
    if (!surface.lock()) return out;
    for (int32_t y = 0; y < surface.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(surface.lockedBits() + static_cast<ptrdiff_t>(y) * surface.rowBytes());
        out.insert(out.end(), row, row + surface.width());
    }
    surface.unlock();
    return out;
}

// The first pixel where two images differ by more than `tolerance` in a channel, as text; empty when
// none does.
inline std::string firstDifference(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected,
                                   int32_t width, int32_t tolerance = 0) {
    if (actual.size() != expected.size()) return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int32_t a = static_cast<int32_t>((actual[i] >> shift) & 0xff), e = static_cast<int32_t>((expected[i] >> shift) & 0xff);
            // Channels are compared apart, so closeness as a number is not enough: 0x000100
            // against 0x0000ff is 1 apart but fails on blue, 0 against 255.
            if (std::abs(a - e) > tolerance) {
                std::ostringstream text;
                // Index 7 in a width of 5 prints as (2, 1). The switch to hex comes after the
                // coordinates, which stay decimal.
                text << "pixel (" << i % static_cast<size_t>(width) << ", " << i / static_cast<size_t>(width) << "): " << std::hex
                     << actual[i] << " against " << expected[i];
                return text.str();
            }
        }
    }
    return {};
}

// A host that lends the bands to a pool of background workers.
class PoolFilterHost final : public FilterHost {
public:
    // The pool is borrowed and must outlive the host's use; null stands for no workers.
    explicit PoolFilterHost(BackgroundThreadManager* pool) : pool_(pool) {}
    [[nodiscard]] BackgroundThreadManager* backgroundWorkers() const override { return pool_; }

private:
    BackgroundThreadManager* pool_;
};

// Runs the filter work on no workers, one worker and fifteen (pools of 2 and 16 processors lend all but
// one); the workers' threads live in the process heap, which the fixture sets up.
class FilterWorkersTest : public ::platform::testing::ProcessHeapTest {
protected:
    void SetUp() override {
        ProcessHeapTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this check keeps
        // the pools from being made without their heap.
        if (HasFatalFailure()) return;
        two_ = std::make_unique<BackgroundThreadManager>(reservations_, 2);
        sixteen_ = std::make_unique<BackgroundThreadManager>(reservations_, 16);
    }
    void TearDown() override {
        // The pools go before the base TearDown, because their threads live in the heap that the
        // base fixture looks after.
        two_.reset();
        sixteen_.reset();
        ProcessHeapTest::TearDown();
    }
    // The hosts of 0, 1 and 15 workers.
    [[nodiscard]] std::vector<const FilterHost*> hosts() {
        // A call replaces the three hosts, so pointers from an earlier call dangle. The pools stay
        // the same between calls.
        hostNone_ = std::make_unique<PoolFilterHost>(nullptr);
        hostOne_ = std::make_unique<PoolFilterHost>(two_.get());
        hostFifteen_ = std::make_unique<PoolFilterHost>(sixteen_.get());
        return {hostNone_.get(), hostOne_.get(), hostFifteen_.get()};
    }

private:
    // Declared before the pools, which both receive this lock, so that it is destroyed after them.
    platform::SpinLock reservations_;
    std::unique_ptr<BackgroundThreadManager> two_;
    std::unique_ptr<BackgroundThreadManager> sixteen_;
    std::unique_ptr<PoolFilterHost> hostNone_, hostOne_, hostFifteen_;
};

}  // namespace lumio::filtertest
