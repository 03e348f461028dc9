#include "vm/aot/AotVectorCreation.h"

#include "vm/aot/AotFrames.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/VmCore.h"

namespace vexcore::aot::typed {

void noteVectorClass(MethodState& st, uint32_t vectorName, uint32_t vectorOffset, uint32_t elementName,
                     uint32_t elementOffset, uint32_t note) {
    MethodEnv* env = st.env;
    const uint64_t generation = *st.core->definitionGeneration();
    PoolObject* pool = env->method()->pool();
    const ScriptObject* vectorDefinition = aotCachedDefinition(env->blockEnv(), pool, vectorName);
    const ScriptObject* elementDefinition = aotCachedDefinition(env->blockEnv(), pool, elementName);
    if (vectorDefinition == nullptr || elementDefinition == nullptr) return;
    auto* vectors = static_cast<VectorClass*>(classInSlot(vectorDefinition, vectorOffset));
    auto* element = static_cast<ClassClosure*>(classInSlot(elementDefinition, elementOffset));
    if (vectors == nullptr || element == nullptr) return;
    // The site made its vector of this class just now: the specialisation answered last, unless the
    // element class has a builtin one (int, uint, Number), which is not noted.
    ObjectVectorClass* specialisation = vectors->lastObjectSpecialisation(element);
    if (specialisation == nullptr || !mayNote(env, note, generation)) return;
    env->noteDefinition(note, elementName | kVectorNoteName, generation, specialisation);
}

}  // namespace vexcore::aot::typed
