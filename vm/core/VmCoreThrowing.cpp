/*
 * Joins the core to the helpers that raise errors, search exception handlers, test and escape XML
 * text, and check the stack and interrupts. Most methods add core state, such as the locale, the
 * debugger or the method frames, and pass the call on. Errors and exceptions go out through
 * thrower_, including an exception for which the handler search finds nothing. Compatibility
 * records come from a constant table, so the pointers handed out need no owner.
 */
#include <algorithm>
#include <array>

#include "vm/core/ErrorMessages.h"
#include "vm/core/ErrorTable.h"
#include "vm/core/ExceptionHandlerSearch.h"
#include "vm/core/MethodFrameInfo.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/StackCheck.h"
#include "vm/core/VmCore.h"
#include "vm/core/XmlNames.h"

namespace vexcore {

namespace {

// The core's compatibility records; every level from 12 up has the same one.
constexpr int32_t kHighestDistinctLevel = 12;
// Built at compile time, one record for each level from 0 to 12, with the level as its index.
constexpr auto kLevelRecords = [] {
    std::array<CompatibilityFlags, kHighestDistinctLevel + 1> records{};
    for (int32_t level = 0; level <= kHighestDistinctLevel; ++level) records[level] = CompatibilityFlags::forLevel(level);
    return records;
}();

}  // namespace

// ---- Hooks ----------------------------------------------------------------------------------------

String* VmCore::getErrorMessage(int32_t id) {
    return ErrorMessages::lookup(this, ErrorTable::core(), id, throwHooks_.debugger() != nullptr, localeIndex());
}

const CompatibilityFlags* VmCore::createCompatibilityFlags(int32_t level) {
    // Levels outside the table use its nearest end: -3 gets record 0 and 20 gets record 12.
    return &kLevelRecords[std::clamp(level, 0, kHighestDistinctLevel)];
}

void VmCore::initDefaultCompatibilityFlags() {
    callStack_.setDefaultCompatibilityFlags(createCompatibilityFlags(CompatibilityFlags::kDefaultLevel));
}

// ---- Errors and exceptions ------------------------------------------------------------------------

void VmCore::throwErrorV(ErrorClass& errorClass, ErrorId id, const String* a1, const String* a2, const String* a3) {
    thrower_.throwError(errorClass, id, a1, a2, a3);
}

String* VmCore::formatErrorMessage(int32_t id, const String* a1, const String* a2, const String* a3) {
    return thrower_.formatErrorMessage(id, a1, a2, a3);
}

void VmCore::throwAtom(Atom value) { thrower_.throwAtom(value); }

void VmCore::throwException(ScriptException* exception) { thrower_.throwException(exception); }

// Sets index to the handler's position in the method's table, or to -1 together with a null result
// when the method has no table or no handler fits.
const ExceptionHandlerTable::Handler* VmCore::findExceptionHandler(const MethodInfo* method, int32_t pc,
                                                                   const ScriptException& exception, int32_t& index) {
    const auto* table = static_cast<const ExceptionHandlerTable*>(method->exceptionTable());
    index = -1;
    if (table == nullptr) return nullptr;
    // A handler without an exception type accepts any value; otherwise the thrown value must be of
    // that type.
    const auto accepts = [this](const ExceptionHandlerTable::Handler& handler, Atom value) {
        return handler.exceptionType == nullptr || istype(value, handler.exceptionType);
    };
    index = findExceptionHandlerIndex(table->handlers(), pc, exception, accepts);
    return index < 0 ? nullptr : &table->handler(static_cast<uint32_t>(index));
}

const ExceptionHandlerTable::Handler* VmCore::findHandlerOrRethrow(const MethodInfo* method, int32_t pc,
                                                                   ScriptException* exception) {
    int32_t index = -1;
    const ExceptionHandlerTable::Handler* handler = findExceptionHandler(method, pc, *exception, index);
    // The same exception object is thrown on, not a new one made from its value.
    if (handler == nullptr) throwException(exception);
    return handler;
}

// ---- XML names and escaping -----------------------------------------------------------------------

bool VmCore::isXMLName(Atom value) {
    // Turned away before the conversion, because their texts, null and undefined, would pass as
    // names.
    if (isNullOrUndefinedAtom(value)) return false;
    return XmlNames::isName(atomToString(value));
}

String* VmCore::escapeAttributeValue(Atom value) { return XmlNames::escapeAttributeValue(this, atomToString(value)); }

String* VmCore::escapeElement(Atom value) {
    // The texts of these values hold no markup characters, so they need no escaping.
    if (isNullOrUndefinedAtom(value) || isNumericAtom(value) || isBooleanAtom(value)) {
        return atomToString(value);
    }
    // XML objects give their own markup. This test must come before the escaping below, which
    // would turn their tags into plain text.
    if (isBuiltinTypeMask(value, builtinTypeBit(BuiltinType::kXML) | builtinTypeBit(BuiltinType::kXMLList))) {
        return requireObjectModel().xmlMarkup(atomObject(value));
    }
    return XmlNames::escapeElementValue(this, atomToString(value), true);
}

// ---- Stack checks and interrupts ------------------------------------------------------------------

void VmCore::handleStackOverflowOrInterrupt(InterpreterToplevel* toplevel) {
    StackCheck::handleStackOverflowOrInterrupt(*this, toplevel);
}

void VmCore::handleInterrupt(InterpreterToplevel* toplevel, bool now) { StackCheck::handleInterrupt(*this, toplevel, now); }

// The frames are read from the call stack at the time of the call, so the check sees the stack as
// it then stands.
void VmCore::checkInterruptForMethod(const MethodEnv* env) {
    StackCheck::checkInterruptForMethod(*this, callStack_.methodFrames(), env);
}

}  // namespace vexcore
