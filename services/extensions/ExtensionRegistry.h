#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/containers/HashTable.h"
#include "services/extensions/NativeExtension.h"

namespace lumio {

class ProcessGlobals;

// The process's registered extensions by extension ID (case-sensitive, compared byte by byte). The
// table owns its keys and records; the process globals own the table, so the records live until the
// globals go after the last player. The first registration of an ID wins. Main thread only.
class ExtensionRegistry final : public HashTable {
public:
    static constexpr int32_t kBuckets = 64;

    ExtensionRegistry() : HashTable(kBuckets) {}
    ~ExtensionRegistry() override { removeAll(); }

    // The globals' registry, made at the first registration; null before with create false.
    [[nodiscard]] static ExtensionRegistry* of(ProcessGlobals& globals, bool create);

    // Adds the record under its ID; null (and the record dropped) when the ID is registered already.
    NativeExtension* add(std::unique_ptr<NativeExtension> extension);
    [[nodiscard]] NativeExtension* find(std::string_view extensionId) const;

protected:
    [[nodiscard]] uint64_t hash(uintptr_t key) const override;
    [[nodiscard]] bool keysEqual(uintptr_t storedKey, uintptr_t key) const override;
    void freeEntry(uintptr_t key, uintptr_t value) override;
};

}  // namespace lumio
