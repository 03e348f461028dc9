// The natives of lumio.data::SQLStatement: its prepared statement, its executions as operations of its
// connection, and the statement cancel.
#include <memory>
#include <string>
#include <utility>

#include "api_glue.h"
#include "player/vm/NativeBinding.h"
#include "services/filesystem/FileOperations.h"
#include "api/data/SQLConnectionObject.h"
#include "services/sql/service/SqlExecuteOperation.h"
#include "api/data/SQLStatementObject.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The parameters the script half collected: one [name or index, type, value] entry each, values already
// in the form of their type (a date as its local parts, XML as its text, an object as AMF3 bytes).
std::vector<lumio::SqlParameter> statementParameters(Atom parameters) {
    std::vector<lumio::SqlParameter> list;
    // Null or anything else that is not an array gives an empty list.
    auto* entries = isObjectAtom(parameters) ? dynamic_cast<ArrayObject*>(atomObject(parameters)) : nullptr;
    if (entries == nullptr) return list;
    for (uint32_t i = 0; i < entries->arrayLength(); ++i) {
        auto* entry = isObjectAtom(entries->getUintProperty(i)) ? dynamic_cast<ArrayObject*>(atomObject(entries->getUintProperty(i)))
                                                                : nullptr;
        // An entry that is not an array is dropped, so the list can be shorter than the script's
        // array.
        if (entry == nullptr) continue;
        lumio::SqlParameter parameter;
        const Atom key = entry->getUintProperty(0);
        // A string key fills only the name and any other key only the index: a key of 2 gives
        // index 2 and leaves the name as it was constructed.
        if (isStringAtom(key)) {
            parameter.name = lumio::filePathText(atomString(key));
        } else {
            parameter.index = static_cast<int32_t>(numericAtomValue(key));
        }
        parameter.type = static_cast<int32_t>(numericAtomValue(entry->getUintProperty(1)));
        const Atom value = entry->getUintProperty(2);
        // The form of the value, not its declared type, picks the field that is filled: strings
        // and byte arrays go to bytes, numbers to number.
        if (isStringAtom(value)) {
            parameter.bytes = lumio::filePathText(atomString(value));
        } else if (ByteArrayObject* bytes = ByteArrayObject::fromAtom(value)) {
            const ByteArray& array = bytes->array();
            // An empty byte array leaves bytes empty but keeps its declared type, so it does not
            // turn into a null.
            if (array.length() > 0) parameter.bytes.assign(reinterpret_cast<const char*>(array.data()), array.length());
        } else if (isNumericAtom(value)) {
            parameter.number = numericAtomValue(value);
        } else if (parameter.type != lumio::SqlParameter::kText) {
            // A value of no form handled above, such as null, is bound as null whatever type was
            // declared; only a text parameter keeps its type, with empty bytes.
            parameter.type = lumio::SqlParameter::kNull;
        }
        list.push_back(std::move(parameter));
    }
    return list;
}

// Shared by the first execution and the later fetches. Without a connection nothing is submitted
// and done is not called.
void submitExecution(MethodEnv* env, SQLStatementObject* self, lumio::SqlExecuteRequest request, Atom done) {
    SQLConnectionObject* connection = self->connection();
    if (connection == nullptr) return;
    // Set before the submit, because a synchronous connection runs the operation inside that call;
    // set afterwards, it would mark a statement as executing whose operation had already run.
    self->prepared()->executing = true;
    request.statement = self->prepared();
    // Decided at submission: a listener registered later does not change an execution already
    // queued.
    request.reportUpdates = connection->updateNotifications > 0 && connection->handle() != nullptr;
    connection->submit(env, std::make_unique<lumio::SqlExecuteOperation>(connection->origin(env, done), std::move(request)));
}

}  // namespace

// ---- The native object --------------------------------------------------------------------------------

ScriptObject* SQLStatementObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) SQLStatementObject(instances, classObject->prototypePtr());
}

// A pending execution keeps the script statement alive, so no operation holds the prepared statement.
SQLStatementObject::~SQLStatementObject() {
    // The connection keeps plain pointers to its statements, so this one must be taken off its
    // list before it is gone.
    if (connection_ != nullptr) connection_->forgetStatement(this);
    prepared_->lose();
}

// A prepared statement belongs to the database it was prepared on: another connection prepares anew.
void SQLStatementObject::setConnection(SQLConnectionObject* connection) {
    // Attaching the same connection again keeps the prepared statement.
    if (connection == connection_) return;
    prepared_->lose();
    if (connection_ != nullptr) connection_->forgetStatement(this);
    connection_ = connection;
    // Being on the connection's list is what lets the connection cancel this statement, collect
    // its prepared state and tell it when the connection goes away.
    if (connection_ != nullptr) connection_->attachStatement(this);
}

void SQLStatementObject::cancel() {
    lumio::SqlPreparedState& state = *prepared_;
    const bool synchronous = connection_ == nullptr || connection_->synchronous();
    // A statement without a connection counts as synchronous. One that is executing on a worker
    // keeps its prepared statement here, since the worker may be using it, and is only flagged
    // below.
    if (synchronous || !state.executing) state.lose();
    // Read after the possible loss above, so needsReset is the value that lose left behind.
    if (state.executing || !state.needsReset) state.cancelRequested = true;
}

// ---- The natives --------------------------------------------------------------------------------------

void SQLStatement_checkSandbox(MethodEnv* env, SQLStatementObject* /*self*/) {
    lumio::native::checkApplicationContent(*env->toplevel());
}

void SQLStatement_attachConnection(MethodEnv* /*env*/, SQLStatementObject* self, Atom connection) {
    // Null or any object that is not a connection detaches the statement, which also loses its
    // prepared statement if it had a connection.
    self->setConnection(isObjectAtom(connection) ? dynamic_cast<SQLConnectionObject*>(atomObject(connection)) : nullptr);
}

bool SQLStatement_get_prepared(MethodEnv* /*env*/, SQLStatementObject* self) { return self->prepared()->prepared(); }

// Executing, or a paged result is still open.
bool SQLStatement_isExecuting(MethodEnv* /*env*/, SQLStatementObject* self) {
    return self->prepared()->executing || !self->prepared()->needsReset;
}

bool SQLStatement_isSQLComplete(MethodEnv* /*env*/, SQLStatementObject* /*self*/, String* text) {
    // SQLite only looks at whether the text ends in a finished statement, not whether it is valid:
    // "select 1;" is complete, "select 1" is not. Null text answers false.
    return text != nullptr && sqlite3_complete(lumio::filePathText(text).c_str()) > 0;
}

void SQLStatement_internalExecute(MethodEnv* env, SQLStatementObject* self, String* sql, Atom parameters,
                                  bool textChanged, int32_t prefetch, Atom done) {
    lumio::SqlExecuteRequest request;
    // Set even when sql is null, so that case goes out as an execution with empty text.
    request.hasText = true;
    if (sql != nullptr) {
        request.text.reserve(static_cast<std::size_t>(sql->length()));
        // Copied unit by unit into the request, which then owns its text: on an asynchronous
        // connection the operation may run after this native has returned.
        for (int32_t i = 0; i < sql->length(); ++i) request.text.push_back(sql->codeUnitAt(i));
    }
    request.parameters = statementParameters(parameters);
    request.textChanged = textChanged;
    request.prefetch = prefetch;
    submitExecution(env, self, std::move(request), done);
}

// Carries on with the statement's existing prepared state: the request brings no text and no
// parameters, only the new prefetch.
void SQLStatement_internalNext(MethodEnv* env, SQLStatementObject* self, int32_t prefetch, Atom done) {
    lumio::SqlExecuteRequest request;
    request.prefetch = prefetch;
    submitExecution(env, self, std::move(request), done);
}

void SQLStatement_internalCancel(MethodEnv* /*env*/, SQLStatementObject* self) { self->cancel(); }

}  // namespace vexcore
