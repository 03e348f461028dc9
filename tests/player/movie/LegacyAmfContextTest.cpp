/*
 * Checks how the context turns numbers, booleans, strings, references and dates into bytes, high
 * byte first, and how it reads them back. The writing test gives each case a fresh context, so no
 * case sees another's buffer. The reading test takes one hand-built buffer from front to back, so
 * a read that consumes the wrong number of bytes upsets those after it. Script objects are
 * replaced by a double that counts the references held on it, and dates come from a host double
 * that creates and owns them.
 */
#include "player/movie/amf/LegacyAmfContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lumio::testing {
namespace {

// Counting down to zero deletes nothing, so a test can keep these on the stack and still read the
// count after the context has let go.
class CountedObject final : public LegacyAmfObject {
public:
    void retainLegacyReference() override { ++count; }
    void releaseLegacyReference() override { --count; }
    [[nodiscard]] bool dateTime(double& milliseconds) const override {
        // The time is handed over even for an object that is not a date; only the result tells the
        // two apart.
        milliseconds = time;
        return isDate;
    }
    void setDateTime(double milliseconds) override { time = milliseconds; }
    int count = 0;
    bool isDate = false;
    double time = 0;
};

class DateMakingHost final : public LegacyAmfHost {
public:
    [[nodiscard]] LegacyAmfObject* constructDate() override {
        // The host keeps ownership. The vector holds pointers, so an object returned earlier stays
        // where it is when a later date makes the vector grow.
        made.push_back(std::make_unique<CountedObject>());
        made.back()->isDate = true;
        return made.back().get();
    }
    // A written date ends with this offset as two signed bytes: -60 is 0xFFC4.
    [[nodiscard]] int32_t localOffsetMinutes(double) const override { return -60; }
    std::vector<std::unique_ptr<CountedObject>> made;
};

// The write step is a plain function pointer, so the lambdas passed in must capture nothing. The
// bytes are returned by value because the host and the context end with this call.
std::vector<uint8_t> writeOne(void (*write)(LegacyAmfContext&, LegacyAmfValue&), LegacyAmfValue value) {
    DateMakingHost host;
    LegacyAmfContext context(host, 0);
    write(context, value);
    return context.buffer().bytes();
}

// The scalar encodings, written and read back.
TEST(LegacyAmfContextTest, ScalarsHaveTheirByteForms) {
    CountedObject date;
    date.isDate = true;
    date.time = 1.5;
    struct Case {
        const char* name;
        void (*write)(LegacyAmfContext&, LegacyAmfValue&);
        LegacyAmfValue value;
        std::vector<uint8_t> bytes;
    };
    // 5 is 1.25 * 2^2, which gives the leading bytes 0x40 0x14. Negative zero differs from zero in
    // its sign bit alone, so the sign must survive. 2.0 written as a boolean gives 0: a number is
    // not converted by its truth.
    const Case cases[] = {
        {"integer 5 as a double", [](LegacyAmfContext& c, LegacyAmfValue& v) { c.number(v); }, {int32_t{5}},
         {0x40, 0x14, 0, 0, 0, 0, 0, 0}},
        {"negative zero", [](LegacyAmfContext& c, LegacyAmfValue& v) { c.number(v); }, {-0.0}, {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"true", [](LegacyAmfContext& c, LegacyAmfValue& v) { c.boolean(v); }, {true}, {1}},
        {"not a boolean", [](LegacyAmfContext& c, LegacyAmfValue& v) { c.boolean(v); }, {2.0}, {0}},
        {"short string", [](LegacyAmfContext& c, LegacyAmfValue& v) { c.string(v, LegacyAmfContext::kStringWidth); },
         {std::string("ab")}, {0, 2, 'a', 'b'}},
        {"long string", [](LegacyAmfContext& c, LegacyAmfValue& v) { c.string(v, LegacyAmfContext::kLongStringWidth); },
         {std::string("ab")}, {0, 0, 0, 2, 'a', 'b'}},
        {"reference", [](LegacyAmfContext& c, LegacyAmfValue& v) { c.reference(v, 0x0102); }, {}, {1, 2}},
        {"date", [](LegacyAmfContext& c, LegacyAmfValue& v) { c.date(v); }, {static_cast<LegacyAmfObject*>(&date)},
         {0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 0xFF, 0xC4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeOne(c.write, c.value), c.bytes);
    }
}

TEST(LegacyAmfContextTest, ReadsStoreValuesAndLeaveBadReferencesAlone) {
    DateMakingHost host;
    const std::vector<uint8_t> bytes = {0x40, 0x14, 0, 0, 0, 0, 0, 0,  // 5.0
                                        0x07,                          // true
                                        0, 0, 0, 2, 'h', 'i',          // long string
                                        0, 1,                          // reference 1: listed
                                        0, 2,                          // reference 2: not listed
                                        0x40, 0x59, 0, 0, 0, 0, 0, 0, 0x12, 0x34,  // date 100.0, offset ignored
                                        0};                            // a short read
    LegacyAmfContext context(bytes.data(), bytes.size(), host, 7);
    // Declared after the context, these objects are destroyed before it, so the references are
    // cleared at the end of the test while both still exist.
    CountedObject first;
    CountedObject second;
    // Index 1 is filled before index 0: the table accepts entries out of order, and each stored
    // object is retained once.
    context.storeReference(1, &second);
    context.storeReference(0, &first);
    EXPECT_EQ(context.referenceCount(), 2);
    EXPECT_EQ(second.count, 1);
    LegacyAmfValue value;
    context.number(value);
    EXPECT_EQ(std::get<double>(value.value), 5.0);
    context.boolean(value);
    EXPECT_TRUE(std::get<bool>(value.value));
    context.string(value, LegacyAmfContext::kLongStringWidth);
    EXPECT_EQ(std::get<std::string>(value.value), "hi");
    context.reference(value);
    EXPECT_EQ(std::get<LegacyAmfObject*>(value.value), &second);
    // A marker value: index 2 lies past the two listed objects, so the read must leave 3.0 in
    // place. It is no buffer failure either, as the check after the date confirms.
    value.value = 3.0;
    context.reference(value);
    EXPECT_EQ(std::get<double>(value.value), 3.0);
    context.date(value);
    ASSERT_EQ(host.made.size(), 1u);
    EXPECT_EQ(std::get<LegacyAmfObject*>(value.value), host.made.front().get());
    EXPECT_EQ(host.made.front()->time, 100.0);
    EXPECT_FALSE(context.buffer().failed());
    // One byte is left where a double needs eight: the read stores 0.0 over the date and marks the
    // buffer as failed.
    context.number(value);
    EXPECT_TRUE(context.buffer().failed());
    EXPECT_EQ(std::get<double>(value.value), 0.0);
    context.clearReferences();
    EXPECT_EQ(first.count, 0);
    EXPECT_EQ(second.count, 0);
    EXPECT_EQ(context.option(), 7);
}

}  // namespace
}  // namespace lumio::testing
