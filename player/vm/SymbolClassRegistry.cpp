#include "player/vm/SymbolClassRegistry.h"

#include "platform/gc/GC.h"
#include "player/movie/CharacterRecord.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Traits.h"

namespace lumio {

bool SymbolClassRegistry::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    // The class objects keep their instance traits, the other table's keys, alive.
    for (const auto& [character, classObject] : characterToClass_) gc->traceObject(classObject);
    return false;
}

void SymbolClassRegistry::bind(CharacterRecord& character, vexcore::ClassClosure& classObject) {
    classToCharacter_.try_emplace(classObject.instanceTraits(), &character);
    bindReverse(character, classObject);
}

void SymbolClassRegistry::bindReverse(CharacterRecord& character, vexcore::ClassClosure& classObject) {
    if (!characterToClass_.try_emplace(&character, &classObject).second) return;
    character.flags |= CharacterRecord::kBoundToClass;
}

void SymbolClassRegistry::unbind(CharacterRecord& character) {
    const auto found = characterToClass_.find(&character);
    character.flags &= static_cast<uint8_t>(~CharacterRecord::kBoundToClass);
    if (found == characterToClass_.end()) return;
    const vexcore::Traits* traits = found->second->instanceTraits();
    characterToClass_.erase(found);
    const auto back = classToCharacter_.find(traits);
    if (back != classToCharacter_.end() && back->second == &character) classToCharacter_.erase(back);
}

CharacterRecord* SymbolClassRegistry::characterForClass(const vexcore::Traits* instanceTraits) const {
    for (const vexcore::Traits* traits = instanceTraits; traits != nullptr; traits = traits->base()) {
        const auto found = classToCharacter_.find(traits);
        if (found != classToCharacter_.end()) return found->second;
    }
    return nullptr;
}

vexcore::ClassClosure* SymbolClassRegistry::classForCharacter(const CharacterRecord& character) const {
    const auto found = characterToClass_.find(&character);
    return found != characterToClass_.end() ? found->second : nullptr;
}

}  // namespace lumio
