/*
 * Looks up tables, views, indexes and triggers in a database's master table and hands them to the
 * script as nested arrays. The constructor prepares the "not found" failure, and execute() either
 * lets it stand or withdraws its text once a row has turned up. Rows are copied into plain
 * structures while stepping, so that script values are made only on the player's thread. An
 * asynchronous search sends full batches ahead, and the completion carries the rest.
 */
#include "services/sql/service/SqlSchemaOperation.h"

#include <cstring>

#include "services/sql/service/SqlValues.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

// Applied to both names because an internal index can belong to an ordinary table:
// sqlite_autoindex_t_1 has the table name t and is left out only by its own name.
constexpr const char* kSqlSchemaNotInternal = "tbl_name NOT LIKE '%sqlite_%' AND name NOT LIKE '%sqlite_%'";

std::string schemaColumnText(sqlite3_stmt* statement, int column) {
    // A NULL column gives a null pointer, as the sql column does for automatic indexes; it becomes
    // an empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? text : "";
}

// Runs one of the connection's own pragma texts; the result is not needed.
void runSchemaPragma(sqlite3* handle, const char* text) { (void)sqlite3_exec(handle, text, nullptr, nullptr, nullptr); }

}  // namespace

SqlSchemaOperation::SqlSchemaOperation(const SqlOperationOrigin& origin, std::string type, std::string name,
                                       std::string database, bool includeColumns)
    : SqlOperation(origin), type_(std::move(type)), name_(std::move(name)), database_(std::move(database)),
      includeColumns_(includeColumns) {
    // The failure that stands when no object is found.
    const bool byType = !type_.empty();
    const bool byName = !name_.empty();
    if (byType && byName) {
        // The arguments repeat the inserted texts in the order the message uses them, as in the
        // branches below. fail() copies the message, so the temporary string may go right after
        // the call.
        fail(SQLITE_ERROR, kSqlSchemaObjectOfNameAndTypeMissing,
             ("The schema object with name '" + name_ + "' of type '" + type_ + "' in database '" + database_ +
              "' was not found.")
                 .c_str(),
             {name_, type_, database_});
    } else if (byName) {
        fail(SQLITE_ERROR, kSqlSchemaObjectOfNameMissing,
             ("The schema object with name '" + name_ + "' in database '" + database_ + "' was not found.").c_str(),
             {name_, database_});
    } else if (byType) {
        fail(SQLITE_ERROR, kSqlSchemaObjectsOfTypeMissing,
             ("No schema objects with type '" + type_ + "' in database '" + database_ + "' were found.").c_str(),
             {type_, database_});
    } else {
        fail(SQLITE_ERROR, kSqlSchemaObjectsMissing, ("No schema objects in database '" + database_ + "' were found.").c_str(), {database_});
    }
    // Only the code is taken back. The id, message and arguments stay ready for execute(), which
    // sets the final code on every path.
    resultCode_ = SQLITE_OK;
}

// Narrower than the base class: only a search stepped to its end counts, so SQLITE_OK or
// SQLITE_ROW would be reported as a failure.
bool SqlSchemaOperation::succeeded() const { return resultCode_ == SQLITE_DONE; }

void SqlSchemaOperation::execute() {
    const std::shared_ptr<SqlDatabase> database = connection().present();
    // The "not found" texts from the constructor stay in place, so they are also what a connection
    // without a database reports.
    if (database == nullptr) {
        resultCode_ = SQLITE_ERROR;
        return;
    }
    sqlite3* handle = database->handle();
    const bool byType = !type_.empty();
    const bool byName = !name_.empty();
    const std::string master =
        database_ == "temp" ? std::string("sqlite_temp_master") : sqlQuotedIdentifier(database_) + ".sqlite_master";
    // The column order here is what stepObjects() reads by number. ?1 is the name and ?2 the type
    // in every variant, so each can be bound without regard to the other.
    std::string query = "SELECT name, sql, tbl_name, type FROM " + master + " WHERE ";
    if (byType && byName) {
        // Name "t" with type "index" finds the indexes on table t, automatic ones included. An
        // internal object can be asked for by its exact name, but not through the table it belongs
        // to.
        query += "(name = ?1 OR (tbl_name = ?1 AND tbl_name NOT LIKE '%sqlite_%')) AND type = ?2";
    } else if (byName) {
        // Name "t" alone finds the table together with its indexes and triggers, without the
        // internal ones.
        query += std::string("(name = ?1 OR tbl_name = ?1) AND ") + kSqlSchemaNotInternal;
    } else if (byType) {
        query += std::string("type = ?2 AND ") + kSqlSchemaNotInternal;
    } else {
        query += kSqlSchemaNotInternal;
    }
    // Long column names would qualify the names of the selects that read the columns.
    const bool longNames = includeColumns_ && readSqlPragma(handle, "full_column_names") == 1;
    // With qualified names a column could come back as "t.id", which the metadata lookup in
    // loadColumns() would not find.
    if (longNames) {
        runSchemaPragma(handle, "PRAGMA short_column_names = 1");
        runSchemaPragma(handle, "PRAGMA full_column_names = 0");
    }
    sqlite3_stmt* statement = nullptr;
    const int prepared = sqlite3_prepare_v2(handle, query.c_str(), -1, &statement, nullptr);
    // Starts as the prepare's code, so it has a defined value even when no row is ever stepped.
    int step = prepared;
    if (prepared == SQLITE_OK) {
        if (byName) sqlite3_bind_text(statement, 1, name_.c_str(), -1, SQLITE_TRANSIENT);
        if (byType) sqlite3_bind_text(statement, 2, type_.c_str(), -1, SQLITE_TRANSIENT);
        stepObjects(handle, statement, step);
    }
    // Finalizing the null statement of a failed prepare does nothing.
    sqlite3_finalize(statement);
    // Placed before the early returns below, so a cancelled or empty search also turns full names
    // back on.
    if (longNames) {
        runSchemaPragma(handle, "PRAGMA short_column_names = 0");
        runSchemaPragma(handle, "PRAGMA full_column_names = 1");
    }
    // A cancel outranks whatever was found. It replaces the prepared details with none and
    // discards the unsent objects; batches already posted are not called back.
    if (cancelSeen()) {
        objects_.clear();
        fail(SQLITE_ABORT, kSqlNoDetail, nullptr);
        return;
    }
    // Asks found_ and not objects_, which may be empty simply because its content has gone out in
    // a batch.
    if (!found_) {
        // The prepared failure stands, with the code of a failed prepare.
        resultCode_ = prepared != SQLITE_OK ? prepared : SQLITE_ERROR;
        objects_.clear();
        return;
    }
    // Found: the prepared failure's text goes, its id and arguments stay.
    hasMessage_ = false;
    message_.clear();
    // SQLITE_DONE after a full search. If stepping failed midway this is the engine's error, and
    // the objects read until then still go out with the report.
    resultCode_ = step;
}

void SqlSchemaOperation::stepObjects(sqlite3* handle, sqlite3_stmt* statement, int& step) {
    std::size_t batchSize = 0;
    // Asked before each row, since loading the columns of many tables can take a while. The caller
    // gets the last step code through the reference.
    while (!cancelSeen()) {
        step = sqlite3_step(statement);
        if (step != SQLITE_ROW) break;
        found_ = true;
        SchemaObject object;
        object.type = schemaColumnText(statement, 3);
        object.name = schemaColumnText(statement, 0);
        object.sql = schemaColumnText(statement, 1);
        object.table = schemaColumnText(statement, 2);
        // Indexes and triggers have no columns of their own; their entries carry null in that
        // place.
        if (includeColumns_ && (object.type == "table" || object.type == "view")) loadColumns(handle, object);
        // An estimate from the four texts and a fixed overhead for each. Column details are not
        // counted.
        batchSize += 4 * SqlCapturedValue::kBatchOverhead + object.type.size() + object.name.size() + object.sql.size() +
                     object.table.size();
        objects_.push_back(std::move(object));
        // A synchronous search keeps everything for the completion. The cancel is asked again so
        // that no batch is posted after one has been seen.
        if (!synchronous() && batchSize >= kSqlSchemaBatchBytes && !cancelSeen()) {
            postObjectBatch();
            batchSize = 0;
        }
    }
}

void SqlSchemaOperation::postObjectBatch() {
    // Moved into the closure, so the player's thread reads its own copy while the worker collects
    // the next batch.
    postPartialOutcome([objects = std::move(objects_)](vexcore::Toplevel& toplevel) {
        return objectsOutcome(toplevel, objects);
    });
    // A moved-from vector has no guaranteed content; clearing makes it certain that the next batch
    // starts empty.
    objects_.clear();
}

void SqlSchemaOperation::loadColumns(sqlite3* handle, SchemaObject& object) const {
    // Set before anything can fail: a table or view that cannot be read gets an empty column list,
    // not null.
    object.hasColumns = true;
    const std::string master = database_ == "temp" ? std::string("temp") : database_;
    const std::string select = "SELECT * FROM " + sqlQuotedIdentifier(master) + "." + sqlQuotedIdentifier(object.table);
    sqlite3_stmt* statement = nullptr;
    // Prepared only to learn the column names and never stepped, so no row is read. It fails, for
    // example, for a view whose table has been dropped.
    const int prepared = sqlite3_prepare_v2(handle, select.c_str(), -1, &statement, nullptr);
    if (prepared != SQLITE_OK) {
        sqlite3_finalize(statement);
        return;
    }
    const int count = sqlite3_column_count(statement);
    for (int column = 0; column < count; ++column) {
        ColumnSchema schema;
        const char* name = sqlite3_column_name(statement, column);
        schema.name = name != nullptr ? name : "";
        // SQLite gives no column metadata for views, so only the name and a fixed collation are
        // filled in; the other fields keep their defaults.
        if (object.type == "view") {
            schema.collation = "binary";
            object.columns.push_back(std::move(schema));
            continue;
        }
        const char* dataType = nullptr;
        const char* collation = nullptr;
        int notNull = 0;
        int primaryKey = 0;
        int autoIncrement = 0;
        if (sqlite3_table_column_metadata(handle, master.c_str(), object.table.c_str(), schema.name.c_str(), &dataType,
                                          &collation, &notNull, &primaryKey, &autoIncrement) != SQLITE_OK) {
            // Leaves out just this column and goes on, so the list can be shorter than the
            // select's column count.
            continue;
        }
        // A column declared without a type, like a in CREATE TABLE t(a), is reported with a null
        // type.
        schema.hasDataType = dataType != nullptr && dataType[0] != '\0';
        if (schema.hasDataType) schema.dataType = dataType;
        // Two answers only: a column with RTRIM, for example, is reported as "binary" too.
        schema.collation = collation != nullptr && std::strcmp(collation, "NOCASE") == 0 ? "noCase" : "binary";
        schema.primaryKey = primaryKey == 1;
        schema.allowNull = notNull == 0;
        schema.autoIncrement = autoIncrement == 1;
        object.columns.push_back(std::move(schema));
    }
    sqlite3_finalize(statement);
}

vexcore::Atom SqlSchemaOperation::outcome(vexcore::Toplevel& toplevel) {
    // Holds just what no batch has taken, so no object is delivered twice.
    const vexcore::Atom result = objectsOutcome(toplevel, objects_);
    objects_.clear();
    return result;
}

// Works on the list it is given and not on the member, so a posted batch and the completion share
// one layout. Values are told apart by position alone; changing an index here changes what the
// receiving script reads.
vexcore::Atom SqlSchemaOperation::objectsOutcome(vexcore::Toplevel& toplevel, const std::vector<SchemaObject>& objects) {
    vexcore::VmCore& core = *toplevel.core();
    const auto text = [&](const std::string& value) { return vexcore::stringAtom(core.newStringUTF8(value.c_str())); };
    vexcore::ScriptObject* list = toplevel.newArray(nullptr, 0);
    for (uint32_t i = 0; i < objects.size(); ++i) {
        const SchemaObject& object = objects[i];
        vexcore::ScriptObject* entry = toplevel.newArray(nullptr, 0);
        list->setUintProperty(i, vexcore::objectAtom(entry));
        entry->setUintProperty(0, text(object.type));
        entry->setUintProperty(1, text(object.name));
        entry->setUintProperty(2, text(object.sql));
        entry->setUintProperty(3, text(object.table));
        // Filled with null first and replaced only when columns were loaded, so each entry has
        // five places.
        entry->setUintProperty(4, vexcore::kNullObjectAtom);
        if (!object.hasColumns) continue;
        vexcore::ScriptObject* columns = toplevel.newArray(nullptr, 0);
        entry->setUintProperty(4, vexcore::objectAtom(columns));
        for (uint32_t c = 0; c < object.columns.size(); ++c) {
            const ColumnSchema& column = object.columns[c];
            vexcore::ScriptObject* fields = toplevel.newArray(nullptr, 0);
            columns->setUintProperty(c, vexcore::objectAtom(fields));
            fields->setUintProperty(0, text(column.name));
            fields->setUintProperty(1, vexcore::atomFromBool(column.primaryKey));
            fields->setUintProperty(2, vexcore::atomFromBool(column.allowNull));
            fields->setUintProperty(3, vexcore::atomFromBool(column.autoIncrement));
            fields->setUintProperty(4, column.hasDataType ? text(column.dataType) : vexcore::kNullObjectAtom);
            fields->setUintProperty(5, text(column.collation));
        }
    }
    return vexcore::objectAtom(list);
}

}  // namespace lumio
