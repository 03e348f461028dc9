/*
 * Reports the record's three collected references to the collector in one pass, ignoring the
 * cursor.
 */
#include "display/list/SObjectAuxiliaryData.h"

#include "display/list/SObject.h"

namespace lumio {

bool SObjectAuxiliaryData::trace(pelgc::GC* gc, std::size_t) {
    maskPartner.trace(gc);
    dropTarget.trace(gc);
    buttonHitState.trace(gc);
    return false;
}

}  // namespace lumio
