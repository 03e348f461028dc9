#pragma once

#include <cstddef>
#include <unordered_map>

#include "platform/gc/GCRoot.h"

namespace pelgc {
class GCWeakRef;
}

namespace vexcore {
class ClassClosure;
class Traits;
}  // namespace vexcore

namespace lumio {

struct CharacterRecord;

// One movie's two-way binding of script classes and characters: the character a class (or a class it
// derives from) stands for when script constructs it, and the class the timeline instantiates when it
// places the character. The first binding of a class or of a character stays. The class objects are
// held by the registry's root, so a bound class lives as long as its movie's registry, until the
// registry is released (its movie unloaded): it then keeps them weakly and forgets the ones collected.
class SymbolClassRegistry final : public pelgc::GCRoot {
public:
    explicit SymbolClassRegistry(pelgc::GC* gc) : GCRoot(gc, this, sizeof(*this), true) {}
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Maps the class's instance traits to the character unless they are mapped, then bindReverse.
    void bind(CharacterRecord& character, vexcore::ClassClosure& classObject);
    // Maps the character to the class unless it has one, and flags the character as bound.
    void bindReverse(CharacterRecord& character, vexcore::ClassClosure& classObject);
    // Drops the character's class and, when the class maps back to this very character, that entry too.
    void unbind(CharacterRecord& character);

    // The character of traits or of the nearest base traits with one; null when none has.
    [[nodiscard]] CharacterRecord* characterForClass(const vexcore::Traits* instanceTraits) const;
    [[nodiscard]] vexcore::ClassClosure* classForCharacter(const CharacterRecord& character) const;
    // From now on the bound classes are held weakly.
    void release();

private:
    struct ClassBinding {
        CharacterRecord* character;
        // The bound class; its instance traits are the key, which a collected class's traits may
        // share with a later class at the same address, so a binding counts only while it lives.
        pelgc::GCWeakRef* classRef;
    };
    struct HeldClass {
        // Null once the registry was released.
        vexcore::ClassClosure* strong;
        pelgc::GCWeakRef* classRef;
    };
    [[nodiscard]] static vexcore::ClassClosure* classOf(const pelgc::GCWeakRef* classRef);

    std::unordered_map<const vexcore::Traits*, ClassBinding> classToCharacter_;
    std::unordered_map<const CharacterRecord*, HeldClass> characterToClass_;
};

}  // namespace lumio
