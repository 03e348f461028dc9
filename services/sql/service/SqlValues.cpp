#include "services/sql/service/SqlValues.h"

#include <algorithm>

#include "services/sql/engine/SqlEngine.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

char columnSourceAffinity(sqlite3_stmt* statement, int column) {
    return static_cast<char>(sqlite3_column_source_affinity(statement, column));
}

SqlCapturedValue SqlCapturedValue::capture(sqlite3_stmt* statement, int column) {
    SqlCapturedValue value;
    value.type = sqlite3_column_type(statement, column);
    switch (value.type) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            value.number = sqlite3_column_double(statement, column);
            break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            value.bytes.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
            break;
        }
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(statement, column));
            const int count = sqlite3_column_bytes(statement, column);
            if (blob != nullptr && count > 0) value.bytes.assign(blob, static_cast<std::size_t>(count));
            break;
        }
        default:
            value.type = SQLITE_NULL;
            break;
    }
    return value;
}

std::size_t SqlCapturedValue::size() const {
    switch (type) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return kBatchOverhead + 8;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            return kBatchOverhead + bytes.size();
        default:
            return kBatchOverhead;
    }
}

vexcore::Atom SqlCapturedValue::toAtom(vexcore::Toplevel& toplevel) const {
    vexcore::VmCore& core = *toplevel.core();
    switch (type) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return core.doubleToAtom(number);
        case SQLITE_TEXT:
            return vexcore::stringAtom(core.newStringUTF8(bytes.data(), static_cast<int32_t>(bytes.size())));
        case SQLITE_BLOB: {
            vexcore::ByteArrayObject* array = vexcore::ByteArrayClass::newByteArray(toplevel);
            array->array().setLength(static_cast<uint32_t>(bytes.size()));
            if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), array->array().dataForWrite());
            array->array().setPosition(0);
            return array->toAtom();
        }
        default:
            return vexcore::kNullObjectAtom;
    }
}

SqlColumnList SqlColumnList::build(sqlite3_stmt* statement) {
    SqlColumnList list;
    const int count = sqlite3_column_count(statement);
    for (int column = 0; column < count; ++column) {
        const char* name = sqlite3_column_name(statement, column);
        std::string text = name != nullptr ? name : "";
        std::replace(text.begin(), text.end(), '.', '_');
        list.names.push_back(std::move(text));
        list.affinities += columnSourceAffinity(statement, column);
    }
    return list;
}

SqlRowValues captureSqlRow(sqlite3_stmt* statement) {
    SqlRowValues row;
    const int count = sqlite3_column_count(statement);
    row.reserve(static_cast<std::size_t>(count));
    for (int column = 0; column < count; ++column) row.push_back(SqlCapturedValue::capture(statement, column));
    return row;
}

}  // namespace lumio
