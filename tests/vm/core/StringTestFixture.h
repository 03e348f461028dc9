#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "tests/platform/gc/CollectorFixture.h"
#include "vm/core/String.h"
#include "vm/core/StringContext.h"

namespace vexcore::testing {

// A collector with a string context whose shared strings exist, and helpers that make and read
// strings in it.
class StringTest : public pelgc::testing::CollectorFixture {
protected:
    // The collector's policy and its stress switch (PELGC_STRESS) run collections during the tests.
    bool collectsOnItsOwn() const override { return true; }
    void SetUp() override {
        CollectorFixture::SetUp();
        context_ = std::make_unique<StringContext>(&gc());
        if (withSharedStrings()) context_->makeSharedStrings();
    }
    void TearDown() override {
        context_.reset();
        CollectorFixture::TearDown();
    }

    virtual bool withSharedStrings() const { return true; }

    [[nodiscard]] StringContext* core() { return context_.get(); }

    [[nodiscard]] String* latin1(std::string_view text) {
        return String::createLatin1(core(), text.data(), static_cast<int32_t>(text.size()));
    }
    [[nodiscard]] String* wide(std::u16string_view text) {
        return String::createUTF16(core(), text.data(), static_cast<int32_t>(text.size()), 1);
    }
    // A dynamic 8-bit string with spare room after its text.
    [[nodiscard]] String* roomy(std::string_view text, int32_t extra) {
        return String::createDynamic(&gc(), text.data(), static_cast<int32_t>(text.size()), 0, false, extra);
    }

    std::unique_ptr<StringContext> context_;
};

// The units of a string, whatever its width.
inline std::u16string unitsOf(const String* string) {
    std::u16string units;
    for (int32_t i = 0; i < string->length(); ++i) units.push_back(string->codeUnitAt(i));
    return units;
}

inline std::u16string unitsOf(std::string_view latin1) {
    std::u16string units;
    for (char c : latin1) units.push_back(static_cast<uint8_t>(c));
    return units;
}

}  // namespace vexcore::testing
