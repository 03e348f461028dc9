/*
 * Checks an application descriptor in one forward pass, and writes a minimal descriptor for a
 * movie that has none. Checker moves pos_ through the text, and its loop hands each piece of
 * markup to a handler that either moves past it or records an error. open_ holds the elements
 * still open and decides what may come next: text, a nested tag or the root. The first error ends
 * the pass, and its position becomes the line number in the message.
 */
#include "platform/host/DescriptorDocument.h"

#include <algorithm>
#include <vector>

namespace host {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes from 0x80 up are parts of UTF-8 sequences, so names outside ASCII pass without being
// decoded. The cast matters where char is signed, since there such a byte is negative and would
// fail the comparison.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

class Checker {
public:
    explicit Checker(std::string_view text) : text_(text) {}

    DescriptorCheck run() {
        DescriptorCheck check;
        while (error_.empty()) {
            // Skipping space here also trims the front of the id's text, as keepIdentityText
            // starts from this position.
            skipSpace();
            if (pos_ == text_.size()) break;
            if (text_[pos_] != '<') {
                if (open_.empty()) fail("text outside the root element");
                else keepIdentityText(check);
            } else if (starts("<?")) {
                skipPast("?>", "a processing instruction is not closed");
            } else if (starts("<!--")) {
                skipPast("-->", "a comment is not closed");
            } else if (starts("<![CDATA[")) {
                if (open_.empty()) fail("character data outside the root element");
                skipPast("]]>", "a CDATA section is not closed");
            } else if (starts("<!")) {
                fail("document type declarations are not accepted");
            } else if (starts("</")) {
                endTag();
            } else {
                startTag(check);
            }
        }
        if (error_.empty() && !sawRoot_) fail("no root element");
        if (error_.empty() && !open_.empty()) fail("element <" + open_.back() + "> is not closed");
        check.wellFormed = error_.empty();
        if (!check.wellFormed) check.error = "line " + std::to_string(lineAt(errorPos_)) + ": " + error_;
        return check;
    }

private:
    void fail(std::string message) {
        // Only the first error is kept, so a handler may go on after fail, as the CDATA branch of
        // run does.
        if (!error_.empty()) return;
        error_ = std::move(message);
        errorPos_ = pos_;
    }
    [[nodiscard]] bool starts(std::string_view prefix) const { return text_.substr(pos_).starts_with(prefix); }
    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
    }
    void skipText() {
        while (pos_ < text_.size() && text_[pos_] != '<') ++pos_;
    }
    // The text of the root's "id" child, up to the next tag.
    void keepIdentityText(DescriptorCheck& check) {
        const size_t start = pos_;
        skipText();
        // Two open elements mean that the text sits directly in a child of the root; an id nested
        // deeper, say inside initialWindow, is passed over.
        if (open_.size() != 2) return;
        if (open_[1] != "id") return;
        size_t end = pos_;
        while (end > start && isSpace(text_[end - 1])) --end;
        check.applicationId = text_.substr(start, end - start);
    }
    void skipPast(std::string_view terminator, const char* missing) {
        // The search starts after the two opening characters, so the question mark that opens a
        // processing instruction cannot also serve as the one that closes it.
        const size_t end = text_.find(terminator, pos_ + 2);
        if (end == std::string_view::npos) return fail(missing);
        pos_ = end + terminator.size();
    }
    std::string name() {
        const size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }
    [[nodiscard]] size_t lineAt(size_t position) const {
        return 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
    }

    void endTag() {
        pos_ += 2;
        const std::string tag = name();
        skipSpace();
        if (pos_ >= text_.size() || text_[pos_] != '>') return fail("an end tag is not closed");
        ++pos_;
        // The name must match the innermost open element: closing a while b is still open inside
        // it fails here.
        if (open_.empty() || open_.back() != tag) return fail("end tag </" + tag + "> does not match");
        open_.pop_back();
    }

    void startTag(DescriptorCheck& check) {
        ++pos_;
        const std::string tag = name();
        if (tag.empty()) return fail("a tag has no name");
        const bool root = open_.empty();
        if (root && sawRoot_) return fail("a second root element");
        if (root && tag != "application") return fail("the root element is <" + tag + ">, not <application>");
        std::vector<std::string> attributes;
        for (;;) {
            const size_t before = pos_;
            skipSpace();
            if (pos_ >= text_.size()) return fail("a start tag is not closed");
            // The end of the tag is tested before the separator, so a tag may close right after
            // its name or last value. In a="1"b="2" the loop stops at b, because skipSpace did not
            // move.
            if (text_[pos_] == '>' || starts("/>")) break;
            if (pos_ == before) return fail("attributes must be separated by white space");
            const std::string attribute = name();
            if (attribute.empty()) return fail("an attribute has no name");
            if (std::find(attributes.begin(), attributes.end(), attribute) != attributes.end()) {
                return fail("attribute " + attribute + " is given twice");
            }
            attributes.push_back(attribute);
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '=') return fail("attribute " + attribute + " has no value");
            ++pos_;
            skipSpace();
            if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
                return fail("the value of " + attribute + " is not quoted");
            }
            const char quote = text_[pos_++];
            const size_t end = text_.find(quote, pos_);
            if (end == std::string_view::npos) return fail("the value of " + attribute + " is not closed");
            const std::string_view value = text_.substr(pos_, end - pos_);
            if (value.find('<') != std::string_view::npos) return fail("the value of " + attribute + " holds '<'");
            if (root && attribute == "xmlns") check.namespaceURI = value;
            pos_ = end + 1;
        }
        // Set for a self-closing root too, which is never pushed on open_; otherwise such a
        // document would be refused as having no root element.
        sawRoot_ = true;
        if (starts("/>")) {
            pos_ += 2;
            return;
        }
        ++pos_;
        open_.push_back(tag);
    }

    // A view of the caller's text, which must outlive the check; the strings in DescriptorCheck
    // are copies.
    std::string_view text_;
    size_t pos_ = 0;
    // Names of the open elements, outermost first: open_[0] is the root, and back() is the one the
    // next end tag must close.
    std::vector<std::string> open_;
    bool sawRoot_ = false;
    std::string error_;
    size_t errorPos_ = 0;
};

std::string escaped(std::string_view text) {
    std::string out;
    // Going character by character keeps the ampersands written here from being escaped again. The
    // apostrophe can stay as it is because the caller puts the attribute value in double quotes.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

DescriptorCheck checkDescriptorDocument(std::string_view text) { return Checker(text).run(); }

std::string builtInDescriptorDocument(std::string_view namespaceURI, std::string_view movieFileName) {
    // Drops only the last extension: "my.game.lmv" gives "my.game". Without a dot rfind returns
    // npos, and substr keeps the whole name.
    std::string stem(movieFileName.substr(0, movieFileName.rfind('.')));
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<application xmlns=\"" + escaped(namespaceURI) +
           "\">\n  <id>" + escaped(stem) + "</id>\n  <filename>" + escaped(stem) + "</filename>\n  <versionNumber>1.0.0</versionNumber>\n"
           "  <initialWindow>\n    <content>" + escaped(movieFileName) + "</content>\n  </initialWindow>\n</application>\n";
}

}  // namespace host
