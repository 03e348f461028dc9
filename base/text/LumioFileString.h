#pragma once

#include <cstdint>

namespace vexcore {
class String;
}

namespace lumio {

// A file-system path or file name in up to three forms: UTF-8, the system's 8-bit code page (the
// native form) and UTF-16. One form is primary and authoritative; the others are made from it on first
// request and kept until a setter replaces the text. Every constructor and setter but setPrimary makes
// a UTF-8-primary string; a native-primary one comes only from concat or from copying one.
//
// Forms are owned blocks of the engine allocator, except that an empty UTF-8 form is one shared static
// text, never freed. A null form is one not made yet; the primary form is never null.
class LumioFileString {
public:
    LumioFileString();
    explicit LumioFileString(const char* utf8);
    explicit LumioFileString(const vexcore::String* text);
    // Copies every form made so far and the primary kind.
    LumioFileString(const LumioFileString& other);
    LumioFileString& operator=(const LumioFileString& other);
    ~LumioFileString() { clear(); }

    // Frees every form; the primary kind stays.
    void clear();

    // Setters release every form first. text may point into this object's own forms.
    void setUTF8(const char* text);
    // A null or empty VM string gives the empty path.
    void setVMString(const vexcore::String* text);
    void setUTF16(const char16_t* text);
    void setEmpty() { setUTF8(""); }
    // Sets the text in the current primary kind: UTF-8 text for a UTF-8-primary string, system code
    // page text for a native-primary one.
    void setPrimary(const char* text);

    // The forms, made on first request. A native-primary string reads its UTF-8 form in the system code
    // page (Mac Roman); the native form is the UTF-8 text in the system code page; the UTF-16 form reads
    // the UTF-8 form checked, each malformed byte as U+FFFD.
    [[nodiscard]] const char* getUTF8() const;
    [[nodiscard]] const char* getNative() const;
    [[nodiscard]] const char16_t* getUTF16() const;
    [[nodiscard]] bool isUTF8Primary() const { return utf8IsPrimary_; }

    [[nodiscard]] bool isEmpty() const;
    // The UTF-8 forms are equal byte for byte.
    [[nodiscard]] bool operator==(const LumioFileString& other) const;

    // Appends c unless the text already ends with it; true when it did. A zero or negative c (a byte of
    // 128 or more) appends nothing.
    bool ensureTrailingChar(char c);
    // this = concat(this, tail) and concat(head, this), in this string's primary kind.
    void append(const LumioFileString& tail);
    void prepend(const LumioFileString& head);
    // The UTF-8 forms joined into a UTF-8-primary string, or with utf8 false the native forms joined
    // into a native-primary one.
    [[nodiscard]] static LumioFileString concat(const LumioFileString& a, const LumioFileString& b, bool utf8);

    // Adds '/' unless the path already ends with one (an empty path becomes '/'), then the name.
    void appendComponent(const LumioFileString& name);
    void appendComponent(const char* utf8Name);
    // Splits at the last '/' of the primary form: this keeps the text before it and lastComponent (when
    // given) receives the text after it. False, with this unchanged, when there is no '/'; lastComponent
    // then holds the whole path.
    bool splitParent(LumioFileString* lastComponent = nullptr);

private:
    // Takes ownership of a native-form block: the string becomes native-primary.
    void adoptNative(char* native);

    mutable char* native_ = nullptr;
    mutable char* utf8_ = nullptr;
    mutable char16_t* utf16_ = nullptr;
    bool utf8IsPrimary_ = true;
};

}  // namespace lumio
