/*
 * Keeps one method's debug record in a single heap block: the object first, then its register
 * names. create() sizes the block and the constructor fills it by the same limit, so the slots in
 * use match the slots allocated. The names lie outside the declared fields, so the destructor and
 * trace() walk them by hand.
 */
#include "vm/core/MethodDebugInfo.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/gc/GC.h"
#include "vm/core/String.h"

namespace vexcore {

MethodDebugInfo* MethodDebugInfo::create(pelgc::GC* gc, String* defaultName, int32_t localCount, int32_t codeLength,
                                         int32_t scopeRange) {
    // A count of -3 gives 0 slots and 70000 gives 65536, though localCount() still answers 70000
    // in the second case.
    const auto names = static_cast<std::size_t>(std::clamp(localCount, 0, kMaxNamedRegisters));
    void* memory = gc->allocExtra(sizeof(MethodDebugInfo), names * sizeof(Name), GCObject::kDefaultFlags);
    return ::new (memory) MethodDebugInfo(defaultName, std::max(localCount, 0), codeLength, scopeRange);
}

MethodDebugInfo::MethodDebugInfo(String* defaultName, int32_t localCount, int32_t codeLength, int32_t scopeRange)
    : defaultName_(defaultName),
      codeLength_(codeLength),
      localCount_(localCount),
      scopeRange_(scopeRange),
      namedCount_(std::min(localCount, kMaxNamedRegisters)) {
    // Every register starts with the default name; each field takes its count.
    std::uninitialized_fill_n(names(), namedCount_, defaultName_);
}

MethodDebugInfo::~MethodDebugInfo() {
    // When the whole heap goes, the names go with it: there is no count to give back.
    if (gc()->isDestroying()) return;
    std::destroy_n(names(), namedCount_);
    std::destroy_at(&defaultName_);
}

void MethodDebugInfo::setSourceFile(pelgc::GCObject* file) { sourceFile_ = file; }

void MethodDebugInfo::addLine(int32_t line) {
    if (firstLine_ == 0 && lastLine_ == 0) {
        firstLine_ = line;
        lastLine_ = line;
        return;
    }
    firstLine_ = std::min(firstLine_, line);
    lastLine_ = std::max(lastLine_, line);
}

String* MethodDebugInfo::localName(int32_t index) const {
    return index >= 0 && index < namedCount_ ? names()[index].get() : defaultName_.get();
}

void MethodDebugInfo::setLocalName(int32_t index, String* name) {
    // A slot is unnamed while it still holds the default name's pointer, so the first real name
    // wins.
    if (index < 0 || index >= namedCount_ || names()[index] != defaultName_) return;
    names()[index] = name;
}

bool MethodDebugInfo::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    sourceFile_.trace(gc);
    defaultName_.trace(gc);
    for (int32_t i = 0; i < namedCount_; ++i) names()[i].trace(gc);
    return false;
}

}  // namespace vexcore
