#include "player/legacy/natives/LegacyArrayNatives.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/SystemAlloc.h"
#include "base/text/LumioString.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectElements.h"
#include "player/movie/ScriptThread.h"
#include "player/legacy/natives/ArraySorter.h"
#include "player/legacy/natives/LegacyStringNatives.h"
#include "player/legacy/natives/SharedObjectChanges.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/legacy/natives/SortLists.h"

namespace lumio {

namespace {

// An element read for as long as it is used, counted so that script run meanwhile cannot free it.
class HeldElement {
public:
    HeldElement(ScriptObject& array, int32_t index) { array.getElement(index, value_); }
    ~HeldElement() { value_.release(); }
    HeldElement(const HeldElement&) = delete;
    HeldElement& operator=(const HeldElement&) = delete;

    [[nodiscard]] ScriptAtom value() const { return value_; }

private:
    RCScriptAtom value_;
};

// A new Array of the player, counted while it is filled; null when none can be made.
class NewArray {
public:
    explicit NewArray(LegacyRuntime& runtime) { holder_.newArray(runtime); }
    ~NewArray() { holder_.release(); }
    NewArray(const NewArray&) = delete;
    NewArray& operator=(const NewArray&) = delete;

    [[nodiscard]] ScriptObject* get() const {
        return holder_.tag() == ScriptAtom::kObjectTag && holder_.hasPayload() ? holder_.objectValue() : nullptr;
    }
    [[nodiscard]] ScriptAtom value() const { return holder_; }

private:
    RCScriptAtom holder_;
};

// The timeline that calls a sort is marked as sorting for the sort's length, however it ends.
class SortingMark {
public:
    explicit SortingMark(ScriptThread* thread) : thread_(thread) {
        if (thread_ != nullptr) thread_->markSorting(true);
    }
    ~SortingMark() {
        if (thread_ != nullptr) thread_->markSorting(false);
    }
    SortingMark(const SortingMark&) = delete;
    SortingMark& operator=(const SortingMark&) = delete;

private:
    ScriptThread* thread_;
};

// A text of the system allocator, freed with it.
struct SystemFreeDeleter {
    void operator()(char* text) const { pelgc::systemFree(text); }
};
using OwnedText = std::unique_ptr<char, SystemFreeDeleter>;

bool isArray(ScriptObject* object) { return object != nullptr && object->kind() == ScriptObjectKind::kArray; }

// How a sort is asked for: the compare function, the options the comparisons use, whether the order
// is reversed at the end, and the fields of a sort on fields.
struct SortRequest {
    ScriptObject* compareFunction = nullptr;
    int32_t options = 0;
    bool descending = false;
    bool onFields = false;
    SortFieldList* fields = nullptr;
};

class ArrayCall {
public:
    ArrayCall(NativeCallRecord& call, ScriptObject& array) : call_(call), runtime_(*call.runtime), array_(array) {}

    void run(LegacyArrayMethod method);

private:
    [[nodiscard]] bool present(int32_t index) const { return index < call_.argc; }
    [[nodiscard]] bool given(int32_t index) const {
        return present(index) && call_.args[index].unwrapped().kind() != ScriptAtom::Kind::kUndefined;
    }
    [[nodiscard]] int32_t intArg(int32_t index) const { return atomToInt(runtime_, call_.args[index]); }
    // The length as the loops read it: a negative stored length holds no elements.
    [[nodiscard]] int32_t length() const { return std::max(array_.getLength(), 0); }
    void answerLength() { call_.result.makeInt(array_.getLength(), runtime_); }
    void answerThis() { call_.result.makeObject(&array_); }

    // Every element of the array from first to before end, appended to the target (absent ones as
    // undefined). A mostly empty range appends its elements at their places and leaves its holes.
    static void appendElements(ScriptObject& source, int32_t first, int32_t end, ScriptObject& target) {
        if (!walksPresentElements(source, first, end)) {
            for (int32_t i = first; i < end; ++i) {
                const HeldElement element(source, i);
                target.push(element.value(), 0);
            }
            return;
        }
        const int32_t base = std::max(target.getLength(), 0);
        for (const int32_t index : presentElementIndexes(source, first, end)) {
            const HeldElement element(source, index);
            (void)target.setVariable(target.indexName(base + (index - first)), element.value(), 0);
        }
        target.setLength(base + (end - first), true);
    }
    // Whether that many more elements would take the array past the largest length.
    [[nodiscard]] bool lengthWouldOverflow(int64_t added) { return array_.getLength() > kLargestElementLength - added; }
    // A stored element of shared-object data reaches its shared object.
    void noteMemberStored(int32_t index) {
        if (isSharedObjectData(array_)) runtime_.markSharedObjectMemberChanged(array_, array_.indexName(index));
    }

    void push();
    void pop();
    void concat();
    void shift();
    void unshift();
    void slice();
    void join(bool withSeparator);
    void splice();
    void reverse();
    // Reverses an array of that length that is mostly holes.
    void reversePresentElements(int32_t count);
    void sort(const SortRequest& request);
    [[nodiscard]] bool sortRequest(SortRequest* request) const;
    [[nodiscard]] bool sortOnRequest(SortRequest* request) const;

    NativeCallRecord& call_;
    LegacyRuntime& runtime_;
    ScriptObject& array_;
};

void ArrayCall::run(LegacyArrayMethod method) {
    switch (method) {
        case LegacyArrayMethod::kPush: push(); break;
        case LegacyArrayMethod::kPop: pop(); break;
        case LegacyArrayMethod::kConcat: concat(); break;
        case LegacyArrayMethod::kShift: shift(); break;
        case LegacyArrayMethod::kUnshift: unshift(); break;
        case LegacyArrayMethod::kSlice: slice(); break;
        case LegacyArrayMethod::kJoin: join(true); break;
        case LegacyArrayMethod::kSplice: splice(); break;
        case LegacyArrayMethod::kToString: join(false); break;
        case LegacyArrayMethod::kReverse: reverse(); break;
        case LegacyArrayMethod::kSort:
        case LegacyArrayMethod::kSortOn: {
            SortRequest request;
            const bool asked = method == LegacyArrayMethod::kSort ? sortRequest(&request) : sortOnRequest(&request);
            if (asked) sort(request);
            break;
        }
        default: answerLength(); break;
    }
}

void ArrayCall::push() {
    // An array that cannot hold them all takes none of the arguments.
    if (lengthWouldOverflow(call_.argc)) {
        answerLength();
        return;
    }
    noteSharedObjectChange(array_);
    const bool shared = isSharedObjectData(array_);
    for (int32_t i = 0; i < call_.argc; ++i) {
        // The element goes to the index the length had before it.
        const int32_t index = shared ? array_.getLength() : 0;
        array_.push(call_.args[i], 0);
        if (shared) noteMemberStored(index);
    }
    answerLength();
}

void ArrayCall::pop() {
    noteSharedObjectChange(array_);
    RCScriptAtom last;
    array_.pop(last);
    call_.result = last;
    last.release();
}

void ArrayCall::concat() {
    // A joined array longer than the largest length gives no result.
    int64_t total = length();
    for (int32_t i = 0; i < call_.argc; ++i) {
        ScriptObject* argument = NativeCallRecord::objectOfValue(call_.args[i]);
        total += isArray(argument) ? std::max(argument->getLength(), 0) : 1;
    }
    if (total > kLargestElementLength) return;
    const NewArray joined(runtime_);
    if (joined.get() == nullptr) return;
    appendElements(array_, 0, length(), *joined.get());
    for (int32_t i = 0; i < call_.argc; ++i) {
        ScriptObject* argument = NativeCallRecord::objectOfValue(call_.args[i]);
        if (isArray(argument)) {
            appendElements(*argument, 0, std::max(argument->getLength(), 0), *joined.get());
        } else {
            joined.get()->push(call_.args[i], 0);
        }
    }
    call_.result = joined.value();
}

void ArrayCall::shift() {
    noteSharedObjectChange(array_);
    {
        const HeldElement first(array_, 0);
        call_.result = first.value();
    }
    array_.shiftElements(-1);
}

void ArrayCall::unshift() {
    // An array that cannot hold them all takes none of the arguments.
    if (lengthWouldOverflow(call_.argc)) {
        answerLength();
        return;
    }
    noteSharedObjectChange(array_);
    if (call_.argc > 0) {
        array_.shiftElements(call_.argc);
        for (int32_t i = 0; i < call_.argc; ++i) {
            array_.setElement(i, call_.args[i]);
            noteMemberStored(i);
        }
    }
    answerLength();
}

void ArrayCall::slice() {
    int32_t start = given(0) ? intArg(0) : 0;
    int32_t end = given(1) ? intArg(1) : length();
    sliceRange(&start, &end, length());
    const NewArray part(runtime_);
    if (part.get() == nullptr) return;
    appendElements(array_, start, end, *part.get());
    call_.result = part.value();
}

void ArrayCall::join(bool withSeparator) {
    // The texts are freed however the join ends: an element's conversion may leave by a script error.
    const OwnedText separator(withSeparator && present(0) ? atomToString(runtime_, call_.args[0]) : nullptr);
    LumioString joined("");
    const int32_t count = length();
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) joined.append(separator != nullptr ? separator.get() : ",");
        const HeldElement element(array_, i);
        const OwnedText text(atomToString(runtime_, element.value()));
        joined.append(text.get());
    }
    call_.result.makeStringFromLumioString(runtime_, joined, runtime_.contentVersion());
}

void ArrayCall::splice() {
    if (!given(0)) return;
    const int32_t count = length();
    int32_t start = intArg(0);
    start = start < 0 ? std::max(count + start, 0) : std::min(start, count);
    int32_t deleteCount = count - start;
    if (call_.argc >= 2) {
        if (!given(1)) return;
        const int32_t asked = intArg(1);
        if (asked < 0) return;
        deleteCount = std::min(asked, count - start);
    }
    // A rebuilt array longer than the largest length gives no result and changes nothing.
    const int64_t inserted = std::max(call_.argc - 2, 0);
    if (static_cast<int64_t>(count) - deleteCount + inserted > kLargestElementLength) return;
    const NewArray rebuilt(runtime_);
    const NewArray removed(runtime_);
    if (rebuilt.get() == nullptr || removed.get() == nullptr) return;
    noteSharedObjectChange(array_);
    appendElements(array_, 0, start, *rebuilt.get());
    for (int32_t i = 2; i < call_.argc; ++i) rebuilt.get()->push(call_.args[i], 0);
    appendElements(array_, start + deleteCount, count, *rebuilt.get());
    appendElements(array_, start, start + deleteCount, *removed.get());
    array_.setLength(0, true);
    appendElements(*rebuilt.get(), 0, std::max(rebuilt.get()->getLength(), 0), array_);
    call_.result = removed.value();
}

void ArrayCall::reverse() {
    noteSharedObjectChange(array_);
    const int32_t count = length();
    if (walksPresentElements(array_, 0, count)) {
        reversePresentElements(count);
        answerThis();
        return;
    }
    for (int32_t j = 0; j < count / 2; ++j) {
        const HeldElement low(array_, j);
        const HeldElement high(array_, count - 1 - j);
        array_.setElement(j, high.value());
        array_.setElement(count - 1 - j, low.value());
    }
    answerThis();
}

void ArrayCall::reversePresentElements(int32_t count) {
    // Each element goes to its mirror place: two elements facing each other swap; one facing a hole
    // moves, leaving a hole behind.
    const std::vector<int32_t> present = presentElementIndexes(array_, 0, count);
    for (const int32_t index : present) {
        const int32_t mirror = count - 1 - index;
        const bool faced = std::binary_search(present.begin(), present.end(), mirror);
        if (!faced) {
            array_.moveElement(index, mirror);
            (void)array_.deleteVariable(array_.indexName(index));
        } else if (index < mirror) {
            const HeldElement low(array_, index);
            const HeldElement high(array_, mirror);
            array_.setElement(index, high.value());
            array_.setElement(mirror, low.value());
        }
    }
}

bool ArrayCall::sortRequest(SortRequest* request) const {
    if (present(0)) {
        const ScriptAtom first = call_.args[0].unwrapped();
        if (first.kind() == ScriptAtom::Kind::kNull) return false;
        if (ScriptObject* function = NativeCallRecord::objectOfValue(first)) request->compareFunction = function;
        else if (NativeCallRecord::isNumberValue(first)) request->options = intArg(0);
    }
    if (present(1) && NativeCallRecord::isNumberValue(call_.args[1])) request->options = intArg(1);
    request->descending = (request->options & kSortDescending) != 0;
    request->options &= ~kSortDescending;
    return true;
}

bool ArrayCall::sortOnRequest(SortRequest* request) const {
    if (!present(0)) return false;
    request->onFields = true;
    // Options given as one value (the second argument when it counts) apply to every field; their
    // descending bit reverses at the end.
    const auto sharedOptions = [&](bool secondCounts) {
        request->options = secondCounts ? intArg(1) : 0;
        request->descending = (request->options & kSortDescending) != 0;
        request->options &= ~kSortDescending;
    };
    const bool secondIsNoObject = present(1) && NativeCallRecord::objectOfValue(call_.args[1]) == nullptr;
    ScriptObject* names = NativeCallRecord::objectOfValue(call_.args[0]);
    if (names == nullptr) {
        // One field name takes only a number as its options.
        sharedOptions(present(1) && NativeCallRecord::isNumberValue(call_.args[1]));
        request->fields = SortFieldList::create(&runtime_.gc(), 1);
        request->fields->setName(0, toNameAtom(runtime_, call_.args[0]));
        request->fields->setOptions(0, request->options);
        return true;
    }
    if (!isArray(names)) {
        // An object that lists no fields: objects compare equal, other values by value.
        sharedOptions(secondIsNoObject);
        return true;
    }
    const int32_t count = std::max(names->getLength(), 0);
    request->fields = SortFieldList::create(&runtime_.gc(), static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const HeldElement element(*names, i);
        request->fields->setName(static_cast<uint32_t>(i), toNameAtom(runtime_, element.value()));
    }
    ScriptObject* perField = present(1) ? NativeCallRecord::objectOfValue(call_.args[1]) : nullptr;
    if (perField != nullptr) {
        // Options per field, each keeping its own descending bit; an object that is not an Array of as
        // many options leaves them all 0.
        if (isArray(perField) && perField->getLength() == count) {
            for (int32_t i = 0; i < count; ++i) {
                const HeldElement options(*perField, i);
                request->fields->setOptions(static_cast<uint32_t>(i), atomToInt(runtime_, options.value()));
            }
            if (count > 0) request->options = (*request->fields)[0].options & ~kSortDescending;
        }
        return true;
    }
    sharedOptions(secondIsNoObject);
    for (int32_t i = 0; i < count; ++i) request->fields->setOptions(static_cast<uint32_t>(i), request->options);
    return true;
}

void ArrayCall::sort(const SortRequest& request) {
    noteSharedObjectChange(array_);
    ArraySorter sorter(runtime_, call_.thread, array_, request.onFields, request.fields, request.compareFunction,
                       request.options);
    {
        const SortingMark mark(call_.thread);
        sorter.quicksort(0, sorter.count() - 1);
    }
    if (request.descending) sorter.reverseOrder();
    const int32_t options = request.options | (request.descending ? kSortDescending : 0);
    if ((options & kSortUnique) != 0 && !sorter.allDistinct()) {
        call_.result.makeInt(0, runtime_);
        return;
    }
    if ((options & kSortReturnIndexedArray) != 0) {
        const NewArray indexes(runtime_);
        if (indexes.get() == nullptr) return;
        sorter.indicesToArray(*indexes.get());
        call_.result = indexes.value();
        return;
    }
    sorter.applyOrder(array_);
    answerThis();
}

// The constructor, and Array called as a function.
void construct(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    RCScriptAtom made;
    ScriptObject* array = nullptr;
    if (call.constructing) {
        array = call.thisObject();
        if (array == nullptr || !array->isPlainGenericObject()) return;
    } else {
        made.newArray(runtime);
        array = NativeCallRecord::objectOfValue(made);
        if (array == nullptr) {
            made.release();
            return;
        }
        call.result = made;
    }
    array->setKind(static_cast<uint8_t>(ScriptObjectKind::kArray));
    if (call.argc == 1 && NativeCallRecord::isNumberValue(call.args[0])) {
        array->setLength(atomToInt(runtime, call.args[0]), true);
    } else if (call.argc == 0) {
        array->setLength(0, true);
    } else {
        for (int32_t i = 0; i < call.argc; ++i) array->push(call.args[i], 0);
    }
    made.release();
}

}  // namespace

void arrayNativeDispatch(NativeCallRecord* call) {
    if (call->methodIndex == static_cast<int64_t>(LegacyArrayMethod::kConstructor)) {
        construct(*call);
        return;
    }
    ScriptObject* array = call->thisObject();
    if (array == nullptr || call->methodIndex < 0) return;
    // Every index past the last method answers the length.
    const int64_t lastMethod = static_cast<int64_t>(LegacyArrayMethod::kSortOn);
    ArrayCall(*call, *array).run(static_cast<LegacyArrayMethod>(std::min(call->methodIndex, lastMethod + 1)));
}

}  // namespace lumio
