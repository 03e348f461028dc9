/*
 * Reduces a class's traits to the record that a serialiser writes from. The strings go into the
 * caller's names list, and the record finds its sealed names there by start index and count, so
 * the list has to outlive the record.
 */
#include "vm/bytearray/SerializedClass.h"

#include <algorithm>
#include <string>
#include <vector>

#include "vm/bytearray/ObjectEncodingClass.h"
#include "vm/core/AtomValueList.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/runtime/TypeDescriber.h"

namespace vexcore {

SerializedClass SerializedClass::describe(Toplevel& toplevel, Traits* traits, AtomValueList& names) {
    VmCore& core = *toplevel.core();
    SerializedClass info;
    String* alias = ObjectEncodingClass::of(toplevel).aliases().aliasOf(traits);
    info.alias = alias != nullptr ? alias : core.constant(CoreString::kEmpty);
    // The list keeps the alias alive, so it is added before the describer and the interning below
    // allocate. A call that throws for a missing alias therefore leaves the empty string behind in
    // names.
    names.add(stringAtom(info.alias));
    info.dynamic = traits->isDynamic();
    Traits* externalizable = toplevel.builtinClass(BuiltinClassId::IExternalizable)->instanceTraits();
    info.externalizable = traits->isSubtypeOf(externalizable);
    // Taken after the alias went in: in a list that was empty the alias is entry 0 and this is 1,
    // so two sealed names take entries 1 and 2.
    info.firstSealedName = names.length();
    if (info.externalizable) {
        // Without an alias it could not be read back.
        if (alias == nullptr) toplevel.throwArgumentError(ErrorId::InvalidParameter);
        return info;
    }
    using Key = DescriptionKey;
    TypeDescriber describer(&core, toplevel);
    const TypeDescription description =
        describer.describeTraits(traits, TypeDescriber::kIncludeTraits | TypeDescriber::kIncludeVariables |
                                             TypeDescriber::kIncludeAccessors | TypeDescriber::kIncludeMetadata);
    const TypeDescription& members = description[Key::kTraits];
    auto isTransient = [](const TypeDescription& member) {
        for (const TypeDescription& tag : member[Key::kMetadata].items()) {
            if (tag[Key::kName].textValue() == "Transient") return true;
        }
        return false;
    };
    // The description's own order follows its hash table: each group is sorted by name.
    for (const Key list : {Key::kVariables, Key::kAccessors}) {
        // A new list for each group keeps variables first: variables d, b and accessors c, a come
        // out as b, d, a, c.
        std::vector<std::string> sealed;
        for (const TypeDescription& member : members[list].items()) {
            // Requiring read-write access drops constants and accessors that lack a getter or a
            // setter.
            if (member[Key::kAccess].textValue() != descriptionKeyText(Key::kReadwrite) || isTransient(member)) continue;
            // Only the bare name is recorded, so members that carry a namespace URI are left out.
            if (member[Key::kUri].isNull()) sealed.push_back(member[Key::kName].textValue());
        }
        // The order is by bytes, not by language rules: B sorts before a.
        std::sort(sealed.begin(), sealed.end());
        for (const std::string& name : sealed) {
            names.add(stringAtom(core.internStringUTF8(name.data(), static_cast<int32_t>(name.size()))));
            ++info.sealedCount;
        }
    }
    return info;
}

}  // namespace vexcore
