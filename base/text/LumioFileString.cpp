#include "base/text/LumioFileString.h"

#include <cstring>
#include <string>

#include "platform/gc/SystemAlloc.h"
#include "platform/os/Legacy8BitText.h"
#include "base/text/CText.h"
#include "base/text/TextEncoding.h"
#include "vm/core/StringUtf8Buffer.h"

namespace lumio {

namespace {

// The UTF-8 form of every empty path, recognised by its address.
char fileStringEmptyText[1] = {'\0'};

char* fileStringCopy(const char* text, size_t length) { return stringDuplicateN(text, length); }

char16_t* fileStringCopyUnits(const char16_t* units) { return utf16DuplicateForCodePage(units, 0); }

}  // namespace

LumioFileString::LumioFileString() : utf8_(fileStringEmptyText) {}

LumioFileString::LumioFileString(const char* utf8) { setUTF8(utf8); }

LumioFileString::LumioFileString(const vexcore::String* text) { setVMString(text); }

LumioFileString::LumioFileString(const LumioFileString& other) : utf8IsPrimary_(other.utf8IsPrimary_) {
    if (other.native_ != nullptr) native_ = stringDuplicate(other.native_);
    if (other.utf8_ != nullptr) utf8_ = stringDuplicate(other.utf8_);
    if (other.utf16_ != nullptr) utf16_ = fileStringCopyUnits(other.utf16_);
}

LumioFileString& LumioFileString::operator=(const LumioFileString& other) {
    if (this == &other) return *this;
    clear();
    utf8IsPrimary_ = other.utf8IsPrimary_;
    if (other.native_ != nullptr) native_ = stringDuplicate(other.native_);
    if (other.utf8_ != nullptr) utf8_ = stringDuplicate(other.utf8_);
    if (other.utf16_ != nullptr) utf16_ = fileStringCopyUnits(other.utf16_);
    return *this;
}

void LumioFileString::clear() {
    pelgc::systemFree(native_);
    if (utf8_ != fileStringEmptyText) pelgc::systemFree(utf8_);
    pelgc::systemFree(utf16_);
    native_ = nullptr;
    utf8_ = nullptr;
    utf16_ = nullptr;
}

void LumioFileString::setUTF8(const char* text) {
    // The copy comes first: text may be one of the forms released below.
    char* copy = text == nullptr || text[0] == '\0' ? fileStringEmptyText : stringDuplicate(text);
    clear();
    utf8_ = copy;
    utf8IsPrimary_ = true;
}

void LumioFileString::setVMString(const vexcore::String* text) {
    const vexcore::StringUtf8Buffer utf8(text);
    setUTF8(utf8.data());
}

void LumioFileString::setUTF16(const char16_t* text) {
    char* utf8 = utf16ToUtf8(text, false);
    clear();
    utf8_ = utf8 != nullptr && utf8[0] != '\0' ? utf8 : fileStringEmptyText;
    if (utf8_ == fileStringEmptyText) pelgc::systemFree(utf8);
    utf8IsPrimary_ = true;
}

void LumioFileString::setPrimary(const char* text) {
    if (utf8IsPrimary_) {
        setUTF8(text);
        return;
    }
    adoptNative(stringDuplicate(text != nullptr ? text : ""));
}

void LumioFileString::adoptNative(char* native) {
    clear();
    native_ = native;
    utf8IsPrimary_ = false;
}

const char* LumioFileString::getUTF8() const {
    if (utf8_ == nullptr && !utf8IsPrimary_) utf8_ = convertToUTF8(native_, kTextSystemCodePage, 0);
    return utf8_;
}

const char* LumioFileString::getNative() const {
    if (native_ == nullptr) {
        const char* utf8 = getUTF8();
        const std::string native = platform::utf8ToSystemCodePage(utf8 != nullptr ? utf8 : "", false);
        native_ = fileStringCopy(native.data(), native.size());
    }
    return native_;
}

const char16_t* LumioFileString::getUTF16() const {
    // Malformed bytes of a path stand for themselves as U+FFFD; the rest of the path survives them.
    if (utf16_ == nullptr) utf16_ = utf8ToUtf16Replacing(getUTF8());
    return utf16_;
}

bool LumioFileString::isEmpty() const {
    const char* primary = utf8IsPrimary_ ? utf8_ : native_;
    return primary == nullptr || primary[0] == '\0';
}

bool LumioFileString::operator==(const LumioFileString& other) const {
    const char* mine = getUTF8();
    const char* theirs = other.getUTF8();
    return std::strcmp(mine != nullptr ? mine : "", theirs != nullptr ? theirs : "") == 0;
}

bool LumioFileString::ensureTrailingChar(char c) {
    if (c <= 0) return false;
    const char* utf8 = getUTF8();
    const size_t length = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (length != 0 && utf8[length - 1] == c) return false;
    const char text[2] = {c, '\0'};
    append(LumioFileString(text));
    return true;
}

void LumioFileString::append(const LumioFileString& tail) { *this = concat(*this, tail, utf8IsPrimary_); }

void LumioFileString::prepend(const LumioFileString& head) { *this = concat(head, *this, utf8IsPrimary_); }

LumioFileString LumioFileString::concat(const LumioFileString& a, const LumioFileString& b, bool utf8) {
    LumioFileString joined;
    if (utf8) {
        const char* left = a.getUTF8();
        const char* right = b.getUTF8();
        char* text = concatStrings(left != nullptr ? left : "", right != nullptr ? right : "");
        joined.setUTF8(text);
        pelgc::systemFree(text);
    } else {
        joined.adoptNative(concatStrings(a.getNative(), b.getNative()));
    }
    return joined;
}

void LumioFileString::appendComponent(const LumioFileString& name) {
    ensureTrailingChar('/');
    append(name);
}

void LumioFileString::appendComponent(const char* utf8Name) { appendComponent(LumioFileString(utf8Name)); }

bool LumioFileString::splitParent(LumioFileString* lastComponent) {
    if (lastComponent != nullptr && lastComponent != this) *lastComponent = *this;
    // Work on a copy of the primary form: the setters below replace the forms it was read from.
    const char* primary = utf8IsPrimary_ ? utf8_ : native_;
    std::string path(primary != nullptr ? primary : "");
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    path[slash] = '\0';
    if (lastComponent != nullptr && lastComponent != this) lastComponent->setPrimary(path.c_str() + slash + 1);
    setPrimary(path.c_str());
    return true;
}

}  // namespace lumio
