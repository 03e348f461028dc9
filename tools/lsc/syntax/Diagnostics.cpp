#include "tools/lsc/syntax/Diagnostics.h"

#include <algorithm>

namespace lsc {

void Diagnostics::add(Diagnostic diagnostic) {
    if (diagnostic.severity == Severity::Warning) {
        if (silenced_.count(diagnostic.location.file) == 0) entries_.push_back(std::move(diagnostic));
        return;
    }
    if (limitReached_) return;
    ++errorCount_;
    if (errorCount_ >= limit_) {
        limitReached_ = true;
        entries_.push_back(Diagnostic{diagnostic.location, messageText(MessageId::TooManyErrors, {}), Severity::Error,
                                      messageCode(MessageId::TooManyErrors)});
        return;
    }
    entries_.push_back(std::move(diagnostic));
}

void Diagnostics::report(SourceLocation location, MessageId id, std::initializer_list<std::string_view> arguments) {
    add(Diagnostic{location, messageText(id, arguments), messageSeverity(id), messageCode(id)});
}

std::vector<Diagnostic> Diagnostics::sorted() const {
    std::vector<Diagnostic> result = entries_;
    std::stable_sort(result.begin(), result.end(), [](const Diagnostic& a, const Diagnostic& b) {
        if (a.location.file != b.location.file) return a.location.file < b.location.file;
        if (a.location.line != b.location.line) return a.location.line < b.location.line;
        return a.location.column < b.location.column;
    });
    return result;
}

std::string Diagnostics::format(const Diagnostic& diagnostic) const {
    std::string out = files_.name(diagnostic.location.file) + ":" + std::to_string(diagnostic.location.line) + ":" +
                      std::to_string(diagnostic.location.column) +
                      (diagnostic.severity == Severity::Warning ? ": warning: " : ": error: ");
    if (!diagnostic.code.empty()) out += "[" + diagnostic.code + "] ";
    return out + diagnostic.message;
}

std::string Diagnostics::toString() const {
    std::string out;
    for (const Diagnostic& diagnostic : sorted()) {
        out += format(diagnostic);
        out += '\n';
    }
    return out;
}

namespace {

// Line `number` (1-based) of `text`, without its line break; empty past the end.
std::string_view lineOf(std::string_view text, uint32_t number) {
    size_t start = 0;
    for (uint32_t line = 1; line < number; ++line) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    return text.substr(start, end - start);
}

// Spaces up to the `column`th character (columns count UTF-8 code points), tabs kept, so that a
// caret after them stands under that character.
std::string caretIndent(std::string_view line, uint32_t column) {
    std::string indent;
    uint32_t current = 1;
    for (size_t i = 0; i < line.size() && current < column; ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte belongs to the character before
        indent += byte == '\t' ? '\t' : ' ';
        ++current;
    }
    return indent;
}

}  // namespace

std::string Diagnostics::toReport() const {
    std::string out;
    for (const Diagnostic& diagnostic : sorted()) {
        out += format(diagnostic);
        out += '\n';
        const std::string_view line = lineOf(files_.text(diagnostic.location.file), diagnostic.location.line);
        if (line.empty() || diagnostic.location.column == 0) continue;
        out += "  ";
        out += line;
        out += "\n  ";
        out += caretIndent(line, diagnostic.location.column);
        out += "^\n";
    }
    return out;
}

}  // namespace lsc
