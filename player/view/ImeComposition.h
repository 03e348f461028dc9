#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumio {

class KeyInputHost;

// One clause of an IME composition: a stretch of the composed text the IME converts as a unit.
struct ImeClause {
    int32_t start = 0;
    int32_t length = 0;
    bool selected = false;
};

// The IME composition a view keeps between the host's updates and its commit: the clause list and
// the composed text, both made on first use and freed by the commit.
class ImeComposition {
public:
    static constexpr size_t kClauseCapacity = 128;

    // The clause list and the composed text, made on first use.
    std::vector<ImeClause>& clauses();
    std::u16string& text();
    [[nodiscard]] bool exists() const { return clauses_ != nullptr || text_ != nullptr; }

    // Commits the composed text: into the focused text field when there is one, else to the focused
    // object's text input with value; then frees the clauses and the text. Runs in the entry sequence.
    void commit(KeyInputHost& host, int32_t value);

private:
    std::unique_ptr<std::vector<ImeClause>> clauses_;
    std::unique_ptr<std::u16string> text_;
};

}  // namespace lumio
