/*
 * Hands the writing of an object's dynamic properties to the writer set on ObjectEncoding, if
 * there is one, and recognises function values for the serialisers.
 */
#include "vm/bytearray/DynamicPropertySink.h"

#include "vm/bytearray/DynamicPropertyOutputObject.h"
#include "vm/bytearray/ObjectEncodingClass.h"
#include "vm/bytearray/ScriptMethodCall.h"
#include "vm/bytearray/SerializerStreamClasses.h"
#include "vm/bytearray/StreamBinding.h"
#include "vm/core/BuiltinType.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

bool writeChosenDynamicProperties(Toplevel& toplevel, ScriptObject* object, DynamicPropertySink& sink) {
    ScriptObject* chooser = ObjectEncodingClass::of(toplevel).dynamicPropertyWriter();
    if (chooser == nullptr) return false;
    auto* output =
        SerializerStreamClasses::newInstance<DynamicPropertyOutputObject>(toplevel, BuiltinClassId::DynamicPropertyOutput);
    // The output is bound to the sink for this scope only, because script may keep the output
    // object after the sink is gone.
    const StreamBinding<DynamicPropertyOutputObject, DynamicPropertySink> binding(output, &sink);
    const Atom args[2] = {object->toAtom(), output->toAtom()};
    (void)callPublicMethod(toplevel, chooser->toAtom(), "writeDynamicProperties", 2, args);
    // True even when the writer chose no properties, so an empty choice is respected.
    return true;
}

bool isFunctionAtom(VmCore& core, Atom value) {
    return core.isBuiltinTypeMask(value, builtinTypeBit(BuiltinType::kFunction) | builtinTypeBit(BuiltinType::kMethodClosure));
}

}  // namespace vexcore
