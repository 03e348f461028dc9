#pragma once

#include <string>
#include <vector>

#include "services/sql/service/SqlOperation.h"

namespace lumio {

// Reads the tables, indices, triggers and views of one database of a connection from its master
// table, with the columns of each table and view when asked; the script half makes the schema objects.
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

    const std::string type_;
    const std::string name_;
    const std::string database_;
    const bool includeColumns_;
    std::vector<SchemaObject> objects_;
};

}  // namespace lumio
