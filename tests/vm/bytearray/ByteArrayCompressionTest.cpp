/*
 * Compresses and uncompresses byte arrays in place with zlib, deflate and lzma, and compares the
 * results with fixtures made by Python and with liblzma's own decoder. The algorithm is chosen by
 * script name or by enum value, and tests use both ways in. Success moves the position, to the end
 * after compressing and to 0 after uncompressing. A failure must raise a specific error and leave
 * the old bytes in place, which the tests provoke with damaged streams, false length headers,
 * unknown names and a capped allocator.
 */
#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>

#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "tests/vm/bytearray/ByteArrayTestSupport.h"
#include "vm/bytearray/ByteArrayCompression.h"
#include "vm/bytearray/ByteBufferAllocator.h"

namespace vexcore::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// One line of fixtures/compression_table.txt: an input and what Python's zlib and lzma modules
// made of it (see make_compression_table.py).
struct TableRow {
    std::string name;
    Bytes input;
    Bytes zlib;
    Bytes deflate;
    Bytes lzma;
};

// Two digits make one byte, so "78da" becomes 0x78, 0xDA. An empty string gives no bytes, a lone
// last digit is dropped, and a pair that does not start with a hex digit makes stoi throw.
Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Reads five fields separated by white space from each line, skipping blank lines and those
// starting with #. A file that cannot be opened gives an empty table and no error.
std::vector<TableRow> loadTable() {
    const auto path = lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / "compression_table.txt";
    std::ifstream file(path);
    std::vector<TableRow> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, input, zlib, deflate, lzma;
        fields >> name >> input >> zlib >> deflate >> lzma;
        rows.push_back({name, fromHex(input), fromHex(zlib), fromHex(deflate), fromHex(lzma)});
    }
    return rows;
}

// Decodes the 13-byte-header layout with liblzma's own reader of that file layout, a path apart
// from the one the array uses.
Bytes decodeLzmaFileLayout(const Bytes& encoded) {
    lzma_stream stream = LZMA_STREAM_INIT;
    // UINT64_MAX lifts the decoder's memory limit, so a failure here is not caused by the
    // dictionary size.
    EXPECT_EQ(lzma_alone_decoder(&stream, UINT64_MAX), LZMA_OK);
    // The output has room for 1 MiB. A longer table input would not reach LZMA_STREAM_END and
    // would fail the check below, so this has to grow with the fixtures.
    Bytes out(1 << 20);
    stream.next_in = encoded.data();
    stream.avail_in = encoded.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
    out.resize(stream.total_out);
    lzma_end(&stream);
    return out;
}

class ByteArrayCompressionTest : public ByteArrayTest {
protected:
    // Makes a script string of the name, which selects the by-name overloads of compress and
    // uncompress rather than the enum ones.
    String* name(const char* algorithm) { return text(algorithm); }
};

// The other tests loop over the table and would pass without checking anything if it were empty.
// Some also pick rows by index, up to 5.
TEST_F(ByteArrayCompressionTest, TheTableIsThere) { EXPECT_GE(loadTable().size(), 7u); }

TEST_F(ByteArrayCompressionTest, ZlibAndDeflateOutputIsWhatPythonMakesWithTheSameParameters) {
    for (const TableRow& row : loadTable()) {
        SCOPED_TRACE(row.name);
        auto zlib = arrayOf(row.input);
        ByteArrayCompression::compress(*zlib, name("zlib"));
        // The output is compared byte for byte, so the level and the other zlib parameters must
        // match those behind the fixture, not merely produce a stream that inflates. A row with
        // empty input would fail here, because compress leaves an empty array as it is.
        EXPECT_EQ(contents(*zlib), row.zlib);
        EXPECT_EQ(zlib->position(), zlib->length());
        // The two header bytes also have to form a multiple of 31: 0x78DA is 30938, or 31 * 998.
        // Raw deflate has no such header, so that output is compared as a whole below.
        EXPECT_EQ(zlib->byteAt(0), 0x78);
        EXPECT_EQ(zlib->byteAt(1), 0xDA) << "the header of level 9";

        auto deflate = arrayOf(row.input);
        ByteArrayCompression::compress(*deflate, CompressionAlgorithm::kDeflate);
        EXPECT_EQ(contents(*deflate), row.deflate);
    }
}

TEST_F(ByteArrayCompressionTest, PythonOutputDecompressesWithEveryAlgorithm) {
    for (const TableRow& row : loadTable()) {
        SCOPED_TRACE(row.name);
        for (const auto& [algorithm, encoded] : {std::pair{"zlib", &row.zlib}, std::pair{"deflate", &row.deflate},
                                                 std::pair{"lzma", &row.lzma}}) {
            SCOPED_TRACE(algorithm);
            auto array = arrayOf(*encoded);
            // Starting at 3 shows that uncompressing takes the whole array and not just the bytes
            // from the position on, and that it sets the position to 0 itself.
            array->setPosition(3);
            ByteArrayCompression::uncompress(*array, name(algorithm));
            EXPECT_EQ(contents(*array), row.input);
            EXPECT_EQ(array->position(), 0u);
        }
    }
}

// Streams of fixtures/inflate_sizes.txt (see make_compression_table.py), from empty to 16 MB, about
// the decoder's first guess of twice the stream and its measuring window: each inflates, as zlib and
// as raw deflate, to the length and CRC-32 Python's zlib found, into storage of exactly that length
// when the first guess was too small.
TEST_F(ByteArrayCompressionTest, StreamsOfEverySizeInflateToWhatPythonFinds) {
    const auto path = lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / "inflate_sizes.txt";
    std::ifstream file(path);
    int rows = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string rowName, zlibHex, deflateHex, crcHex;
        uint32_t length = 0;
        fields >> rowName >> zlibHex >> deflateHex >> length >> crcHex;
        SCOPED_TRACE(rowName);
        ++rows;
        for (const auto& [algorithm, hex] : {std::pair{CompressionAlgorithm::kZlib, &zlibHex},
                                             std::pair{CompressionAlgorithm::kDeflate, &deflateHex}}) {
            const Bytes encoded = fromHex(*hex);
            auto array = arrayOf(encoded);
            ByteArrayCompression::uncompress(*array, algorithm);
            ASSERT_EQ(array->length(), length);
            EXPECT_EQ(crc32(0, array->data(), array->length()), std::stoul(crcHex, nullptr, 16));
            // A 3000-byte stream gets a first guess of 6000. If it inflates to 10000, the guess
            // was too small and the storage must end at exactly 10000. Results that fit the guess,
            // or lie within 4096 bytes, have no fixed capacity to check.
            if (length > 2 * encoded.size() && length > 4096) {
                EXPECT_EQ(array->capacity(), length);
            }
        }
    }
    // Without this count a missing file would pass unnoticed. It has to change whenever a row is
    // added to or removed from the fixture.
    EXPECT_EQ(rows, 7);
}

// Here just the 13 header bytes are compared with Python's. The coded data after them is checked
// by decoding it, once with liblzma and once with the array's own uncompress, so a different but
// valid encoding is accepted.
TEST_F(ByteArrayCompressionTest, LzmaOutputHasTheHeaderLayoutAndReadsBack) {
    for (const TableRow& row : loadTable()) {
        SCOPED_TRACE(row.name);
        auto array = arrayOf(row.input);
        ByteArrayCompression::compress(*array, name("lzma"));
        const Bytes encoded = contents(*array);
        // An assertion and not an expectation, because the ranges below reach up to byte 13 and
        // would run past the end of a shorter result.
        ASSERT_GT(encoded.size(), 13u);
        EXPECT_EQ(Bytes(encoded.begin(), encoded.begin() + 5), Bytes(row.lzma.begin(), row.lzma.begin() + 5))
            << "the coder properties of level 9 with a 1 MiB dictionary";
        EXPECT_EQ(Bytes(encoded.begin() + 5, encoded.begin() + 13), Bytes(row.lzma.begin() + 5, row.lzma.begin() + 13))
            << "the length, then four zero bytes";
        EXPECT_EQ(array->position(), array->length());
        EXPECT_EQ(decodeLzmaFileLayout(encoded), row.input);

        ByteArrayCompression::uncompress(*array, CompressionAlgorithm::kLzma);
        EXPECT_EQ(contents(*array), row.input);
    }
}

TEST_F(ByteArrayCompressionTest, LzmaHeaderOfAHundredBytes) {
    auto array = arrayOf(Bytes(100, 'q'));
    ByteArrayCompression::compress(*array, CompressionAlgorithm::kLzma);
    // The length is stored with its lowest byte first: 100 is 0x64, followed by seven zeros.
    EXPECT_EQ(Bytes(array->data() + 5, array->data() + 13), (Bytes{0x64, 0, 0, 0, 0, 0, 0, 0}));
}

// Raw deflate data lacks the zlib header and checksum, so reading it as zlib has to fail. The
// failed attempt must leave the bytes whole, since the same array is then uncompressed with the
// right algorithm.
TEST_F(ByteArrayCompressionTest, DeflatedBytesAreNotAZlibStream) {
    auto array = arrayOf(Bytes(300, 'z'));
    ByteArrayCompression::compress(*array, CompressionAlgorithm::kDeflate);
    const Bytes deflated = contents(*array);
    const uint32_t position = array->position();
    EXPECT_TRUE(raises(StreamErrorKind::kIOError, ErrorId::DecompressionFailed,
                       [&] { ByteArrayCompression::uncompress(*array, name("zlib")); }));
    EXPECT_EQ(contents(*array), deflated);
    EXPECT_EQ(array->position(), position);
    ByteArrayCompression::uncompress(*array, name("deflate"));
    EXPECT_EQ(contents(*array), Bytes(300, 'z'));
}

TEST_F(ByteArrayCompressionTest, TruncatedOrCorruptDataRestoresTheArray) {
    const TableRow row = loadTable().at(1);
    struct Case {
        const char* name;
        CompressionAlgorithm algorithm;
        Bytes encoded;
    };
    Bytes corruptProperties = row.lzma;
    // The first property byte packs three coder settings, and its valid values end at 224, so 0xFF
    // cannot be decoded.
    corruptProperties[0] = 0xFF;
    Bytes lzmaLongerThanItsData = row.lzma;
    // Byte 5 is the lowest byte of the announced length. Raising it by one promises a byte that
    // the coded data does not supply.
    lzmaLongerThanItsData[5] += 1;
    // Cutting 6 bytes off the zlib stream takes its 4-byte checksum and 2 bytes of coded data.
    // Flipping the last bit leaves the data itself decodable, so that case fails on the checksum
    // alone. The lzma stream cut to 20 bytes keeps its 13-byte header and 7 bytes of data.
    const Case cases[] = {
        {"zlib cut short", CompressionAlgorithm::kZlib, Bytes(row.zlib.begin(), row.zlib.end() - 6)},
        {"zlib with a bad checksum", CompressionAlgorithm::kZlib,
         [&] {
             Bytes bytes = row.zlib;
             bytes.back() ^= 1;
             return bytes;
         }()},
        {"deflate cut short", CompressionAlgorithm::kDeflate, Bytes(row.deflate.begin(), row.deflate.end() - 3)},
        {"lzma cut short", CompressionAlgorithm::kLzma, Bytes(row.lzma.begin(), row.lzma.begin() + 20)},
        {"lzma with bad coder properties", CompressionAlgorithm::kLzma, corruptProperties},
        {"lzma announcing more than its data holds", CompressionAlgorithm::kLzma, lzmaLongerThanItsData},
        {"not compressed at all", CompressionAlgorithm::kZlib, row.input},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto array = arrayOf(c.encoded);
        // Position 4 is neither the start nor the end of the stream, so finding it again shows
        // that the position was kept and not reset.
        array->setPosition(4);
        EXPECT_TRUE(raises(StreamErrorKind::kIOError, ErrorId::DecompressionFailed,
                           [&] { ByteArrayCompression::uncompress(*array, c.algorithm); }));
        EXPECT_EQ(contents(*array), c.encoded);
        EXPECT_EQ(array->position(), 4u);
    }
}

TEST_F(ByteArrayCompressionTest, LzmaHeaderRules) {
    auto tooShort = arrayOf(Bytes(12, 1));
    tooShort->setPosition(5);
    ByteArrayCompression::uncompress(*tooShort, CompressionAlgorithm::kLzma);
    EXPECT_EQ(contents(*tooShort), Bytes(12, 1)) << "fewer than 13 bytes: nothing happens";
    EXPECT_EQ(tooShort->position(), 5u);

    Bytes highLength = loadTable().at(0).lzma;
    // Bytes 9 to 12 are the upper half of the 64-bit length, so a 1 here announces at least 4 GiB.
    // No array can hold that, which makes it a MemoryError and not the IOError of damaged data.
    highLength[9] = 1;
    auto array = arrayOf(highLength);
    EXPECT_TRUE(raises(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory,
                       [&] { ByteArrayCompression::uncompress(*array, CompressionAlgorithm::kLzma); }));
    EXPECT_EQ(contents(*array), highLength);
}

TEST_F(ByteArrayCompressionTest, AnAnnouncedLengthIsNotTrustedBeyondTheDataPresent) {
    // 18 bytes announcing 4 GiB - 1: refused as invalid before anything is allocated for it.
    Bytes huge = {0x5D, 0, 0, 0x10, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto array = arrayOf(huge);
    // The properties name a dictionary of 0x100000 bytes, 1 MiB, and 5 bytes of data follow the
    // header. Trying to allocate the announced length would hit this 16 MiB cap and raise a
    // MemoryError, so the IOError expected below shows that the length was weighed against the
    // data first.
    ByteBufferAllocator::LimitForTesting limit(1 << 24);
    EXPECT_TRUE(raises(StreamErrorKind::kIOError, ErrorId::DecompressionFailed,
                       [&] { ByteArrayCompression::uncompress(*array, CompressionAlgorithm::kLzma); }));
    EXPECT_EQ(contents(*array), huge);
}

// Names are matched exactly, so "ZLIB" is as unknown as "gzip" and both give the same IOError. A
// null name is a TypeError instead. None of the failed calls may touch the bytes.
TEST_F(ByteArrayCompressionTest, AlgorithmNames) {
    auto array = arrayOf({1, 2, 3});
    EXPECT_TRUE(raises(StreamErrorKind::kIOError, ErrorId::DecompressionFailed,
                       [&] { ByteArrayCompression::compress(*array, name("gzip")); }));
    EXPECT_TRUE(raises(StreamErrorKind::kIOError, ErrorId::DecompressionFailed,
                       [&] { ByteArrayCompression::uncompress(*array, name("ZLIB")); }));
    EXPECT_TRUE(raises(StreamErrorKind::kTypeError, ErrorId::ParameterNull,
                       [&] { ByteArrayCompression::compress(*array, static_cast<const String*>(nullptr)); }));
    EXPECT_EQ(host().recorder(StreamErrorKind::kTypeError).made.back().message, "Error #2007");
    EXPECT_EQ(contents(*array), (Bytes{1, 2, 3}));
}

TEST_F(ByteArrayCompressionTest, AnEmptyArrayIsLeftAsItIs) {
    for (const CompressionAlgorithm algorithm :
         {CompressionAlgorithm::kZlib, CompressionAlgorithm::kDeflate, CompressionAlgorithm::kLzma}) {
        auto array = newArray();
        // Position 7 lies beyond the end of the empty array. Neither call moves it, though on an
        // array with bytes compress would set it to the end and uncompress to 0. Uncompressing
        // nothing is not an error either.
        array->setPosition(7);
        ByteArrayCompression::compress(*array, algorithm);
        ByteArrayCompression::uncompress(*array, algorithm);
        EXPECT_EQ(array->length(), 0u);
        EXPECT_EQ(array->position(), 7u);
    }
}

// Compressing replaces the array's contents, which at this point belong to someone else. The
// result has to go into storage of the array's own, and the copy-on-write mark must be gone
// afterwards.
TEST_F(ByteArrayCompressionTest, CompressingEmbeddedBytesLeavesThemAlone) {
    const Bytes embedded(500, 'e');
    auto array = newArray();
    array->setCopyOnWriteData(nullptr, embedded.data(), static_cast<uint32_t>(embedded.size()));
    ByteArrayCompression::compress(*array, CompressionAlgorithm::kZlib);
    EXPECT_FALSE(array->isCopyOnWrite());
    EXPECT_EQ(embedded, Bytes(500, 'e'));
    ByteArrayCompression::uncompress(*array, CompressionAlgorithm::kZlib);
    EXPECT_EQ(contents(*array), embedded);
}

TEST_F(ByteArrayCompressionTest, SharedBytesAndDomainMemoryAreRefused) {
    auto shared = arrayOf(Bytes(2048, 's'));
    shared->setShareable(true);
    ByteArrayTransfer transfer = shared->toTransfer();
    // The second array keeps the storage in use on both sides while compress is called, so
    // replacing the bytes would change them under the other holder.
    ByteArray other(host(), transfer);
    EXPECT_TRUE(raises(StreamErrorKind::kArgumentError, ErrorId::SharedByteArrayNotAccepted,
                       [&] { ByteArrayCompression::compress(*shared, CompressionAlgorithm::kZlib); }));

    struct Domain final : DomainMemorySubscriber {
        void domainMemoryChanged(uint8_t*, uint32_t) noexcept override {}
        void domainMemoryReleased() noexcept override {}
    } domain;
    auto memory = arrayOf(Bytes(2048, 'm'));
    ASSERT_TRUE(memory->addSubscriber(domain));
    // These bytes are no usable lzma stream: read as a header, they announce a length far above 4
    // GiB, which would be a MemoryError. Getting the ArgumentError shows that the domain check
    // comes before the header is read.
    EXPECT_TRUE(raises(StreamErrorKind::kArgumentError, ErrorId::SharedByteArrayNotAccepted,
                       [&] { ByteArrayCompression::uncompress(*memory, CompressionAlgorithm::kLzma); }));
    EXPECT_EQ(contents(*memory), Bytes(2048, 'm'));
    EXPECT_TRUE(memory->removeSubscriber(domain));
}

// A compressor that runs out of memory must raise an error and leave the array whole, never empty
// it silently.
TEST_F(ByteArrayCompressionTest, ACompressorOutOfMemoryKeepsTheArray) {
    // The arrays are built before the cap is set, so the failure comes from compress itself. Each
    // algorithm is tried, since each coder needs working memory of its own.
    for (const CompressionAlgorithm algorithm :
         {CompressionAlgorithm::kLzma, CompressionAlgorithm::kZlib, CompressionAlgorithm::kDeflate}) {
        auto array = arrayOf(Bytes(3000, 'k'));
        array->setPosition(10);
        {
            // Enough for the array's own growth, far too little for the coders' working memory.
            ByteBufferAllocator::LimitForTesting limit(4096);
            EXPECT_TRUE(raises(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory,
                               [&] { ByteArrayCompression::compress(*array, algorithm); }));
        }
        EXPECT_EQ(contents(*array), Bytes(3000, 'k'));
        EXPECT_EQ(array->position(), 10u);
    }
}

TEST_F(ByteArrayCompressionTest, ADecompressorOutOfMemoryKeepsTheArray) {
    // Zeros compress to a small fraction of their size, so the stream itself is small while its
    // 200000 bytes of output exceed the 65536 cap below. The stream is valid, so the error must be
    // a MemoryError and not an IOError.
    auto array = arrayOf(Bytes(200000, 0));
    ByteArrayCompression::compress(*array, CompressionAlgorithm::kZlib);
    const Bytes compressed = contents(*array);
    {
        ByteBufferAllocator::LimitForTesting limit(65536);
        EXPECT_TRUE(raises(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory,
                           [&] { ByteArrayCompression::uncompress(*array, CompressionAlgorithm::kZlib); }));
    }
    EXPECT_EQ(contents(*array), compressed);
}

// Damaged streams of every algorithm (bytes flipped, cut, or both) either decompress or raise
// one of the documented errors with the array restored; nothing else.
TEST_F(ByteArrayCompressionTest, DamagedStreamsNeverCrashOrLoseTheArray) {
    // A fixed seed repeats the same damage in every run, so a failing round can be reproduced.
    std::mt19937 random(20240611);
    const TableRow row = loadTable().at(5);
    for (const auto& [kind, encoded] :
         {std::pair{CompressionAlgorithm::kZlib, &row.zlib}, std::pair{CompressionAlgorithm::kDeflate, &row.deflate},
          std::pair{CompressionAlgorithm::kLzma, &row.lzma}}) {
        for (int round = 0; round < 200; ++round) {
            // In C++17 a lambda cannot capture a structured binding, so the lambda below uses this
            // copy.
            const CompressionAlgorithm algorithm = kind;
            Bytes damaged = *encoded;
            const int flips = 1 + static_cast<int>(random() % 4);
            // The mask runs from 1 to 255 and is never 0, so each flip alters the byte it hits.
            for (int i = 0; i < flips; ++i) damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 + random() % 255);
            // About a third of the rounds also cut the stream, to between 1 byte and its full
            // length. It never becomes empty, which uncompress would accept without doing
            // anything.
            if (random() % 3 == 0) damaged.resize(random() % damaged.size() + 1);
            auto array = arrayOf(damaged);
            ScriptException* thrown = catchThrow([&] { ByteArrayCompression::uncompress(*array, algorithm); });
            // A round without an error is accepted and its output not compared: raw deflate
            // carries no checksum, so damaged data may inflate to other bytes.
            if (thrown != nullptr) {
                const size_t errors = host().recorder(StreamErrorKind::kIOError).made.size() +
                                      host().recorder(StreamErrorKind::kMemoryError).made.size();
                EXPECT_EQ(errors, 1u) << "only IOError or MemoryError";
                EXPECT_EQ(contents(*array), damaged);
            }
            // The recorders collect errors across calls. Clearing them after each round is what
            // makes the count of 1 above refer to that round alone.
            host().recorder(StreamErrorKind::kIOError).made.clear();
            host().recorder(StreamErrorKind::kMemoryError).made.clear();
        }
    }
}

}  // namespace
}  // namespace vexcore::testing
