#pragma once

#include <cstdint>

namespace lumio::fonts {

// Supplies the class of each position to the class state machine and receives its reports.
class ClassSource {
public:
    virtual ~ClassSource() = default;
    [[nodiscard]] virtual int classAt(int32_t position) = 0;
    // kind 1 or 2, as the table's flags say.
    virtual void report(int32_t position, int kind) = 0;
};

// Maps a source class to a table column (before the end-marker column is added).
using ClassMap = int (*)(int sourceClass);

// A class state table: byte 0 is the number of columns n; then for state s and column c the two
// bytes at 1 + 2 * (s * n + c) are the action flags and the next state. Column 0 is the end marker.
struct ClassStateTable {
    const uint8_t* bytes;
    ClassMap classMap;
};

// The composer's two tables: atom boundaries (18 columns, 13 states) and line-break opportunities
// (36 columns, 37 states; line-break classes CJ and AI, SA, SG, XX fold into NS and AL).
[[nodiscard]] const ClassStateTable& atomBoundaryTable();
[[nodiscard]] const ClassStateTable& lineBreakTable();

// Runs the table over positions first..last, last being the end marker; nothing when last < first.
void runClassStates(int32_t first, int32_t last, ClassSource& source, const ClassStateTable& table);

}  // namespace lumio::fonts
