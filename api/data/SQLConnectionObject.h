#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "api/events/EventDispatcherObject.h"
#include "services/sql/service/SqlDatabase.h"

namespace lumio {
class CorePlayer;
class SqlOperation;
struct SqlOperationOrigin;
}  // namespace lumio

namespace vexcore {

class SQLStatementObject;

// The native half of lumio.data::SQLConnection: the engine's database of the connection (shared with
// its operations), whether it works at once or on a worker of its own, and the statements attached to
// it. The script half checks the connection's state and reports every outcome.
class SQLConnectionObject final : public EventDispatcherObject {
public:
    SQLConnectionObject(DispatchTable* vtable, ScriptObject* delegate)
        : EventDispatcherObject(vtable, delegate), state_(std::make_shared<lumio::SqlConnectionState>()) {}
    ~SQLConnectionObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);

    [[nodiscard]] const std::shared_ptr<lumio::SqlConnectionState>& state() const { return state_; }
    [[nodiscard]] bool synchronous() const { return synchronous_; }
    void setSynchronous(bool synchronous) { synchronous_ = synchronous; }
    // The engine handle of the present database; null while none is open.
    [[nodiscard]] sqlite3* handle() const;
    [[nodiscard]] bool connected() const;

    [[nodiscard]] lumio::SqlOperationOrigin origin(MethodEnv* env, Atom done) const;
    // Runs operation at once or queues it on the connection's worker.
    void submit(MethodEnv* env, std::unique_ptr<lumio::SqlOperation> operation);

    void attachStatement(SQLStatementObject* statement);
    void forgetStatement(SQLStatementObject* statement);
    [[nodiscard]] const std::vector<SQLStatementObject*>& statements() const { return statements_; }
    // The prepared states of the attached statements, for operations that reset them all.
    [[nodiscard]] std::vector<std::shared_ptr<lumio::SqlPreparedState>> preparedStates() const;

    int32_t updateNotifications = 0;

private:
    std::shared_ptr<lumio::SqlConnectionState> state_;
    bool synchronous_ = true;
    // The worker's lane of the player's operation queue; 0 until the first queued operation.
    uint64_t lane_ = 0;
    lumio::CorePlayer* lanePlayer_ = nullptr;
    std::vector<SQLStatementObject*> statements_;
};

}  // namespace vexcore
