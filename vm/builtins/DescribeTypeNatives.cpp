/*
 * Each native makes a TypeDescriber on the stack for one call and asks it about the value. For
 * describeTypeJSON the resulting tree goes to a DescriptionBuilder, which walks it depth first and
 * creates the matching script value at each node. The name functions need no builder: they turn an
 * optional string straight into a String or null. Nothing is kept between calls, since the
 * builder's key table goes away with the builder.
 */
#include <array>
#include <optional>
#include <string>

#include "builtin_glue.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/runtime/TypeDescriber.h"
#include "vm/runtime/TypeDescription.h"

// The type-description functions of package vexcore: the describer's plain records made into script
// Objects, Arrays, Strings and Booleans, and the two qualified-name functions.
namespace vexcore {

namespace {

// Turns one description into script values; each key text is interned once per request.
class DescriptionBuilder {
public:
    explicit DescriptionBuilder(Toplevel& toplevel) : toplevel_(toplevel), core_(toplevel.core()) {}

    // Recurses into lists and records. A child is built completely before it is stored, so the
    // parent's property is set once, with the finished value.
    Atom build(const TypeDescription& description) {
        switch (description.kind()) {
            case TypeDescription::Kind::kNull: return kNullObjectAtom;
            case TypeDescription::Kind::kBoolean: return atomFromBool(description.booleanValue());
            case TypeDescription::Kind::kText: return stringAtom(text(description.textValue()));
            case TypeDescription::Kind::kList: {
                ScriptObject* array = toplevel_.newArray(nullptr, 0);
                uint32_t index = 0;
                // The index counts from 0 in the list's order: three items fill 0, 1 and 2, and an
                // empty list leaves the new array as it was made.
                for (const TypeDescription& item : description.items()) array->setUintProperty(index++, build(item));
                return array->toAtom();
            }
            case TypeDescription::Kind::kRecord: {
                // Fields become dynamic properties in the record's order.
                ScriptObject* object = toplevel_.newObject();
                for (const TypeDescription::Field& field : description.fields()) {
                    object->setAtomProperty(stringAtom(key(field.first)), build(field.second));
                }
                return object->toAtom();
            }
        }
        // Each case above returns, so null is the answer here only for a kind that none of them
        // names.
        return kNullObjectAtom;
    }

private:
    String* text(const std::string& utf8) {
        return core_->newStringUTF8(utf8.data(), static_cast<int32_t>(utf8.size()));
    }
    String* key(DescriptionKey which) {
        // The enumerator's value is the index into keys_, so it must stay below
        // kDescriptionKeyCount. A null entry means the key has not been needed yet; the reference
        // lets the next line fill that entry in place.
        String*& cached = keys_[static_cast<std::size_t>(which)];
        if (cached == nullptr) cached = core_->internStringLatin1(descriptionKeyText(which));
        return cached;
    }

    Toplevel& toplevel_;
    VmCore* core_;
    std::array<String*, kDescriptionKeyCount> keys_{};
};

// A name the describer answered, or null.
String* nameOrNull(VmCore* core, const std::optional<std::string>& name) {
    // No name gives null; a name that is present but empty still goes on to become a String.
    if (!name) return nullptr;
    return core->newStringUTF8(name->data(), static_cast<int32_t>(name->size()));
}

}  // namespace

Atom Global_describeTypeJSON(MethodEnv* env, ScriptObject* /*global*/, Atom value, uint32_t flags) {
    Toplevel* toplevel = env->toplevel();
    TypeDescriber describer(env->core(), *toplevel);
    DescriptionBuilder builder(*toplevel);
    return builder.build(describer.describeTypeJSON(value, flags));
}

String* Global_vexcore_getQualifiedClassName(MethodEnv* env, ScriptObject* /*global*/, Atom value) {
    TypeDescriber describer(env->core(), *env->toplevel());
    return nameOrNull(env->core(), describer.getQualifiedClassName(value));
}

String* Global_vexcore_getQualifiedSuperclassName(MethodEnv* env, ScriptObject* /*global*/, Atom value) {
    TypeDescriber describer(env->core(), *env->toplevel());
    return nameOrNull(env->core(), describer.getQualifiedSuperclassName(value));
}

}  // namespace vexcore
