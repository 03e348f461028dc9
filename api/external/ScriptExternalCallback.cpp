/*
 * Connects host requests to script functions: add wraps a closure in a record and offers it to the
 * player's list, and invoke later carries a request into that closure and its result back as text.
 * The record holds one reference count on the closure from construction to destruction, so the two
 * must stay paired.
 */
#include "api/external/ScriptExternalCallback.h"

#include <memory>
#include <utility>

#include "net/security/SecurityContext.h"
#include "vm/core/Atom.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/xml/XMLObject.h"

namespace lumio {

ScriptExternalCallback::ScriptExternalCallback(pelgc::GC* gc, std::string name, const SecurityContext* owner,
                                               vexcore::ScriptObject* closure, bool nullCallback)
    : Record(gc, std::move(name), owner), closure(closure), nullCallback(nullCallback) {
    if (closure != nullptr) closure->incrementRef();
}

ScriptExternalCallback::~ScriptExternalCallback() {
    if (closure != nullptr) pelgc::RCObject::decrementRef(closure);
}

const SecurityContext* ScriptExternalCallback::add(ExternalCallbacks& list, pelgc::GC* gc, const SecurityContext& caller,
                                                   std::string name, vexcore::ScriptObject* closure,
                                                   bool nullCallback) {
    // The record is built before the list rules on the name, and it stores the address of caller,
    // not a copy.
    return list.add(caller, std::make_unique<ScriptExternalCallback>(gc, std::move(name), &caller, closure, nullCallback),
                    [](const SecurityContext& registering, const SecurityContext* owner) {
                        return SecurityContext::canAccess(registering, owner, true);
                    });
}

std::optional<std::string> ScriptExternalCallback::invoke(const std::string& request) {
    if (closure == nullptr) return std::nullopt;
    vexcore::VmCore* core = closure->core();
    // A request that is not UTF-8 reaches no script.
    vexcore::String* text = core->newStringUTF8(request.data(), static_cast<int32_t>(request.size()), true);
    if (text == nullptr) return std::nullopt;
    vexcore::Atom argv[] = {vexcore::kNullObjectAtom, vexcore::stringAtom(text), vexcore::kNullObjectAtom};
    // The count leaves out the receiver in argv[0]: 2 covers the request text and the null after
    // it.
    const vexcore::Atom result = closure->callTimed(2, argv);
    vexcore::XMLObject* xml = vexcore::XMLObject::fromAtom(result);
    // XML is tested first because ordinary E4X string conversion reduces a simple element to its
    // text, losing the tags.
    vexcore::String* answer = xml != nullptr ? xml->toXMLString() : core->atomToStringOrNull(result);
    if (answer == nullptr) return std::nullopt;
    // The bytes are copied before the temporary buffer dies at the end of the statement.
    return std::string(vexcore::StringUtf8Buffer(answer).c_str());
}

}  // namespace lumio
