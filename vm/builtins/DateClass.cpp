/*
 * Creates Date instances and works out their first time value. The constructor's prototype aside,
 * a date comes from createDateInstance and receives its time afterwards through setTime. A plain
 * call makes no date object: it formats the result of now() and returns a string.
 */
#include "vm/builtins/DateClass.h"

#include "vm/builtins/DateFields.h"
#include "vm/builtins/DateFormatter.h"
#include "vm/builtins/DateObject.h"
#include "vm/builtins/DateParser.h"
#include "vm/builtins/DateTime.h"
#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

DateClass::DateClass(DispatchTable* classTable) : ClassClosure(classTable, &createDateInstance) {
    DispatchTable* instances = instanceTable();
    // Built directly, since createDateInstance would link it to prototypePtr(), which is only set
    // on the next line; it inherits from Object's prototype instead.
    auto* prototype = new (gc(), instances->traits()) DateObject(instances, classToplevel().objectPrototype());
    setPrototypePtr(prototype);
}

ScriptObject* DateClass::createDateInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) DateObject(instances, classObject->prototypePtr());
}

double DateClass::parse(const String* text) {
    if (text->is8Bit()) {
        return DateParser::parse(std::string_view(reinterpret_cast<const char*>(text->text8()),
                                                  static_cast<size_t>(text->length())));
    }
    return DateParser::parse(std::u16string_view(text->text16(), static_cast<size_t>(text->length())));
}

double DateClass::now() const { return DateTime::currentTime(core()->timingJitterMicros()); }

Atom DateClass::construct(int32_t argc, Atom* argv) {
    auto* date = static_cast<DateObject*>(createDateInstance(this));
    VmCore& vm = *core();
    if (argc == 0) {
        // 1. The clock.
        date->setTime(now());
    } else if (argc == 1) {
        // 2. A text is parsed, anything else read as a number; either is clipped.
        const Atom value = argv[1];
        const double time = isStringAtom(value) ? parse(atomString(value)) : vm.atomToNumber(value);
        date->setTime(DateTime::timeClip(time));
    } else {
        // 3. Calendar components in local time (missing date 1, others 0), not clipped.
        DateFieldValues fields{vm.atomToNumber(argv[1]), vm.atomToNumber(argv[2])};
        double* rest[] = {&fields.date, &fields.hours, &fields.minutes, &fields.seconds, &fields.milliseconds};
        // Arguments are numbered from 1, so argv[3] fills date and argv[7] milliseconds; with argc
        // 4 only date and hours are replaced. Arguments past the seventh are never converted.
        for (int32_t i = 3; i <= argc && i <= 7; ++i) *rest[i - 3] = vm.atomToNumber(argv[i]);
        // componentDate adds 1900 to a year below 100, so (99, 0) gives local midnight on 1
        // January 1999.
        date->setTime(DateFields::componentDate(fields, DateZone::local));
    }
    return date->toAtom();
}

Atom DateClass::call(int32_t, Atom*) {
    const DateFormatter::Text text = DateFormatter::format(now(), DateFormat::full);
    return stringAtom(core()->newStringLatin1(text.view().data(), static_cast<int32_t>(text.view().size())));
}

}  // namespace vexcore
