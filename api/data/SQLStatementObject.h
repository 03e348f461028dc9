#pragma once

#include <memory>

#include "api/events/EventDispatcherObject.h"
#include "services/sql/service/SqlDatabase.h"

namespace vexcore {

class SQLConnectionObject;

// The native half of lumio.data::SQLStatement: the prepared statement and the state of its executions
// (shared with the operation that runs it) and the connection it is attached to. The script half keeps
// the connection, the item class and the results.
class SQLStatementObject final : public EventDispatcherObject {
public:
    SQLStatementObject(DispatchTable* vtable, ScriptObject* delegate)
        : EventDispatcherObject(vtable, delegate), prepared_(std::make_shared<lumio::SqlPreparedState>()) {}
    // Leaves the connection and finalizes the prepared statement.
    ~SQLStatementObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);

    [[nodiscard]] const std::shared_ptr<lumio::SqlPreparedState>& prepared() const { return prepared_; }
    [[nodiscard]] SQLConnectionObject* connection() const { return connection_; }
    void setConnection(SQLConnectionObject* connection);
    // The connection went away first.
    void connectionGone() { connection_ = nullptr; }

    // The cancel of a statement: a statement that is not running loses its prepared statement at once;
    // a running or paged one is told to stop at its next row.
    void cancel();

private:
    SQLConnectionObject* connection_ = nullptr;
    std::shared_ptr<lumio::SqlPreparedState> prepared_;
};

}  // namespace vexcore
