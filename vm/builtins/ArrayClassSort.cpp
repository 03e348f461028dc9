// The sorting statics of Array: the arguments of sort and sortOn become a sorter's set-up.
#include "platform/gc/GCHeap.h"
#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/ArraySorter.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/String.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// Turns the loosely typed script arguments of sort and sortOn into the options, comparison and
// fields of an ArraySorter on the stack, whose run() gives the result that goes back to script.
// sort picks one comparison for whole elements, while sortOn compares by named fields, each with
// its own option word. Both answer undefined for a receiver that is no object, before looking at
// any other argument. Argument types that sort cannot use end in throwCoercionFailed, which does
// not return.
Atom ArrayClass::sort(Atom o, ArrayObject* args) {
    if (!isObjectAtom(o)) return kUndefinedAtom;
    const uint32_t argc = args != nullptr ? args->arrayLength() : 0;
    uint32_t options = 0;
    ArraySorter::Comparison comparison = ArraySorter::Comparison::kString;
    Atom comparator = kUndefinedAtom;
    if (argc > 0) {
        VmCore* vm = core();
        const Atom first = args->getUintProperty(0);
        if (isObjectAtom(first)) {
            // A comparator function, then optionally the options (a number); NUMERIC and
            // CASEINSENSITIVE mean nothing with a comparator.
            if (!vm->requireObjectModel().isFunction(atomObject(first))) throwCoercionFailed(first, "Function");
            comparator = first;
            comparison = ArraySorter::Comparison::kFunction;
            // The test is on the argument count, so an explicitly passed undefined is rejected
            // here rather than read as no options.
            if (argc >= 2) {
                const Atom second = args->getUintProperty(1);
                if (!isNumericAtom(second)) throwCoercionFailed(second, "Number");
                options = vm->toUInt32(second);
            }
        } else if (isNumericAtom(first)) {
            options = vm->toUInt32(first);
            // NUMERIC wins when both bits are set: 17 (16 + 1) compares as numbers, 3 (2 + 1) as
            // case-insensitive strings. The whole word still reaches the sorter, so the other
            // bits, such as DESCENDING, are kept.
            comparison = (options & kNumeric) != 0           ? ArraySorter::Comparison::kNumeric
                         : (options & kCaseInsensitive) != 0 ? ArraySorter::Comparison::kStringCaseInsensitive
                                                             : ArraySorter::Comparison::kString;
        } else {
            throwCoercionFailed(first, "Function");
        }
    }
    // Built only once the arguments have passed their checks, so a bad one throws before sorting
    // starts.
    ArraySorter sorter(*this, atomObject(o), options, comparison, comparator);
    return sorter.run();
}

// Names that are neither a string nor an array add no field and leave the options at 0, yet the
// sorter still runs.
Atom ArrayClass::sortOn(Atom o, Atom names, Atom options) {
    if (!isObjectAtom(o)) return kUndefinedAtom;
    VmCore* vm = core();
    ArraySorter sorter(*this, atomObject(o), 0, ArraySorter::Comparison::kFields);
    if (isStringAtom(names)) {
        // One field; its options are the call's.
        const uint32_t word = vm->toUInt32(options);
        sorter.setOptions(word);
        sorter.addField(vm->internString(atomString(names)), word);
    } else if (ArrayObject* list = toArrayObject(names)) {
        const uint32_t count = list->arrayLength();
        if (count > ArraySorter::kMaxLength) pelgc::GCHeap::abortObjectTooLarge();
        // Per-field options from an array of as many entries (the first is the call's), 0 for an
        // array of another length, else the one option word for every field.
        ArrayObject* perField = toArrayObject(options);
        // With two names, options [16, 2] give the call 16 and the fields 16 and 2; options [16]
        // match no count, so the call and both fields get 0.
        const bool matching = perField != nullptr && perField->arrayLength() == count;
        const uint32_t word = perField != nullptr ? (matching ? vm->toUInt32(perField->getUintProperty(0)) : 0)
                                                  : vm->toUInt32(options);
        sorter.setOptions(word);
        for (uint32_t j = 0; j < count; ++j) {
            String* name = vm->internString(vm->atomToString(list->getUintProperty(j)));
            sorter.addField(name, matching ? vm->toUInt32(perField->getUintProperty(j)) : word);
        }
    }
    return sorter.run();
}

// Callers rely on this never returning: sort would otherwise go on to use the rejected value.
void ArrayClass::throwCoercionFailed(Atom value, const char* type) {
    VmCore* vm = core();
    String* text = nullptr;
    if (isObjectAtom(value)) {
        TextBuilder builder(vm);
        atomObject(value)->format(builder);
        text = builder.toString();
    } else {
        text = vm->atomToString(value);
    }
    toplevel().typeErrorClass().throwError(ErrorId::TypeCoercionFailed, text, vm->newConstantStringLatin1(type));
}

}  // namespace vexcore
