/*
 * Keeps one record pointer per thread, null until setCurrent is first called on that thread.
 */
#include "vm/workers/SafepointRecord.h"

namespace vexcore {

namespace {

thread_local SafepointRecord* currentRecord = nullptr;

}  // namespace

SafepointRecord* SafepointRecord::current() { return currentRecord; }

void SafepointRecord::setCurrent(SafepointRecord* record) { currentRecord = record; }

}  // namespace vexcore
