/*
 * Checks how ByteArray reads and writes typed values, UTF strings and blocks of bytes, in both
 * byte orders. Expected results are either literal bytes or the outcome of the same operation on a
 * second array through the DataInput or DataOutput interface. Operations that must fail go through
 * the fixture's raises, and the position or length is usually checked afterwards to show what a
 * failed call leaves behind. Unless a test calls setEndian, it relies on new arrays being
 * big-endian.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/vm/bytearray/ByteArrayTestSupport.h"

namespace vexcore::testing {
namespace {

using Bytes = std::vector<uint8_t>;

class ByteStreamTest : public ByteArrayTest {
public:
    // Gives the lambdas of the case table, which are not members of the fixture, a public way to
    // make strings.
    String* makeText(const char* utf8) { return text(utf8); }
};

// One typed value: how to write it, the bytes it makes in each byte order, how to read it back.
struct TypedCase {
    const char* name;
    // Writes through the stream interface; the fixture is passed along for the cases that need a
    // String.
    std::function<void(DataOutput&, ByteStreamTest&)> write;
    Bytes bigEndian;
    Bytes littleEndian;
    // Must consume exactly the bytes that write produced, because the test expects nothing to be
    // available afterwards.
    std::function<bool(DataInput&)> readsBack;
};

Bytes repeatedBytes(const Bytes& unit, int times) {
    Bytes bytes;
    for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), unit.begin(), unit.end());
    return bytes;
}

std::vector<TypedCase> typedCases() {
    return {
        {"boolean", [](DataOutput& out, auto&) { out.writeBoolean(true); }, {0x01}, {0x01},
         [](DataInput& in) { return in.readBoolean(); }},
        {"u8 keeps the low 8 bits", [](DataOutput& out, auto&) { out.writeU8(0x1FF); }, {0xFF}, {0xFF},
         [](DataInput& in) { return in.readU8() == 0xFF; }},
        {"u16 keeps the low 16 bits", [](DataOutput& out, auto&) { out.writeU16(0x12345); }, {0x23, 0x45},
         {0x45, 0x23}, [](DataInput& in) { return in.readU16() == 0x2345; }},
        {"u32", [](DataOutput& out, auto&) { out.writeU32(0x01020304); }, {0x01, 0x02, 0x03, 0x04},
         {0x04, 0x03, 0x02, 0x01}, [](DataInput& in) { return in.readU32() == 0x01020304; }},
        {"u32 with the top bit", [](DataOutput& out, auto&) { out.writeU32(0xFFFFFFFE); }, {0xFF, 0xFF, 0xFF, 0xFE},
         {0xFE, 0xFF, 0xFF, 0xFF}, [](DataInput& in) { return in.readU32() == 0xFFFFFFFE; }},
        {"float", [](DataOutput& out, auto&) { out.writeFloat(1.5); }, {0x3F, 0xC0, 0x00, 0x00},
         {0x00, 0x00, 0xC0, 0x3F}, [](DataInput& in) { return in.readFloat() == 1.5f; }},
        {"float rounds to single", [](DataOutput& out, auto&) { out.writeFloat(0.1); }, {0x3D, 0xCC, 0xCC, 0xCD},
         {0xCD, 0xCC, 0xCC, 0x3D}, [](DataInput& in) { return in.readFloat() == 0.1f; }},
        {"double", [](DataOutput& out, auto&) { out.writeDouble(-2.5); },
         {0xC0, 0x04, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0x04, 0xC0},
         [](DataInput& in) { return in.readDouble() == -2.5; }},
        {"negative zero", [](DataOutput& out, auto&) { out.writeDouble(-0.0); },
         {0x80, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0x80},
         [](DataInput& in) { return std::signbit(in.readDouble()); }},
        {"utf with its length", [](DataOutput& out, ByteStreamTest& test) { out.writeUTF(test.makeText("\xC3\xA9t")); },
         {0x00, 0x03, 0xC3, 0xA9, 0x74}, {0x03, 0x00, 0xC3, 0xA9, 0x74},
         [](DataInput& in) { return RecordingErrorClass::toUtf8(in.readUTF()) == "\\u233t"; }},
        {"utf bytes alone", [](DataOutput& out, ByteStreamTest& test) { out.writeUTFBytes(test.makeText("hi")); },
         {0x68, 0x69}, {0x68, 0x69}, [](DataInput& in) { return RecordingErrorClass::toUtf8(in.readUTFBytes(2)) == "hi"; }},
        // The same string twice: the second write takes what the first learnt about its text.
        {"7-bit utf bytes twice",
         [](DataOutput& out, ByteStreamTest& test) {
             // One String object has to serve both writes; two equal strings would not exercise
             // what the first write leaves behind. The four bytes are read back as a single u32
             // just to consume them, since the exact bytes are compared separately.
             String* twice = test.makeText("ok");
             out.writeUTFBytes(twice);
             out.writeUTFBytes(twice);
         },
         {0x6F, 0x6B, 0x6F, 0x6B}, {0x6F, 0x6B, 0x6F, 0x6B}, [](DataInput& in) { return in.readU32() != 0; }},
        {"latin-1 utf bytes twice",
         [](DataOutput& out, ByteStreamTest& test) {
             // Three characters take 2 + 1 + 2 = 5 bytes, so both writes together make the 10
             // bytes that are read back as six characters.
             String* twice = test.makeText("\xC3\xA9t\xC3\xBF");
             out.writeUTFBytes(twice);
             out.writeUTFBytes(twice);
         },
         {0xC3, 0xA9, 0x74, 0xC3, 0xBF, 0xC3, 0xA9, 0x74, 0xC3, 0xBF},
         {0xC3, 0xA9, 0x74, 0xC3, 0xBF, 0xC3, 0xA9, 0x74, 0xC3, 0xBF},
         [](DataInput& in) { return RecordingErrorClass::toUtf8(in.readUTFBytes(10)) == "\\u233t\\u255\\u233t\\u255"; }},
        {"wide utf bytes", [](DataOutput& out, ByteStreamTest& test) { out.writeUTFBytes(test.makeText("\xE2\x82\xAC")); },
         {0xE2, 0x82, 0xAC}, {0xE2, 0x82, 0xAC},
         [](DataInput& in) { return RecordingErrorClass::toUtf8(in.readUTFBytes(3)) == "\\u8364"; }},
        {"long latin-1 utf bytes",
         [](DataOutput& out, ByteStreamTest& test) {
             std::string text;
             // 300 characters of two bytes each give 600 bytes, so a length counted in characters
             // would differ from one counted in bytes.
             for (int i = 0; i < 300; ++i) text += "\xC3\xA9";
             out.writeUTFBytes(test.makeText(text.c_str()));
         },
         repeatedBytes({0xC3, 0xA9}, 300), repeatedBytes({0xC3, 0xA9}, 300),
         [](DataInput& in) { return in.readUTFBytes(600)->length() == 300; }},
    };
}

TEST_F(ByteStreamTest, TypedValuesInBothByteOrders) {
    for (const TypedCase& value : typedCases()) {
        for (const int32_t endian : {DataStreamBase::kBigEndian, DataStreamBase::kLittleEndian}) {
            SCOPED_TRACE(std::string(value.name) + (endian == DataStreamBase::kLittleEndian ? " little" : " big"));
            auto array = newArray();
            // The order is set before writing because it applies as each value is written; the
            // same setting then serves the read back.
            array->setEndian(endian);
            value.write(*array, *this);
            EXPECT_EQ(contents(*array), endian == DataStreamBase::kLittleEndian ? value.littleEndian : value.bigEndian);
            // The write has to advance the position by exactly what it added to the empty array.
            EXPECT_EQ(array->position(), array->length());
            array->setPosition(0);
            EXPECT_TRUE(value.readsBack(*array));
            EXPECT_EQ(array->available(), 0u);
        }
    }
}

TEST_F(ByteStreamTest, AnyEndianOtherThanOneIsBigEndian) {
    auto array = newArray();
    array->setEndian(7);
    // 7 matches neither order constant, and the high byte still comes first.
    array->writeU16(0x0102);
    EXPECT_EQ(contents(*array), (Bytes{0x01, 0x02}));
}

TEST_F(ByteStreamTest, ShortReadsRaiseEndOfFileAndLeaveThePosition) {
    struct ShortRead {
        const char* name;
        // The number of bytes the read needs, which is also the length of the array it is tried
        // on.
        uint32_t size;
        std::function<void(DataInput&)> read;
    };
    const std::vector<ShortRead> reads = {
        {"boolean", 1, [](DataInput& in) { (void)in.readBoolean(); }},
        {"u8", 1, [](DataInput& in) { (void)in.readU8(); }},
        {"u16", 2, [](DataInput& in) { (void)in.readU16(); }},
        {"u32", 4, [](DataInput& in) { (void)in.readU32(); }},
        {"float", 4, [](DataInput& in) { (void)in.readFloat(); }},
        {"double", 8, [](DataInput& in) { (void)in.readDouble(); }},
        {"utf bytes", 8, [](DataInput& in) { (void)in.readUTFBytes(8); }},
    };
    for (const ShortRead& read : reads) {
        SCOPED_TRACE(read.name);
        // One byte short, read from position 1.
        auto array = arrayOf(Bytes(read.size, 0x5A));
        // Leaves size - 1 bytes: none for a u8, 7 for a double. Starting at 1 rather than 0 also
        // tells a position left alone from one reset to the start.
        array->setPosition(1);
        EXPECT_TRUE(raises(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost, [&] { read.read(*array); }));
        EXPECT_EQ(array->position(), 1u);
    }
    // A position beyond the length has nothing available.
    auto past = arrayOf({1, 2});
    past->setPosition(10);
    // The result is held at 0; a plain unsigned 2 - 10 would wrap to a huge count and let the read
    // below go ahead.
    EXPECT_EQ(past->available(), 0u);
    EXPECT_TRUE(raises(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost, [&] { (void)past->readU8(); }));
}

TEST_F(ByteStreamTest, ReadUTFBytesSkipsAByteOrderMarkAndStopsAtZero) {
    auto array = arrayOf({0xEF, 0xBB, 0xBF, 0x41, 0x00, 0x42});
    // The mark is dropped, "A" is kept and the zero ends the string, so 0x42 never reaches the
    // text although all 6 requested bytes count as read.
    EXPECT_EQ(utf8(array->readUTFBytes(6)), "A");
    EXPECT_EQ(array->position(), 6u) << "the bytes after the zero are consumed";

    auto markOnly = arrayOf({0xEF, 0xBB, 0xBF});
    EXPECT_EQ(markOnly->readUTFBytes(3)->length(), 0);

    // Two bytes are never a mark: nothing is skipped.
    auto shortMark = arrayOf({0xEF, 0xBB});
    // What the incomplete mark decodes to is left open; the test only requires that it is not
    // swallowed.
    EXPECT_GT(shortMark->readUTFBytes(2)->length(), 0);
    EXPECT_EQ(shortMark->position(), 2u);
}

TEST_F(ByteStreamTest, ReadUTFReadsItsLengthInTheStreamByteOrder) {
    auto array = arrayOf({0x03, 0x00, 'a', 'b', 'c'});
    array->setEndian(DataStreamBase::kLittleEndian);
    // 03 00 is 3 in little-endian order; read as big-endian it would be 768, far more than the
    // three bytes that follow.
    EXPECT_EQ(utf8(array->readUTF()), "abc");
    auto truncated = arrayOf({0x00, 0x05, 'a', 'b', 'c'});
    // The prefix promises 5 bytes and 3 remain. The prefix itself has been read by then, so the
    // position stays at 2 and does not return to 0.
    EXPECT_TRUE(raises(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost, [&] { (void)truncated->readUTF(); }));
    EXPECT_EQ(truncated->position(), 2u) << "the string bytes were not consumed";
}

TEST_F(ByteStreamTest, WriteUTFLimitsTheEncodedLengthTo16Bits) {
    auto fits = newArray();
    fits->writeUTF(text(std::string(65535, 'x').c_str()));
    // 65535 is the largest value a 16-bit prefix can hold, and the two prefix bytes make 65537.
    EXPECT_EQ(fits->length(), 65537u);

    auto tooLong = newArray();
    EXPECT_TRUE(raises(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds,
                       [&] { tooLong->writeUTF(text(std::string(65536, 'x').c_str())); }));
    // Length 0 also rules out a prefix left behind, so the size must be checked before the first
    // byte goes out.
    EXPECT_EQ(tooLong->length(), 0u) << "nothing is written";

    // 30000 characters of three UTF-8 bytes each: 90000 bytes.
    std::string wide;
    for (int i = 0; i < 30000; ++i) wide += "\xE4\xB8\x96";
    // 30000 would fit in 16 bits as a character count, so the error shows that the limit applies
    // to the encoded bytes.
    EXPECT_TRUE(raises(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds,
                       [&] { tooLong->writeUTF(text(wide.c_str())); }));
    EXPECT_EQ(tooLong->length(), 0u);
}

TEST_F(ByteStreamTest, ReadBytesExtendsTheTargetWithLeadingZeros) {
    auto source = arrayOf({1, 2, 3, 4, 5});
    auto target = newArray();
    // The target has to reach 10 + 5 = 15 bytes, and the ten before the offset become zeros. The
    // offset is absolute: the target's own position neither matters nor moves.
    source->readBytes(*target, 10, 5);
    EXPECT_EQ(contents(*target), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(source->position(), 5u);
    EXPECT_EQ(target->position(), 0u);
}

TEST_F(ByteStreamTest, ReadBytesOfLengthZeroTakesEverythingAvailable) {
    auto source = arrayOf({1, 2, 3, 4, 5});
    source->setPosition(2);
    auto target = arrayOf({9, 9, 9, 9, 9, 9});
    // Length 0 stands for the 5 - 2 = 3 bytes left in the source; they land at indexes 1 to 3 and
    // the other target bytes stay.
    source->readBytes(*target, 1, 0);
    EXPECT_EQ(contents(*target), (Bytes{9, 3, 4, 5, 9, 9})) << "the target keeps its longer length";
}

TEST_F(ByteStreamTest, ReadBytesRangeErrors) {
    auto source = arrayOf({1, 2, 3});
    auto target = newArray();
    // Four bytes are asked of a source that has three, which is an end-of-file error of the
    // source.
    EXPECT_TRUE(raises(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost, [&] { source->readBytes(*target, 0, 4); }));
    // The source can supply two bytes, so the fault lies in the target range: 0xFFFFFFFF + 2 wraps
    // to 1 in 32 bits and would look valid if the sum were not checked for overflow.
    EXPECT_TRUE(raises(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds,
                       [&] { source->readBytes(*target, 0xFFFFFFFF, 2); }));
    EXPECT_EQ(source->position(), 0u);
    EXPECT_EQ(target->length(), 0u);
}

TEST_F(ByteStreamTest, WriteBytesClampsTheOffsetAndChecksTheRange) {
    auto source = arrayOf({1, 2, 3, 4, 5});
    auto out = newArray();
    // Offset 10 is pulled back to the source length 5, and length 0 means the rest from there,
    // which is empty.
    out->writeBytes(*source, 10, 0);
    EXPECT_EQ(out->length(), 0u) << "an offset past the end leaves nothing to write";
    out->writeBytes(*source, 1, 0);
    EXPECT_EQ(contents(*out), (Bytes{2, 3, 4, 5}));
    // Bytes 2 to 5 are wanted and the last index is 4. An explicit length is not clamped as the
    // offset is, and the output keeps its earlier four bytes.
    EXPECT_TRUE(raises(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds, [&] { out->writeBytes(*source, 2, 4); }));
    EXPECT_EQ(out->length(), 4u);
}

TEST_F(ByteStreamTest, WriteBytesFromItselfWhileGrowing) {
    // A full array appended to itself: the copy reads the old bytes after the array has moved.
    std::vector<uint8_t> pattern(4096);
    // Since 7 is odd, the values repeat only every 256 bytes, so a copy shifted by a few bytes
    // would show.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 7);
    auto array = arrayOf(pattern);
    // The test depends on a full array: with spare capacity the append would not have to grow, and
    // the case would pass without being exercised.
    ASSERT_EQ(array->capacity(), 4096u);
    array->setPosition(array->length());
    // Length 0 from offset 0 takes all 4096 bytes; the position at the end only decides where they
    // are written.
    array->writeBytes(*array, 0, 0);
    std::vector<uint8_t> doubled = pattern;
    doubled.insert(doubled.end(), pattern.begin(), pattern.end());
    EXPECT_EQ(contents(*array), doubled);
}

// A ByteArray reads typed values in place; the stream's checked read (through DataInput) is the
// reference. At every position of a 13-byte array and past its end, in both byte orders, over
// private, copy-on-write and shareable bytes (made shareable before or after they were written): the
// same value and position, or the same error with the position left where it was.
TEST_F(ByteStreamTest, InPlaceTypedReadsMatchTheStreamsCheckedReads) {
    struct Width {
        const char* name;
        uint32_t size;
        // The parameter type picks the path: through ByteArray& the array's own reads are called,
        // through DataInput& those of the stream interface.
        std::function<uint64_t(ByteArray&)> inPlace;
        std::function<uint64_t(DataInput&)> checked;
    };
    // Results are compared as raw bits, because a NaN never equals itself. The bytes below do
    // produce one: 80 01 FF 7F read as a little-endian float is 0x7FFF0180.
    const std::vector<Width> widths = {
        {"boolean", 1, [](ByteArray& a) { return uint64_t{a.readBoolean()}; },
         [](DataInput& in) { return uint64_t{in.readBoolean()}; }},
        {"u8", 1, [](ByteArray& a) { return uint64_t{a.readU8()}; }, [](DataInput& in) { return uint64_t{in.readU8()}; }},
        {"u16", 2, [](ByteArray& a) { return uint64_t{a.readU16()}; }, [](DataInput& in) { return uint64_t{in.readU16()}; }},
        {"u32", 4, [](ByteArray& a) { return uint64_t{a.readU32()}; }, [](DataInput& in) { return uint64_t{in.readU32()}; }},
        {"word", 4, [](ByteArray& a) { return uint64_t{a.readWord()}; }, [](DataInput& in) { return uint64_t{in.readU32()}; }},
        {"float", 4, [](ByteArray& a) { return uint64_t{std::bit_cast<uint32_t>(a.readFloat())}; },
         [](DataInput& in) { return uint64_t{std::bit_cast<uint32_t>(in.readFloat())}; }},
        {"double", 8, [](ByteArray& a) { return std::bit_cast<uint64_t>(a.readDouble()); },
         [](DataInput& in) { return std::bit_cast<uint64_t>(in.readDouble()); }},
    };
    // Static, so the bytes outlive every array that is given them as copy-on-write data.
    static const uint8_t kBytes[] = {0x80, 0x01, 0xFF, 0x7F, 0x00, 0xC0, 0x04, 0x10, 0x3F, 0xF0, 0x00, 0x5A, 0xA5};
    const Bytes bytes(std::begin(kBytes), std::end(kBytes));
    const auto length = static_cast<uint32_t>(bytes.size());
    enum class Kind { kPrivate, kCopyOnWrite, kShareableAfter, kShareableBefore };
    const std::vector<std::pair<Kind, const char*>> kinds = {{Kind::kPrivate, ""},
                                                             {Kind::kCopyOnWrite, " copy-on-write"},
                                                             {Kind::kShareableAfter, " made shareable"},
                                                             {Kind::kShareableBefore, " shareable, then written"}};
    for (const auto& [kind, kindName] : kinds) {
        for (const int32_t endian : {DataStreamBase::kBigEndian, DataStreamBase::kLittleEndian}) {
            for (const Width& width : widths) {
                // Runs to 15 for the 13 bytes, so that reads start inside, exactly at the end and
                // beyond it.
                for (uint32_t position = 0; position <= length + 2; ++position) {
                    SCOPED_TRACE(std::string(width.name) + (endian == DataStreamBase::kLittleEndian ? " little" : " big") +
                                 kindName + " at " + std::to_string(position));
                    auto mine = newArray();
                    // The two shareable kinds differ only in whether this call comes before or
                    // after the write, which covers bytes that become shared and bytes written to
                    // an already shareable array.
                    if (kind == Kind::kShareableBefore) mine->setShareable(true);
                    mine->write(bytes.data(), length);
                    if (kind == Kind::kShareableAfter) mine->setShareable(true);
                    auto reference = arrayOf(bytes);
                    // Replaces the bytes just written with the static ones, so the content is the
                    // same and only its ownership differs.
                    if (kind == Kind::kCopyOnWrite) mine->setCopyOnWriteData(kBytes, kBytes, length);
                    mine->setEndian(endian);
                    reference->setEndian(endian);
                    mine->setPosition(position);
                    reference->setPosition(position);
                    // A double fits at positions 0 to 5, since 5 + 8 = 13; from 6 on it must raise
                    // and leave the position alone.
                    if (position + width.size <= length) {
                        EXPECT_EQ(width.inPlace(*mine), width.checked(static_cast<DataInput&>(*reference)));
                        EXPECT_EQ(mine->position(), position + width.size);
                    } else {
                        EXPECT_TRUE(raises(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost, [&] { (void)width.inPlace(*mine); }));
                        EXPECT_EQ(mine->position(), position);
                    }
                }
            }
        }
    }
    // An array without bytes has nothing to read in place.
    auto empty = newArray();
    EXPECT_TRUE(raises(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost, [&] { (void)empty->readU8(); }));
    EXPECT_EQ(empty->position(), 0u);
}

// Shared bytes read in place through one worker's array follow every length change made through
// another's: bytes written there, a longer length, shorter ones and a cleared array; the sharing
// array's own reads as well.
TEST_F(ByteStreamTest, InPlaceReadsOfSharedBytesFollowResizesMadeElsewhere) {
    auto mine = arrayOf({1, 2, 3, 4});
    // Besides checking the value, this moves the position to 4, where the next read through this
    // array begins.
    EXPECT_EQ(mine->readU32(), 0x01020304u) << "read while private";
    mine->setShareable(true);
    // The second array works on the same bytes but has its own position, so each side has to be
    // positioned separately.
    ByteArray other(host(), mine->toTransfer());
    const uint8_t more[] = {5, 6, 7, 8};
    other.setPosition(4);
    other.write(more, sizeof more);
    // Reads bytes 4 to 7, which did not exist when the array was made shareable, and ends at 8,
    // the new length.
    EXPECT_EQ(mine->readU32(), 0x05060708u) << "bytes another array wrote within the capacity";
    EXPECT_TRUE(raises(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost, [&] { (void)mine->readU8(); }));

    // From here on the host reports that it takes part in safepoints, so the resizes below happen
    // under that setting.
    host().inSafepointGroup = true;
    other.setLength(5000);
    // Continues at position 8, inside the newly added zeros, and so ends at 12.
    EXPECT_EQ(mine->readU32(), 0u) << "a longer length, zero-filled";
    EXPECT_EQ(mine->position(), 12u);
    other.setLength(6);
    // The position was 12, beyond the new length of 6; from 4 exactly one u16 is left, and the u8
    // after it must fail.
    mine->setPosition(4);
    EXPECT_EQ(mine->readU16(), 0x0506u);
    EXPECT_TRUE(raises(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost, [&] { (void)mine->readU8(); }));
    other.setLength(2);
    mine->setPosition(2);
    // 2 + 2 = 4 would still fit the length of 4 from the time of sharing, so a read that relied on
    // that old length would succeed here.
    EXPECT_TRUE(raises(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost, [&] { (void)mine->readU16(); }))
        << "shorter than the length the array had when it was made shareable";
    EXPECT_EQ(mine->position(), 2u);
    other.clear();
    mine->setPosition(0);
    EXPECT_TRUE(raises(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost, [&] { (void)mine->readU8(); }));
    EXPECT_EQ(mine->position(), 0u);

    // The sharing side's own writes and reads, in place.
    other.setPosition(0);
    other.writeWord(0xA1B2C3D4);
    other.setPosition(0);
    EXPECT_EQ(other.readWord(), 0xA1B2C3D4u);
    // The failed read left this array at position 0, so it picks up the word the other one has
    // just written; both use the default big-endian order.
    EXPECT_EQ(mine->readU32(), 0xA1B2C3D4u);
}

// A word written in place lands where the stream's checked write puts it: inside the length it
// overwrites, across the end or past it the array grows (the gap as zeros), and copy-on-write bytes
// are copied first, the owner's left as they were.
TEST_F(ByteStreamTest, InPlaceWordWritesMatchTheStreamsCheckedWrites) {
    static const uint8_t kBytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bytes bytes(std::begin(kBytes), std::end(kBytes));
    for (const bool copyOnWrite : {false, true}) {
        for (const int32_t endian : {DataStreamBase::kBigEndian, DataStreamBase::kLittleEndian}) {
            // With 9 bytes, positions 0 to 5 overwrite, 6 to 8 cross the end, 9 appends, and 10
            // and 11 leave a gap. At 11 the result is 9 bytes, two zeros and the word, 15 in all.
            for (uint32_t position = 0; position <= 11; ++position) {
                SCOPED_TRACE(std::string(endian == DataStreamBase::kLittleEndian ? "little" : "big") +
                             (copyOnWrite ? " copy-on-write" : "") + " at " + std::to_string(position));
                auto mine = arrayOf(bytes);
                auto reference = arrayOf(bytes);
                if (copyOnWrite) mine->setCopyOnWriteData(kBytes, kBytes, sizeof kBytes);
                mine->setEndian(endian);
                reference->setEndian(endian);
                mine->setPosition(position);
                reference->setPosition(position);
                mine->writeWord(0xA1B2C3D4);
                // The cast selects the stream interface's write, which serves as the reference for
                // the in-place one above.
                static_cast<DataOutput&>(*reference).writeU32(0xA1B2C3D4);
                EXPECT_EQ(contents(*mine), contents(*reference));
                EXPECT_EQ(mine->position(), reference->position());
                // Compares the static source with the vector copied from it at the start, so a
                // write that reached the owner's bytes would show.
                EXPECT_EQ(Bytes(std::begin(kBytes), std::end(kBytes)), bytes);
            }
        }
    }
}

TEST_F(ByteStreamTest, NewStreamsStartBigEndianWithEncodingThree) {
    auto array = newArray();
    // Other tests build on this default, such as the truncated string whose prefix 00 05 has to
    // mean 5.
    EXPECT_EQ(array->endian(), DataStreamBase::kBigEndian);
    EXPECT_EQ(array->objectEncoding(), DataStreamBase::kAmf3);
}

}  // namespace
}  // namespace vexcore::testing
