#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lsc/syntax/CompileMessage.h"
#include "tools/lsc/syntax/SourceFiles.h"
#include "tools/lsc/syntax/SourceLocation.h"

namespace lsc {

struct Diagnostic {
    SourceLocation location;
    std::string message;
    Severity severity = Severity::Error;
    std::string code;  // "L1101": the id of its row in CompileMessages.def
};

// The errors and warnings of one compilation, shared by every phase. Each has a file, line, column
// and a message saying what is wrong. Past a limit further errors are dropped (one last entry says
// so), and limitReached() tells the phases to stop. Warnings never fail a compilation and do not
// count towards the limit; a file can have its warnings silenced.
class Diagnostics {
public:
    static constexpr size_t kDefaultLimit = 100;

    explicit Diagnostics(const SourceFiles& files, size_t limit = kDefaultLimit) : files_(files), limit_(limit) {}

    void setLimit(size_t limit) { limit_ = limit == 0 ? 1 : limit; }
    void silenceWarnings(uint32_t file) { silenced_.insert(file); }

    // A numbered diagnostic of CompileMessages.def, an error or a warning as its row says.
    void report(SourceLocation location, MessageId id, std::initializer_list<std::string_view> arguments = {});

    [[nodiscard]] bool hasErrors() const { return errorCount_ != 0; }
    [[nodiscard]] size_t count() const { return errorCount_; }
    [[nodiscard]] size_t warningCount() const { return entries_.size() - errorCount_; }
    [[nodiscard]] bool limitReached() const { return limitReached_; }
    [[nodiscard]] const std::vector<Diagnostic>& entries() const { return entries_; }

    // By file id, then line, then column; entries at the same place keep the order they were reported in.
    [[nodiscard]] std::vector<Diagnostic> sorted() const;

    // "file:line:col: error: message", "file:line:col: warning: [L1201] message"
    [[nodiscard]] std::string format(const Diagnostic& diagnostic) const;

    // Every entry, sorted, one formatted line each.
    [[nodiscard]] std::string toString() const;
    // Every entry, sorted, each followed by its source line and a caret under its column.
    [[nodiscard]] std::string toReport() const;

private:
    void add(Diagnostic diagnostic);

    const SourceFiles& files_;
    size_t limit_;
    bool limitReached_ = false;
    size_t errorCount_ = 0;
    std::set<uint32_t> silenced_;
    std::vector<Diagnostic> entries_;
};

}  // namespace lsc
