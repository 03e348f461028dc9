#include "vm/builtins/JsonParser.h"

#include <cstring>
#include <string_view>

#include "platform/gc/GC.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/JsonScan.h"
#include "vm/core/AtomTable.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/StringTexts.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int32_t hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A hash of a name's length and of its first and last four bytes (all of them up to eight).
uint32_t nameHash(std::string_view units) {
    const std::size_t size = units.size();
    uint64_t word = 0;
    if (size >= 4) {
        uint32_t first = 0;
        uint32_t last = 0;
        std::memcpy(&first, units.data(), sizeof first);
        std::memcpy(&last, units.data() + size - 4, sizeof last);
        word = first | (uint64_t{last} << 32);
    } else {
        for (const char unit : units) word = (word << 8) | static_cast<uint8_t>(unit);
    }
    return static_cast<uint32_t>(((word ^ size) * 0x9E3779B97F4A7C15u) >> 32);
}

}  // namespace

JsonParser::JsonParser(Toplevel& toplevel, String* text)
    : toplevel_(toplevel),
      text_(text) {
    if (isAsciiText(text)) {
        bytes_ = reinterpret_cast<const char*>(text->text8());
        size_ = static_cast<uint32_t>(text->length());
    } else {
        utf8_.emplace(text);
        bytes_ = utf8_->data();
        size_ = static_cast<uint32_t>(utf8_->length());
    }
    pending_.reserve(2 * AtomTable::kMaxPlacedEntries);
    pendingRoot_.emplace(toplevel.core()->gc()->scratchStack(), pending_.data(), 0);
}

Atom JsonParser::parse(Toplevel& toplevel, String* text) {
    if (text == nullptr) syntaxError(toplevel);
    JsonParser parser(toplevel, text);
    return parser.parseText();
}

Atom JsonParser::parseText() {
    nextToken();
    const Atom value = parseValue();
    if (token_ != 0) syntaxError();
    return value;
}

void JsonParser::syntaxError(Toplevel& toplevel) {
    toplevel.errorClassById(BuiltinClassId::SyntaxError).throwError(ErrorId::JsonInvalidParseInput);
}

void JsonParser::nextToken() {
    token_ = 0;
    while (pos_ < size_) {
        const char c = bytes_[pos_];
        switch (c) {
            case '\t': case '\n': case '\r': case ' ': ++pos_; continue;
            case '{': case '}': case '[': case ']': case ',': case ':':
                token_ = c;
                ++pos_;
                return;
            case '"': readString(); return;
            case 't': readWord("true", 't'); return;
            case 'f': readWord("false", 'f'); return;
            case 'n': readWord("null", 'n'); return;
            default:
                if (c == '-' || c == '.' || isDigit(c)) {
                    readNumber();
                    return;
                }
                syntaxError();
        }
    }
}

void JsonParser::readWord(const char* word, char token) {
    const std::string_view expected(word);
    if (std::string_view(bytes_ + pos_, size_ - pos_).substr(0, expected.size()) != expected) syntaxError();
    pos_ += static_cast<uint32_t>(expected.size());
    token_ = token;
}

void JsonParser::readNumber() {
    const uint32_t start = pos_;
    auto digits = [this] {
        const uint32_t first = pos_;
        while (pos_ < size_ && isDigit(bytes_[pos_])) ++pos_;
        if (pos_ == first) syntaxError();
    };
    if (bytes_[pos_] == '-') ++pos_;
    digits();
    if (pos_ < size_ && bytes_[pos_] == '.') {
        ++pos_;
        digits();
    }
    if (pos_ < size_ && (bytes_[pos_] == 'e' || bytes_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < size_ && (bytes_[pos_] == '+' || bytes_[pos_] == '-')) ++pos_;
        digits();
    }
    token_ = '0';
    // Numbers are ASCII: their bytes are their text. A plain decimal, the common case, is read
    // directly, its sign aside ("-0" keeps it); the rest as any number text.
    const bool negative = bytes_[start] == '-';
    const uint32_t first = start + (negative ? 1 : 0);
    if (double value = 0; NumericUtil::readPlainDecimal(std::string_view(bytes_ + first, pos_ - first), value)) {
        number_ = negative ? -value : value;
        return;
    }
    number_ = NumericUtil::stringToNumber(std::string_view(bytes_ + start, pos_ - start));
}

void JsonParser::readString() {
    VmCore& vm = *toplevel_.core();
    String* value = nullptr;
    ++pos_;
    uint32_t runStart = pos_;
    uint32_t runShift = unitShift_;
    for (;;) {
        pos_ = static_cast<uint32_t>(plainJsonRunEnd(bytes_, pos_, size_));
        if (pos_ >= size_) syntaxError();
        const auto c = static_cast<unsigned char>(bytes_[pos_]);
        if (c < 0x20) syntaxError();
        if (c == '"') break;
        if (c != '\\') {
            // A lead byte starts two bytes for one unit, three for one unit or four for a pair.
            if (c >= 0xC0) unitShift_ += c >= 0xE0 ? 2 : 1;
            ++pos_;
            continue;
        }
        // An escape ends the run.
        value = String::concat(value, textOf(runStart, runShift, pos_, unitShift_));
        ++pos_;
        if (pos_ >= size_) syntaxError();
        char16_t unit = 0;
        switch (bytes_[pos_]) {
            case '"': unit = u'"'; break;
            case '/': unit = u'/'; break;
            case '\\': unit = u'\\'; break;
            case 'b': unit = u'\b'; break;
            case 'f': unit = u'\f'; break;
            case 'n': unit = u'\n'; break;
            case 'r': unit = u'\r'; break;
            case 't': unit = u'\t'; break;
            case 'u': {
                if (size_ - pos_ < 5) syntaxError();
                int32_t code = 0;
                for (uint32_t i = 1; i <= 4; ++i) {
                    const int32_t digit = hexValue(bytes_[pos_ + i]);
                    if (digit < 0) syntaxError();
                    code = code * 16 + digit;
                }
                unit = static_cast<char16_t>(code);
                pos_ += 4;
                break;
            }
            default: syntaxError();
        }
        value = String::concat(value, vm.newStringUTF16(&unit, 1));
        ++pos_;
        runStart = pos_;
        runShift = unitShift_;
    }
    escapedPart_ = value;
    runStart_ = static_cast<int32_t>(runStart - runShift);
    runEnd_ = static_cast<int32_t>(pos_ - unitShift_);
    ++pos_;
    token_ = '"';
}

String* JsonParser::stringToken() {
    String* run = text_->substring(runStart_, runEnd_);
    return escapedPart_ != nullptr ? String::concat(escapedPart_, run) : run;
}

String* JsonParser::nameToken() {
    VmCore& vm = *toplevel_.core();
    if (escapedPart_ != nullptr) return vm.internString(stringToken());
    if (!text_->is8Bit() || size_ < kKnownNamesFromBytes) return vm.internSubstring(text_, runStart_, runEnd_);
    // A long document repeats few names: those of an 8-bit text met lately answer from a small table
    // by their text (a short one meets too few names twice to repay the table's look). A name kept
    // there is itself the key of an object this parse made (index names, whose keys are integers, are
    // not kept), so it lives as long as the parse. Each set of the table holds two names, the newer
    // first: names alike in their length and ends (name, note), or two that meet in a set, stay known
    // together.
    const std::string_view units(reinterpret_cast<const char*>(text_->text8()) + runStart_,
                                 static_cast<std::size_t>(runEnd_ - runStart_));
    String** set = &knownNames_[nameHash(units) % (kKnownNames / 2) * 2];
    for (int way = 0; way < 2; ++way) {
        if (set[way] != nullptr && set[way]->is8Bit() && set[way]->latin1View() == units) return set[way];
    }
    String* name = vm.internSubstring(text_, runStart_, runEnd_);
    if (ScriptObject::keyForName(&vm, stringAtom(name)) == stringAtom(name)) {
        set[1] = set[0];
        set[0] = name;
    }
    return name;
}

String* JsonParser::textOf(uint32_t start, uint32_t startShift, uint32_t end, uint32_t endShift) {
    return text_->substring(static_cast<int32_t>(start - startShift), static_cast<int32_t>(end - endShift));
}

Atom JsonParser::parseValue() {
    VmCore& vm = *toplevel_.core();
    vm.stackCheck(&toplevel_);
    Atom value = kUndefinedAtom;
    switch (token_) {
        case '"': value = stringAtom(stringToken()); break;
        case '0': value = vm.doubleToAtom(number_); break;
        case 't': value = kTrueAtom; break;
        case 'f': value = kFalseAtom; break;
        case 'n': value = kNullObjectAtom; break;
        case '[': return parseArray();
        case '{': return parseObject();
        default: syntaxError();
    }
    nextToken();
    return value;
}

Atom JsonParser::parseArray() {
    ScriptObject* array = toplevel_.newArray(nullptr, 0);
    const Atom result = array->toAtom();
    nextToken();
    if (token_ == ']') {
        nextToken();
        return result;
    }
    for (;;) {
        const Atom element = parseValue();
        array->setUintProperty(array->getLength(), element);
        if (token_ == ']') break;
        if (token_ != ',') syntaxError();
        nextToken();
    }
    nextToken();
    return result;
}

Atom JsonParser::parseObject() {
    // (The frame keeps no more than it must: its size bounds the nesting the native stack allows.)
    ScriptObject* object = toplevel_.newObject();
    nextToken();
    if (token_ == '}') {
        nextToken();
        return object->toAtom();
    }
    // Members with names are set in runs (an index name ends one); nested objects use the pending
    // pairs after this object's and leave them as they found them.
    const std::size_t base = pending_.size();
    for (;;) {
        if (token_ != '"') syntaxError();
        String* name = nameToken();
        nextToken();
        if (token_ != ':') syntaxError();
        nextToken();
        const Atom member = parseValue();
        uint32_t index = 0;
        if (name->parseIndex(index)) {
            setPending(object, base);
            object->setUintProperty(index, member);
        } else {
            addPending(stringAtom(name), member);
            if (pending_.size() - base == 2 * std::size_t{AtomTable::kMaxPlacedEntries}) setPending(object, base);
        }
        if (token_ == '}') break;
        if (token_ != ',') syntaxError();
        nextToken();
    }
    setPending(object, base);
    nextToken();
    return object->toAtom();
}

void JsonParser::addPending(Atom name, Atom member) {
    const Atom* before = pending_.data();
    pending_.push_back(name);
    pending_.push_back(member);
    if (pending_.data() != before) pendingRoot_.emplace(toplevel_.core()->gc()->scratchStack(), pending_.data(), 0);
    pendingRoot_->resize(pending_.size() * sizeof(Atom));
}

void JsonParser::setPending(ScriptObject* object, std::size_t base) {
    object->setAtomProperties(pending_.data() + base, static_cast<int32_t>((pending_.size() - base) / 2));
    pending_.resize(base);
    pendingRoot_->resize(base * sizeof(Atom));
}

}  // namespace vexcore
