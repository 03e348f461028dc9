#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/containers/StringKeyHashTable.h"

namespace lumio {

// The table of charset names, matched and hashed without ASCII case, to Windows code pages.
class CharsetTable final : public StringKeyHashTable {
public:
    [[nodiscard]] static std::unique_ptr<CharsetTable> create();

    // The code page of a name, or -1 when the table does not hold it.
    [[nodiscard]] int32_t codePageForName(const char* name) const;
    // The first name of the code page in the table's visiting order, or null. The text is the table's
    // own and lives as long as the table.
    [[nodiscard]] const char* nameForCodePage(int32_t codePage) const;

private:
    CharsetTable();
};

// The process's charset table, made on first use and kept for the life of the process.
[[nodiscard]] const CharsetTable& charsetTable();

// Every code page the charset table names, in the order of its list.
[[nodiscard]] std::span<const uint32_t> charsetCodePages();

// The state of one reverse walk of a charset table: the code page wanted and the name found.
struct CodePageSearch {
    int32_t wantedCodePage;
    const char* foundName = nullptr;
};

// The walk's callback over (name, code page) entries, state a CodePageSearch: records the name of an
// entry whose code page is the wanted one and stops the walk there; otherwise goes on.
bool matchCodePage(uintptr_t key, uintptr_t value, void* state);

// The name of the first entry of the code page in the table's visiting order, or null.
[[nodiscard]] const char* charsetNameForCodePage(const HashTable& table, int32_t codePage);

// The Windows code page of the system's text encoding when the charset table names it, else Mac Roman
// (10000).
[[nodiscard]] uint32_t charsetSystemCodePage();

}  // namespace lumio
