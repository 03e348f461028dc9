/*
 * Keeps a path as UTF-8 text with a UTF-16 copy that getUTF16 builds on demand; every edit of the
 * text must drop that copy, or a later call would return the old path.
 */
#include "services/filesystem/LumioFileString.h"

#include <unicode/unistr.h>

namespace lumio {

void LumioFileString::setUTF8(std::string_view utf8) {
    utf8_.assign(utf8);
    utf16_.reset();
}

const std::u16string& LumioFileString::getUTF16() const {
    if (!utf16_) {
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8_.data(), static_cast<int32_t>(utf8_.size())));
        utf16_.emplace(text.getBuffer(), static_cast<std::size_t>(text.length()));
    }
    return *utf16_;
}

void LumioFileString::appendComponent(std::string_view component) {
    if (utf8_.empty() || utf8_.back() != '/') utf8_ += '/';
    utf8_ += component;
    utf16_.reset();
}

bool LumioFileString::splitParent(LumioFileString* lastComponent) {
    // For "/a/b" the slash is at 2: lastComponent gets "b" and "/a" stays, while "/a" leaves empty
    // text.
    const std::size_t slash = utf8_.rfind('/');
    if (slash == std::string::npos) return false;
    if (lastComponent != nullptr) lastComponent->setUTF8(std::string_view(utf8_).substr(slash + 1));
    setUTF8(std::string(utf8_, 0, slash));
    return true;
}

}  // namespace lumio
