#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/lsc/syntax/SourceFiles.h"
#include "tools/lsc/syntax/SourceLocation.h"

namespace lsc {

struct Diagnostic {
    SourceLocation location;
    std::string message;
};

// The errors of one compilation, shared by every phase. Each error has a file, line, column and a
// message saying what is wrong. Past a limit further errors are dropped (one last entry says so),
// and limitReached() tells the phases to stop.
class Diagnostics {
public:
    static constexpr size_t kDefaultLimit = 100;

    explicit Diagnostics(const SourceFiles& files, size_t limit = kDefaultLimit) : files_(files), limit_(limit) {}

    void error(SourceLocation location, std::string message);

    [[nodiscard]] bool hasErrors() const { return !entries_.empty(); }
    [[nodiscard]] size_t count() const { return entries_.size(); }
    [[nodiscard]] bool limitReached() const { return limitReached_; }
    [[nodiscard]] const std::vector<Diagnostic>& entries() const { return entries_; }

    // By file id, then line, then column; errors at the same place keep the order they were reported in.
    [[nodiscard]] std::vector<Diagnostic> sorted() const;

    // "file:line:col: error: message"
    [[nodiscard]] std::string format(const Diagnostic& diagnostic) const;

    // Every error, sorted, one formatted line each.
    [[nodiscard]] std::string toString() const;

private:
    const SourceFiles& files_;
    size_t limit_;
    bool limitReached_ = false;
    std::vector<Diagnostic> entries_;
};

}  // namespace lsc
