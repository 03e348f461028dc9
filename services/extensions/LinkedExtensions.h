#pragma once

#include "services/extensions/LumioExtension.h"

namespace lumio {

class ProcessGlobals;

// An extension whose native code is linked into the program, as a mobile system requires of
// extensions: its initialisers are functions of the executable, so it may use the host's services
// (the virtual clock among them), which a library opened at run time cannot reach.
// It has no extension initialiser or data: its context callbacks are given directly.
struct LinkedExtension {
    const char* extensionId;
    LREContextInitializer contextInitializer;
    LREContextFinalizer contextFinalizer;  // may be null
};

// Adds an extension to the program's list; called by the static registrar of the extension's code
// (LinkedExtensionRegistrar) before main runs. The first one listed under an ID wins.
void listLinkedExtension(const LinkedExtension& extension);

// Registers every listed extension by its ID with the process's extension registry, before the
// application's packages are loaded, so that a package of the same ID gives way to the linked code.
void registerLinkedExtensions(ProcessGlobals& globals);

// Lists an extension when the program starts: one static object per linked extension.
struct LinkedExtensionRegistrar {
    explicit LinkedExtensionRegistrar(const LinkedExtension& extension) { listLinkedExtension(extension); }
};

}  // namespace lumio
