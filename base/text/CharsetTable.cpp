#include "base/text/CharsetTable.h"

#include <array>

#include "platform/os/CodePageConversion.h"

namespace lumio {

namespace {

constexpr int32_t kCharsetTableBuckets = 15;

struct CharsetName {
    int32_t codePage;
    const char* name;
};

// The names of the list, each with its code page.
constexpr auto kCharsetNames = [] {
#define CHARSET_NAMES(codePage, ...) + std::initializer_list<const char*>{__VA_ARGS__}.size()
    constexpr size_t count = 0
#include "base/text/CharsetNames.def"
        ;
#undef CHARSET_NAMES
    std::array<CharsetName, count> names{};
    size_t next = 0;
#define CHARSET_NAMES(codePage, ...) \
    for (const char* name : {__VA_ARGS__}) names[next++] = {codePage, name};
#include "base/text/CharsetNames.def"
#undef CHARSET_NAMES
    return names;
}();

constexpr uint32_t kCharsetCodePageList[] = {
#define CHARSET_NAMES(codePage, ...) codePage,
#include "base/text/CharsetNames.def"
#undef CHARSET_NAMES
};

}  // namespace

CharsetTable::CharsetTable() : StringKeyHashTable(kCharsetTableBuckets) {}

std::unique_ptr<CharsetTable> CharsetTable::create() {
    std::unique_ptr<CharsetTable> table(new CharsetTable());
    for (const CharsetName& entry : kCharsetNames) table->insert(entry.name, static_cast<uintptr_t>(entry.codePage));
    return table;
}

int32_t CharsetTable::codePageForName(const char* name) const {
    uintptr_t codePage = 0;
    if (name == nullptr || !lookup(name, &codePage)) return -1;
    return static_cast<int32_t>(codePage);
}

const char* CharsetTable::nameForCodePage(int32_t codePage) const { return charsetNameForCodePage(*this, codePage); }

const CharsetTable& charsetTable() {
    static const std::unique_ptr<CharsetTable> table = CharsetTable::create();
    return *table;
}

std::span<const uint32_t> charsetCodePages() { return kCharsetCodePageList; }

bool matchCodePage(uintptr_t key, uintptr_t value, void* state) {
    auto* search = static_cast<CodePageSearch*>(state);
    if (static_cast<int32_t>(value) != search->wantedCodePage) return true;
    search->foundName = reinterpret_cast<const char*>(key);
    return false;
}

const char* charsetNameForCodePage(const HashTable& table, int32_t codePage) {
    CodePageSearch search{codePage};
    table.forEachEntry(matchCodePage, &search);
    return search.foundName;
}

uint32_t charsetSystemCodePage() { return platform::systemCodePage(charsetCodePages()); }

}  // namespace lumio
