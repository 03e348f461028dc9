#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

class RegExpObject;
class String;

// The class object of RegExp. `new RegExp(pattern, flags)` compiles a pattern's text with a flags
// text, or copies a RegExp given without flags; calling `RegExp(x)` answers a RegExp given without
// flags as it is and otherwise does what new does.
class RegExpClass final : public ClassClosure {
public:
    // Its prototype is a RegExp of source "(?:)" with no flags.
    explicit RegExpClass(DispatchTable* classTable);

    // A new RegExp of this class compiled from source with a flags text (null: the letters may
    // follow the source's second unescaped "/").
    [[nodiscard]] RegExpObject* newRegExp(String* source, String* flags);

    // argv[1] the pattern (a RegExp or any value's text; undefined gives ""), argv[2] the flags
    // (undefined: none given). Flags with a RegExp pattern throw TypeError #1100.
    Atom construct(int32_t argc, Atom* argv) override;
    Atom call(int32_t argc, Atom* argv) override;

    // The creation procedure of RegExp and its subclasses: the expression of the empty source.
    static ScriptObject* createRegExpInstance(ClassClosure* classObject);

    // The dispatch index of exec in the instance tables of RegExp and its subclasses, found on first use.
    [[nodiscard]] uint32_t execIndex();

private:
    // A RegExp of a class's instance table and prototype.
    [[nodiscard]] static RegExpObject* newInstance(ClassClosure* classObject, String* source, String* flags);

    // execIndex() once found, else -1.
    int64_t execIndex_ = -1;
};

}  // namespace vexcore
