/*
 * Stores extensions in a generic hash table whose keys and values are integers: the key is the
 * address of a string, the value that of a record. The overridden hooks turn the addresses back
 * into objects, so equality is by text, not by pointer.
 */
#include "services/extensions/ExtensionRegistry.h"

#include <functional>

#include "player/core/ProcessGlobals.h"

namespace lumio {

namespace {

const std::string& registryKeyText(uintptr_t key) { return *reinterpret_cast<const std::string*>(key); }

}  // namespace

ExtensionRegistry* ExtensionRegistry::of(ProcessGlobals& globals, bool create) {
    if (globals.extensionTable() == nullptr && create) globals.setExtensionTable(std::make_unique<ExtensionRegistry>());
    return static_cast<ExtensionRegistry*>(globals.extensionTable());
}

NativeExtension* ExtensionRegistry::add(std::unique_ptr<NativeExtension> extension) {
    if (find(extension->names().extensionId) != nullptr) return nullptr;
    auto key = std::make_unique<std::string>(extension->names().extensionId);
    // Both pointers keep their owners until the insert succeeds, so a refused insert frees key and
    // record on return.
    if (!insert(reinterpret_cast<uintptr_t>(key.get()), reinterpret_cast<uintptr_t>(extension.get()))) return nullptr;
    (void)key.release();
    return extension.release();
}

NativeExtension* ExtensionRegistry::find(std::string_view extensionId) const {
    // A key on the stack will do, as hash and keysEqual read only its text.
    const std::string key(extensionId);
    uintptr_t value = 0;
    if (!lookup(reinterpret_cast<uintptr_t>(&key), &value)) return nullptr;
    return reinterpret_cast<NativeExtension*>(value);
}

uint64_t ExtensionRegistry::hash(uintptr_t key) const { return std::hash<std::string>{}(registryKeyText(key)); }

bool ExtensionRegistry::keysEqual(uintptr_t storedKey, uintptr_t key) const {
    return registryKeyText(storedKey) == registryKeyText(key);
}

void ExtensionRegistry::freeEntry(uintptr_t key, uintptr_t value) {
    delete reinterpret_cast<NativeExtension*>(value);
    if (key != 0) delete reinterpret_cast<std::string*>(key);
}

}  // namespace lumio
