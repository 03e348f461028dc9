#include "tools/lsc/syntax/Diagnostics.h"

#include <algorithm>

namespace lsc {

void Diagnostics::error(SourceLocation location, std::string message) {
    if (limitReached_) return;
    if (entries_.size() + 1 >= limit_) {
        limitReached_ = true;
        entries_.push_back(Diagnostic{location, "too many errors; stopping here"});
        return;
    }
    entries_.push_back(Diagnostic{location, std::move(message)});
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
    return files_.name(diagnostic.location.file) + ":" + std::to_string(diagnostic.location.line) + ":" +
           std::to_string(diagnostic.location.column) + ": error: " + diagnostic.message;
}

std::string Diagnostics::toString() const {
    std::string out;
    for (const Diagnostic& diagnostic : sorted()) {
        out += format(diagnostic);
        out += '\n';
    }
    return out;
}

}  // namespace lsc
