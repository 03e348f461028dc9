/*
 * Reads XML text token by token and stores a plain script object for each token in an array the
 * caller supplies. The native drives the loop: the tokenizer fills one reused token, nodeRecord
 * copies its fields into a new object, and that object goes into the next element. The loop has no
 * other exit than a status that is not kNoError, and that status becomes the result.
 */
#include "player/legacy/natives/LegacyXmlNodeList.h"

#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/legacy/xml/LegacyXmlReferences.h"
#include "player/legacy/xml/LegacyXmlTokenizer.h"

namespace lumio {

namespace {

// The arguments the reader takes, no more and no fewer.
constexpr int32_t kNodeListArguments = 3;

// Makes the string by the rules of the running content's version, the same version the tokenizer
// is started with.
ScriptAtom nodeStringValue(LegacyRuntime& runtime, const char* text) {
    ScriptAtom value;
    value.makeString(runtime, text, runtime.contentVersion());
    return value;
}

// One token as a plain object; null when the object cannot be made.
ScriptObject* nodeRecord(LegacyRuntime& runtime, const LegacyXmlToken& token) {
    ScriptObject* node = runtime.newPlainObject();
    ScriptObject* attributes = runtime.newPlainObject();
    // Both objects are tested before the first property is set, so a half-filled record is never
    // returned.
    if (node == nullptr || attributes == nullptr) return nullptr;
    (void)node->setNumberVariable("type", static_cast<double>(token.type()));
    (void)node->setAtomVariable("value", nodeStringValue(runtime, token.text()), 0);
    (void)node->setBooleanVariable("empty", token.empty());
    // The attributes form a linked list owned by the token, which the next call of the tokenizer
    // fills again, so they are copied out here.
    for (const LegacyXmlAttribute* attribute = token.attributes(); attribute != nullptr;
         attribute = attribute->next.get()) {
        (void)attributes->setAtomVariable(attribute->name.get(), nodeStringValue(runtime, attribute->value.get()), 0);
    }
    (void)node->setAtomVariable("attrs", objectAtom(attributes), 0);
    return node;
}

}  // namespace

void legacyXmlNodeListNative(NativeCallRecord* record) {
    NativeCallRecord& call = *record;
    if (call.argc != kNodeListArguments) return;
    LegacyRuntime& runtime = *call.runtime;
    char* text = atomToString(runtime, call.args[0]);
    ScriptObject* nodes = NativeCallRecord::objectOfValue(call.args[1]);
    // The text has already been converted at this point, so this early return has to free it too.
    if (nodes == nullptr) {
        pelgc::systemFree(text);
        return;
    }
    ScriptObject* self = call.thisObject();
    // Records are created and stored inside the context of this; a call whose this is no object
    // stays in the current context.
    const SecurityContextScope scope(runtime, self != nullptr ? self->getSecurityContext()
                                                              : runtime.currentSecurityContext());
    LegacyXmlTokenizer tokenizer;
    tokenizer.init(text, runtime.contentVersion(), runtime.player().useCodePage, false,
                   call.args[2].toBoolean(runtime));
    LegacyXmlToken token;
    LegacyXmlStatus status = LegacyXmlStatus::kNoError;
    for (int32_t index = 0;; ++index) {
        status = tokenizer.next(token, kLegacyXmlEntities);
        if (status != LegacyXmlStatus::kNoError) break;
        ScriptObject* node = nodeRecord(runtime, token);
        if (node == nullptr) {
            // Records stored before the failure stay in the array, and the status tells the script
            // that the list is incomplete.
            status = LegacyXmlStatus::kOutOfMemory;
            break;
        }
        // Only elements from 0 up are written and the array is not emptied first: after three
        // tokens, elements 0 to 2 are new and an older element 3 remains.
        nodes->setElement(index, objectAtom(node));
    }
    // The text is kept until the tokenizer has made its last step, and both ways out of the loop
    // arrive here.
    pelgc::systemFree(text);
    // Reaching the end is a status of its own in the tokenizer, so it is turned into 0 here.
    call.result.makeInt(status == LegacyXmlStatus::kEndOfDocument ? 0 : static_cast<int32_t>(status), runtime);
}

}  // namespace lumio
