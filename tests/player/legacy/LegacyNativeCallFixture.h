#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/text/LumioString16.h"
#include "tests/player/legacy/LegacyStageFixture.h"
#include "tests/player/legacy/ReferenceRows.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {

// The native class number of the legacy ExternalInterface class, whose methods the tests call.
inline constexpr uint32_t kExternalInterfaceClass = 14;

// Texts of the reference rows: code points in hex joined by '.', '-' for the empty text.
inline std::u16string unitsOfHexText(const std::string& hex) {
    std::u16string units;
    if (hex == "-") return units;
    std::istringstream split(hex);
    for (std::string unit; std::getline(split, unit, '.');) units.push_back(static_cast<char16_t>(std::stoul(unit, nullptr, 16)));
    return units;
}

// Native functions called as scripts reach them: made by the native class table and called with
// their arguments on a value stack, over real timelines (a sort marks its caller's).
class LegacyNativeCallFixture : public LegacyStageFixture {
protected:
    void SetUp() override {
        LegacyStageFixture::SetUp();
        stack_ = std::make_unique<LumioScriptStack>(&gc());
    }
    void TearDown() override {
        stack_.reset();
        LegacyStageFixture::TearDown();
    }

    // Calls method of the class on self with the arguments pushed last first, from the timeline
    // (none by default); answers what the call pushed (this when constructing).
    ScriptAtom callNative(uint32_t classId, int32_t method, ScriptAtom self, const std::vector<ScriptAtom>& args,
                          bool constructing = false, ScriptThread* thread = nullptr) {
        ScriptAtom function;
        EXPECT_TRUE(runtime().makeNativeFunction(classId, static_cast<uint32_t>(method), constructing, &function));
        for (auto arg = args.rbegin(); arg != args.rend(); ++arg) stack_->push(*arg);
        const uint32_t below = stack_->top() - static_cast<uint32_t>(args.size());
        EXPECT_TRUE(runtime().callNativeFunction(*function.objectValue(), *stack_, static_cast<int32_t>(args.size()),
                                                 self, constructing, thread));
        EXPECT_EQ(stack_->top(), below + 1);
        return stack_->pop().unwrapped();
    }

    [[nodiscard]] ScriptAtom text(const char* utf8) {
        ScriptAtom atom;
        atom.makeString(runtime(), utf8, 10);
        return atom;
    }
    [[nodiscard]] ScriptAtom text16(const std::u16string& units, int32_t version = 10) {
        ScriptAtom atom;
        atom.makeString16(LumioString16(&runtime().player(), units.c_str(), static_cast<int32_t>(units.size()), version));
        return atom;
    }
    [[nodiscard]] ScriptAtom number(double value) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), value);
        return atom;
    }
    // The units of a string value; "<kind k>" for a value of another kind.
    [[nodiscard]] std::u16string unitsOf(ScriptAtom value) {
        if (value.kind() != ScriptAtom::Kind::kString && value.kind() != ScriptAtom::Kind::kName) {
            const std::string kind = "<kind " + std::to_string(static_cast<int>(value.kind())) + ">";
            return std::u16string(kind.begin(), kind.end());
        }
        const LumioString16 string = atomToString16(runtime(), value);
        return std::u16string(string.getBuffer(), string.length());
    }
    // The UTF-8 text of any value as the legacy conversion writes it.
    [[nodiscard]] std::string textOf(ScriptAtom value) {
        char* bytes = atomToString16(runtime(), value).rep().toUTF8();
        std::string result = bytes != nullptr ? bytes : "";
        pelgc::systemFree(bytes);
        return result;
    }
    [[nodiscard]] double numberOf(ScriptAtom value) { return atomToNumber(runtime(), value); }

    // A new Array of the values, holes where a value is missing, with the length of the list.
    ScriptObject* newArray(const std::vector<ScriptAtom>& values) {
        ScriptObject* array = runtime().newArrayObject();
        array->setLength(static_cast<int32_t>(values.size()), true);
        for (size_t i = 0; i < values.size(); ++i) {
            if (!values[i].isUndefined()) array->setElement(static_cast<int32_t>(i), values[i]);
        }
        return array;
    }
    // The elements of an array as "[a,b,_]": texts as they read, "_" for a hole; "<not an array>" for
    // other values.
    std::string elementsOf(ScriptAtom value) {
        const ScriptAtom held = value.unwrapped();
        if (held.kind() != ScriptAtom::Kind::kObject) return "<not an array>";
        return elementsOf(held.objectValue());
    }
    std::string elementsOf(ScriptObject* array) {
        std::string out = "[";
        const int32_t length = array->getLength();
        for (int32_t i = 0; i < length; ++i) {
            if (i > 0) out += ",";
            const ScriptVariable* slot = array->findSlot(array->indexName(i));
            out += slot != nullptr ? textOf(slot->value.unwrapped()) : "_";
        }
        return out + "]";
    }

    std::unique_ptr<LumioScriptStack> stack_;
};

}  // namespace lumio::testing
