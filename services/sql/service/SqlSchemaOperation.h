#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "services/sql/service/SqlOperation.h"

namespace lumio {

inline constexpr std::size_t kSqlSchemaBatchBytes = 5200;

// Reads the tables, indices, triggers and views of one database of a connection from its master
// table, with the columns of each table and view when asked; the script half makes the schema objects.
// An asynchronous load gathers everything on the worker and hands the objects over in batches of about
// kSqlSchemaBatchBytes of row text while it steps, the rest with the completion.
class SqlSchemaOperation final : public SqlOperation {
public:
    // type and name may be empty (any); database "temp" reads the temporary master table.
    SqlSchemaOperation(const SqlOperationOrigin& origin, std::string type, std::string name, std::string database,
                       bool includeColumns);

private:
    struct ColumnSchema {
        std::string name;
        bool hasDataType = false;
        std::string dataType;
        std::string collation;
        bool primaryKey = false;
        bool allowNull = true;
        bool autoIncrement = false;
    };
    struct SchemaObject {
        std::string type, name, sql, table;
        bool hasColumns = false;
        std::vector<ColumnSchema> columns;
    };

    void execute() override;
    [[nodiscard]] bool succeeded() const override;
    [[nodiscard]] vexcore::Atom outcome(vexcore::Toplevel& toplevel) override;
    void loadColumns(sqlite3* handle, SchemaObject& object) const;
    // Steps the master table's rows into objects, their columns loaded on the way; step is the last result.
    void stepObjects(sqlite3* handle, sqlite3_stmt* statement, int& step);
    // [type, name, sql, table, columns (null when not loaded)] for each object, as the script half reads them.
    [[nodiscard]] static vexcore::Atom objectsOutcome(vexcore::Toplevel& toplevel, const std::vector<SchemaObject>& objects);
    // Hands the objects gathered so far to the player's thread ahead of the completion.
    void postObjectBatch();

    const std::string type_;
    const std::string name_;
    const std::string database_;
    const bool includeColumns_;
    // The objects not yet handed over.
    std::vector<SchemaObject> objects_;
    bool found_ = false;
};

}  // namespace lumio
