// The natives of lumio.data::SQLConnection: each command becomes an operation that runs at once or on
// the connection's worker and reports to the script function it was given.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "api_glue.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "services/filesystem/FileOperations.h"
#include "api/data/SQLConnectionObject.h"
#include "services/sql/service/SqlOperation.h"
#include "services/sql/service/SqlSchemaOperation.h"
#include "api/data/SQLStatementObject.h"
#include "services/sql/engine/SqlEngine.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

std::string sqlConnectionText(const String* text) { return lumio::filePathText(text); }

lumio::CorePlayer& sqlPlayer(MethodEnv* env) {
    lumio::CorePlayer* player = lumio::filePlayer(*env->toplevel());
    // Without a player nothing could complete an operation.
    if (player == nullptr) {
        env->toplevel()->throwIllegalOperationError(
            lumio::playerError(lumio::PlayerError::FunctionsCalledIncorrectSequence));
    }
    return *player;
}

// The bytes of an encryption key; none for null.
std::optional<std::vector<uint8_t>> sqlKeyBytes(Atom key) {
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(key);
    if (bytes == nullptr) return std::nullopt;
    const ByteArray& array = bytes->array();
    return std::vector<uint8_t>(array.data(), array.data() + array.length());
}

template <typename Operation, typename... Args>
void submitSqlOperation(MethodEnv* env, SQLConnectionObject* self, Atom done, Args&&... args) {
    self->submit(env, std::make_unique<Operation>(self->origin(env, done), std::forward<Args>(args)...));
}

}  // namespace

// ---- The native object --------------------------------------------------------------------------------

ScriptObject* SQLConnectionObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) SQLConnectionObject(instances, classObject->prototypePtr());
}

SQLConnectionObject::~SQLConnectionObject() {
    for (SQLStatementObject* statement : statements_) statement->connectionGone();
    // Pending operations keep the script connection alive, so nothing waits on its worker any more;
    // the database closes with the last operation that holds it.
    if (lane_ != 0) lumio::AsyncOperationQueue::retire(*lanePlayer_, lane_);
    if (!synchronous_) return;
    lumio::endOpenTransaction(preparedStates(), state_->present().get(), "commit;");
    state_->setPresent(nullptr);
}

sqlite3* SQLConnectionObject::handle() const {
    const std::shared_ptr<lumio::SqlDatabase> database = state_->present();
    return database != nullptr ? database->handle() : nullptr;
}

bool SQLConnectionObject::connected() const { return handle() != nullptr || state_->closing; }

lumio::SqlOperationOrigin SQLConnectionObject::origin(MethodEnv* env, Atom done) const {
    if (!isObjectAtom(done)) env->toplevel()->throwArgumentError(ErrorId::InvalidParameter);
    lumio::SqlOperationOrigin origin;
    origin.core = &static_cast<lumio::PlayerVmCore&>(*env->toplevel()->core());
    origin.toplevel = env->toplevel();
    origin.done = atomObject(done);
    origin.synchronous = synchronous_;
    origin.connection = state_;
    return origin;
}

void SQLConnectionObject::submit(MethodEnv* env, std::unique_ptr<lumio::SqlOperation> operation) {
    lumio::CorePlayer& player = sqlPlayer(env);
    if (!synchronous_ && lane_ == 0) {
        lane_ = lumio::AsyncOperationQueue::newLane();
        lanePlayer_ = &player;
    }
    lumio::SqlOperation::submit(std::move(operation), player, lane_);
}

void SQLConnectionObject::attachStatement(SQLStatementObject* statement) {
    if (std::find(statements_.begin(), statements_.end(), statement) == statements_.end()) statements_.push_back(statement);
}

void SQLConnectionObject::forgetStatement(SQLStatementObject* statement) {
    statements_.erase(std::remove(statements_.begin(), statements_.end(), statement), statements_.end());
}

std::vector<std::shared_ptr<lumio::SqlPreparedState>> SQLConnectionObject::preparedStates() const {
    std::vector<std::shared_ptr<lumio::SqlPreparedState>> states;
    states.reserve(statements_.size());
    for (const SQLStatementObject* statement : statements_) states.push_back(statement->prepared());
    return states;
}

// ---- The natives --------------------------------------------------------------------------------------

// Application content only.
void SQLConnection_checkSandbox(MethodEnv* env, SQLConnectionObject* /*self*/) {
    lumio::native::checkApplicationContent(*env->toplevel());
}

bool SQLConnection_keyStorageShared(MethodEnv* /*env*/, SQLConnectionObject* /*self*/, Atom key) {
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(key);
    return bytes != nullptr && bytes->array().isStorageShared();
}

void SQLConnection_internalOpen(MethodEnv* env, SQLConnectionObject* self, String* path, bool existed, int32_t flags,
                                bool autoCompact, int32_t pageSize, Atom key, bool synchronous, Atom done) {
    self->setSynchronous(synchronous);
    lumio::SqlOpenRequest request;
    request.path = path != nullptr ? sqlConnectionText(path) : std::string(":memory:");
    request.existed = existed;
    request.openFlags = flags;
    request.autoCompact = autoCompact;
    request.pageSize = pageSize;
    request.key = sqlKeyBytes(key);
    submitSqlOperation<lumio::SqlOpenOperation>(env, self, done, std::move(request));
}

// An SQL text of the service's own, with the script's values bound to ?1, ?2...
void SQLConnection_internalExec(MethodEnv* env, SQLConnectionObject* self, String* sql, Atom values,
                                bool collectDetails, Atom done) {
    std::vector<std::string> bound;
    if (auto* list = isObjectAtom(values) ? dynamic_cast<ArrayObject*>(atomObject(values)) : nullptr) {
        for (uint32_t i = 0; i < list->arrayLength(); ++i) {
            const Atom value = list->getUintProperty(i);
            bound.push_back(isStringAtom(value) ? sqlConnectionText(atomString(value)) : std::string());
        }
    }
    submitSqlOperation<lumio::SqlTextOperation>(env, self, done, sqlConnectionText(sql), std::move(bound), collectDetails);
}

// A begin: on a worker the engine's state read at the call belongs to whatever the worker runs then,
// so whether a transaction is already open is decided where the begin runs.
void SQLConnection_internalBegin(MethodEnv* env, SQLConnectionObject* self, String* sql, Atom done) {
    submitSqlOperation<lumio::SqlTextOperation>(env, self, done, sqlConnectionText(sql), std::vector<std::string>(), true,
                                                lumio::SqlTextOperation::When::kOutsideTransaction);
}

void SQLConnection_internalAttach(MethodEnv* env, SQLConnectionObject* self, String* name, String* path, bool existed,
                                  Atom key, Atom done) {
    submitSqlOperation<lumio::SqlAttachOperation>(env, self, done,
                                                  path != nullptr ? sqlConnectionText(path) : std::string(":memory:"),
                                                  sqlConnectionText(name), existed, sqlKeyBytes(key));
}

void SQLConnection_internalClose(MethodEnv* env, SQLConnectionObject* self, Atom done) {
    // Operations queued after the close find no database.
    std::shared_ptr<lumio::SqlDatabase> database = self->state()->present();
    self->state()->setPresent(nullptr);
    self->state()->closing = true;
    const bool rollback = lumio::native::callerContentVersion(*env->toplevel()) > 9;
    submitSqlOperation<lumio::SqlCloseOperation>(env, self, done, std::move(database), self->preparedStates(), rollback);
}

void SQLConnection_internalRekey(MethodEnv* env, SQLConnectionObject* self, Atom key, Atom done) {
    submitSqlOperation<lumio::SqlRekeyOperation>(env, self, done, sqlKeyBytes(key).value_or(std::vector<uint8_t>()));
}

// Stops a statement running on the worker. A synchronous connection's statements lose their prepared
// statements at once, and the answer tells whether a transaction is open (the script rolls it back);
// an asynchronous connection queues the cancel unless one is already on its way.
bool SQLConnection_internalCancel(MethodEnv* env, SQLConnectionObject* self, Atom done) {
    if (sqlite3* handle = self->handle()) sqlite3_interrupt(handle);
    if (self->synchronous()) {
        for (const std::shared_ptr<lumio::SqlPreparedState>& prepared : self->preparedStates()) prepared->lose();
        sqlite3* handle = self->handle();
        return lumio::sqlTransactionOpen(handle);
    }
    // The flag goes up before the statements are cancelled: a statement that is not running finalizes
    // here, which waits for the engine while the worker steps, and the flag is what stops that step.
    const bool first = !self->state()->cancelFlag.exchange(true);
    for (SQLStatementObject* statement : self->statements()) statement->cancel();
    if (first) submitSqlOperation<lumio::SqlCancelOperation>(env, self, done, self->preparedStates());
    return false;
}

void SQLConnection_internalLoadSchema(MethodEnv* env, SQLConnectionObject* self, String* type, String* name,
                                      String* database, bool includeColumns, Atom done) {
    submitSqlOperation<lumio::SqlSchemaOperation>(env, self, done, type != nullptr ? sqlConnectionText(type) : "",
                                                  name != nullptr ? sqlConnectionText(name) : "",
                                                  database != nullptr ? sqlConnectionText(database) : "main",
                                                  includeColumns);
}

// A pragma of the connection's own as an integer; 0 without a database. The worker may be preparing
// script text meanwhile: the layer's lock keeps the pragma out of that statement's restrictions.
double SQLConnection_internalPragma(MethodEnv* /*env*/, SQLConnectionObject* self, String* name) {
    const std::shared_ptr<lumio::SqlDatabase> database = self->state()->present();
    if (database == nullptr) return 0;
    const std::lock_guard<std::mutex> guard(database->layerLock);
    return static_cast<double>(lumio::readSqlPragma(database->handle(), sqlConnectionText(name).c_str()));
}

bool SQLConnection_internalSetPragma(MethodEnv* /*env*/, SQLConnectionObject* self, String* name, int32_t value) {
    const std::shared_ptr<lumio::SqlDatabase> database = self->state()->present();
    if (database == nullptr || database->handle() == nullptr) return false;
    const std::lock_guard<std::mutex> guard(database->layerLock);
    return lumio::setSqlPragma(database->handle(), sqlConnectionText(name).c_str(), value) == SQLITE_OK;
}

double SQLConnection_internalGetLastInsertRowID(MethodEnv* /*env*/, SQLConnectionObject* self) {
    sqlite3* handle = self->handle();
    return handle != nullptr ? static_cast<double>(sqlite3_last_insert_rowid(handle)) : 0;
}

double SQLConnection_get_totalChanges(MethodEnv* /*env*/, SQLConnectionObject* self) {
    sqlite3* handle = self->handle();
    return handle != nullptr ? static_cast<double>(sqlite3_total_changes(handle)) : 0;
}

bool SQLConnection_get_inTransaction(MethodEnv* /*env*/, SQLConnectionObject* self) {
    sqlite3* handle = self->handle();
    return handle != nullptr && lumio::sqlite3_in_transaction(handle);
}

bool SQLConnection_get_connected(MethodEnv* /*env*/, SQLConnectionObject* self) { return self->connected(); }

void SQLConnection_registerUpdateNotification(MethodEnv* /*env*/, SQLConnectionObject* self) {
    ++self->updateNotifications;
}

void SQLConnection_unregisterUpdateNotification(MethodEnv* /*env*/, SQLConnectionObject* self) {
    if (self->updateNotifications > 0) --self->updateNotifications;
}

}  // namespace vexcore
