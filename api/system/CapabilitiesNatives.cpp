// The native half of lumio.system::Capabilities: the readers of the calling player's capability table.
#include "api_glue.h"
#include "player/core/CapabilityTable.h"
#include "api/system/CallingPlayer.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The table of the calling player; null in a core without one.
const lumio::CapabilityTable* capabilityTable(MethodEnv* env) {
    lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    // The pointer refers to the player's own table, so callers read it and never free it.
    return player != nullptr ? &player->capabilities() : nullptr;
}

// The byte length is passed explicitly, so it comes from the string and not from a search for its
// terminator.
String* capabilityText(MethodEnv* env, const std::string& text) {
    return env->core()->internStringUTF8(text.c_str(), static_cast<int32_t>(text.size()));
}

}  // namespace

bool Capabilities_static_booleanValue(MethodEnv* env, ClassClosure* /*cls*/, String* key) {
    const lumio::CapabilityTable* table = capabilityTable(env);
    // The temporary buffer lives until the end of the full expression, so the pointer from c_str
    // stays valid through the lookup. Without a table the answer is false.
    return table != nullptr && table->boolean(StringUtf8Buffer(key).c_str());
}

String* Capabilities_static_textValue(MethodEnv* env, ClassClosure* /*cls*/, String* key) {
    const lumio::CapabilityTable* table = capabilityTable(env);
    const std::string* text = table != nullptr ? table->text(StringUtf8Buffer(key).c_str()) : nullptr;
    // Null means that no text was found; an empty text still comes back as a string.
    return text != nullptr ? capabilityText(env, *text) : nullptr;
}

double Capabilities_static_numberValue(MethodEnv* env, ClassClosure* /*cls*/, String* key) {
    const lumio::CapabilityTable* table = capabilityTable(env);
    // A missing table also reads as 0, so script cannot tell it from a stored 0.
    return table != nullptr ? table->number(StringUtf8Buffer(key).c_str()) : 0;
}

Atom Capabilities_static_textListValue(MethodEnv* env, ClassClosure* /*cls*/, String* key) {
    const lumio::CapabilityTable* table = capabilityTable(env);
    const std::vector<std::string>* list = table != nullptr ? table->textList(StringUtf8Buffer(key).c_str()) : nullptr;
    // A missing list gives null, while a list that exists but is empty gives an empty array.
    if (list == nullptr) return kNullObjectAtom;
    ScriptObject* array = env->toplevel()->newArray(nullptr, 0);
    for (uint32_t index = 0; index < list->size(); ++index) {
        // Entries keep the table's order: a list of two texts fills indexes 0 and 1.
        array->setUintProperty(index, stringAtom(capabilityText(env, (*list)[index])));
    }
    return array->toAtom();
}

int32_t Capabilities_static_get_touchscreenKind(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    return player != nullptr ? player->touchscreenKind() : 0;
}

}  // namespace vexcore
