#pragma once

#include "services/locale/CollatorCore.h"
#include "services/locale/DateTimeFormatterCore.h"
#include "services/locale/LocaleRecord.h"
#include "api/globalization/NumberFormatterWorker.h"
#include "services/locale/ServiceLocale.h"
#include "vm/core/ScriptObject.h"

#include <memory>

namespace vexcore {

// The native object behind lumio.globalization::LocaleID: its parsed record, held for its whole life,
// and the status of its last operation.
class LocaleIDObject final : public ScriptObject {
public:
    LocaleIDObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    lumio::locale::LocaleRecordPtr record;
    lumio::locale::GlobalizationStatus status = lumio::locale::status::NoError;
};

// The native object behind lumio.globalization::StringTools: the locale opened for collation, held
// for its whole life, and the status of its last operation.
class StringToolsObject final : public ScriptObject {
public:
    StringToolsObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    std::unique_ptr<lumio::locale::ServiceLocale> locale;
    lumio::locale::GlobalizationStatus status = lumio::locale::status::NoError;
};

// The native object behind lumio.globalization::Collator: its collator core and the status of its last
// operation.
class CollatorObject final : public ScriptObject {
public:
    CollatorObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    std::unique_ptr<lumio::locale::CollatorCore> core;
    lumio::locale::GlobalizationStatus status = lumio::locale::status::NoError;
};

// The native object behind lumio.globalization::DateTimeFormatter: its formatter core and the status
// of its last operation.
class DateTimeFormatterObject final : public ScriptObject {
public:
    DateTimeFormatterObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    std::unique_ptr<lumio::locale::DateTimeFormatterCore> core;
    lumio::locale::GlobalizationStatus status = lumio::locale::status::NoError;
};

// The native object behind lumio.globalization::NumberFormatter: a worker over a number core.
class NumberFormatterObject final : public ScriptObject {
public:
    NumberFormatterObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    NumberFormatterWorker worker;
};

// The native object behind lumio.globalization::CurrencyFormatter: a worker over a currency core.
class CurrencyFormatterObject final : public ScriptObject {
public:
    CurrencyFormatterObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    NumberFormatterWorker worker;
};

} // namespace vexcore
