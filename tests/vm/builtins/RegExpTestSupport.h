#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/vm/core/ThrowTestCore.h"
#include "vm/builtins/CompiledRegExp.h"
#include "vm/builtins/RegExpMatch.h"
#include "vm/builtins/RegExpSubject.h"
#include "vm/core/String.h"

namespace vexcore::testing {

// A core for regular-expression tests, with helpers that compile patterns and write match results
// as text ("start,end" per group, "-1,-1" for an unset group; "null" for no match).
class RegExpTest : public ThrowTest {
protected:
    // A 16-bit string whatever its units (8-bit strings come from text()).
    [[nodiscard]] String* wide(std::u16string_view units) {
        return String::createUTF16(&core(), units.data(), static_cast<int32_t>(units.size()), 1);
    }
    [[nodiscard]] String* wideUtf8(const char* utf8) {
        const String* narrow = text(utf8);
        std::u16string units;
        for (int32_t i = 0; i < narrow->length(); ++i) units.push_back(narrow->codeUnitAt(i));
        return wide(units);
    }
    // Compiles source with a flags text (null: the letters may follow the source's second slash).
    [[nodiscard]] CompiledRegExp* compile(const char* source, const char* flags = "") {
        return CompiledRegExp::compile(core(), nullptr, text(source), flags != nullptr ? text(flags) : nullptr);
    }

    [[nodiscard]] static std::string spans(const RegExpMatch& match) {
        if (!match.matched()) return "null";
        std::string out;
        for (const RegExpCapture& capture : match.captures) {
            if (!out.empty()) out += ' ';
            out += std::to_string(capture.start) + ',' + std::to_string(capture.end);
        }
        return out;
    }
    [[nodiscard]] std::string exec(CompiledRegExp* regexp, String* subject, int32_t byteStart = 0) {
        RegExpSubject input(subject);
        return spans(regexp->execAt(input, byteStart));
    }
    [[nodiscard]] std::string exec(const char* source, const char* subject, const char* flags = "") {
        return exec(compile(source, flags), text(subject));
    }
};

}  // namespace vexcore::testing
