/*
 * Keeps two tables between movie characters and script classes: one from a class's instance traits
 * to its character, one from a character to its class. The first binding wins in both, so several
 * characters may name one class while that class leads back to a single character. Classes are
 * held strongly until release, and afterwards lookups go through weak references and can come back
 * null.
 */
#include "player/vm/SymbolClassRegistry.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "player/movie/CharacterRecord.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Traits.h"

namespace lumio {

bool SymbolClassRegistry::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    // The weak references are kept always; the classes (which keep their instance traits, the other
    // table's keys) until the registry is released.
    for (const auto& [traits, binding] : classToCharacter_) gc->traceObject(binding.classRef);
    for (const auto& [character, held] : characterToClass_) {
        gc->traceObject(held.classRef);
        if (held.strong != nullptr) gc->traceObject(held.strong);
    }
    return false;
}

void SymbolClassRegistry::release() {
    // Only the strong pointers go. The entries stay, and they still answer while something else
    // keeps the class alive.
    for (auto& [character, held] : characterToClass_) held.strong = nullptr;
}

vexcore::ClassClosure* SymbolClassRegistry::classOf(const pelgc::GCWeakRef* classRef) {
    return classRef->get<vexcore::ClassClosure>();
}

void SymbolClassRegistry::bind(CharacterRecord& character, vexcore::ClassClosure& classObject) {
    // A class bound already keeps its earlier character, yet the new character still gets its
    // reverse entry below.
    classToCharacter_.try_emplace(classObject.instanceTraits(), ClassBinding{&character, gc()->getWeakRef(&classObject)});
    bindReverse(character, classObject);
}

void SymbolClassRegistry::bindReverse(CharacterRecord& character, vexcore::ClassClosure& classObject) {
    // A character bound already keeps its class, and its flag was set when that entry was made.
    if (!characterToClass_.try_emplace(&character, HeldClass{&classObject, gc()->getWeakRef(&classObject)}).second) {
        return;
    }
    character.flags |= CharacterRecord::kBoundToClass;
}

void SymbolClassRegistry::unbind(CharacterRecord& character) {
    const auto found = characterToClass_.find(&character);
    character.flags &= static_cast<uint8_t>(~CharacterRecord::kBoundToClass);
    if (found == characterToClass_.end()) return;
    vexcore::ClassClosure* classObject = classOf(found->second.classRef);
    characterToClass_.erase(found);
    if (classObject == nullptr) return;
    const auto back = classToCharacter_.find(classObject->instanceTraits());
    // The class may lead to another character. If A and then B were bound to one class, unbinding
    // B must leave the entry for A.
    if (back != classToCharacter_.end() && back->second.character == &character) classToCharacter_.erase(back);
}

CharacterRecord* SymbolClassRegistry::characterForClass(const vexcore::Traits* instanceTraits) const {
    // Walks up the base classes, so a subclass without a binding of its own finds the character of
    // its nearest bound ancestor.
    for (const vexcore::Traits* traits = instanceTraits; traits != nullptr; traits = traits->base()) {
        const auto found = classToCharacter_.find(traits);
        if (found == classToCharacter_.end()) continue;
        const vexcore::ClassClosure* classObject = classOf(found->second.classRef);
        // The key is a bare pointer, so an entry counts only while its class is alive and still
        // has these traits; otherwise the walk goes on to the base.
        if (classObject != nullptr && classObject->instanceTraits() == traits) return found->second.character;
    }
    return nullptr;
}

vexcore::ClassClosure* SymbolClassRegistry::classForCharacter(const CharacterRecord& character) const {
    const auto found = characterToClass_.find(&character);
    // Null means either no binding or a class that has been collected.
    return found != characterToClass_.end() ? classOf(found->second.classRef) : nullptr;
}

}  // namespace lumio
