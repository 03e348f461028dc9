/*
 * Maps a native class id to the dispatcher that serves its methods, through a constant table
 * scanned from the front. LegacyRuntime::makeNativeFunction scans once per class id, caches the
 * position, and indexes the same table with it to give the new function object its dispatcher. The
 * table never changes at run time, which is what keeps a cached position valid.
 */
#include "player/legacy/natives/LegacyNativeClassTable.h"

#include "player/legacy/LegacyDate.h"
#include "player/legacy/natives/IntervalNatives.h"
#include "player/legacy/natives/LegacyArrayNatives.h"
#include "player/legacy/natives/LegacyBitmapDataNatives.h"
#include "player/legacy/natives/LegacyButtonNatives.h"
#include "player/legacy/natives/LegacyColorNative.h"
#include "player/legacy/natives/LegacyColorTransform.h"
#include "player/legacy/natives/LegacyDataTransfer.h"
#include "player/legacy/natives/LegacyDisplacementMapFilter.h"
#include "player/legacy/natives/LegacyDrawingNatives.h"
#include "player/legacy/natives/LegacyExternalInterface.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "player/legacy/natives/LegacyGlobalNatives.h"
#include "player/legacy/natives/LegacyGradientFilters.h"
#include "player/legacy/natives/LegacyImeNatives.h"
#include "player/legacy/natives/LegacyInputNatives.h"
#include "player/legacy/natives/LegacyLocalConnectionNatives.h"
#include "player/legacy/natives/LegacyMatrixFilters.h"
#include "player/legacy/natives/LegacyMovieClipLoader.h"
#include "player/legacy/natives/LegacyMovieClipNatives.h"
#include "player/legacy/natives/LegacyObjectNatives.h"
#include "player/legacy/natives/LegacyPlayerNatives.h"
#include "player/legacy/natives/LegacySelectionNatives.h"
#include "player/legacy/natives/LegacyShadowFilters.h"
#include "player/legacy/natives/LegacySharedObjectNatives.h"
#include "player/legacy/natives/LegacySoundNatives.h"
#include "player/legacy/natives/LegacyStageNatives.h"
#include "player/legacy/natives/LegacyStringNatives.h"
#include "player/legacy/natives/LegacyStyleSheetNatives.h"
#include "player/legacy/natives/LegacyTextFieldNatives.h"
#include "player/legacy/natives/LegacyTextFormatNatives.h"
#include "player/legacy/natives/LegacyTextSnapshot.h"
#include "player/legacy/natives/LegacyTransform.h"
#include "player/legacy/natives/LegacyUrlSandboxQuery.h"
#include "player/legacy/natives/LegacyVideoNatives.h"
#include "player/legacy/natives/LegacyXmlNodeList.h"
#include "player/legacy/xml/LegacyXmlNatives.h"
#include "player/legacy/xmlsocket/LegacyXmlSocketNatives.h"

namespace lumio {

namespace {

// Classes whose dispatchers are not written yet: their function objects exist and every call answers
// undefined, as an index a dispatcher does not serve does.
constexpr NativeDispatcher notBuiltNativeClass = ignoreNativeCall;

// Each LEGACY_NATIVE_CLASS line of the included list becomes one row, so the order of that list is
// the scan order.
constexpr LegacyNativeClassEntry kTable[] = {
#define LEGACY_NATIVE_CLASS(id, dispatcher) {id, dispatcher},
#include "player/legacy/natives/LegacyNativeClasses.def"
};

// This checks the number of rows only; a repeated id would still compile, and the scan would then
// find just its first row.
static_assert(std::size(kTable) == kLegacyNativeClassCount, "the table has one entry per native class");

}  // namespace

// The record's result stays as the caller set it, which callNativeFunction makes undefined.
void ignoreNativeCall(NativeCallRecord*) {}

void textRendererSettingsNative(NativeCallRecord*) {}

std::span<const LegacyNativeClassEntry, kLegacyNativeClassCount> legacyNativeClassTable() { return kTable; }

int32_t scanLegacyNativeClassTable(uint32_t classId) {
    for (int32_t position = 0; position < kLegacyNativeClassCount; ++position) {
        // Both sides are compared as 32 bits, so a row with id 0x100000065 would match class 101
        // (0x65).
        if (static_cast<uint32_t>(kTable[position].classId) == classId) return position;
    }
    // makeNativeFunction caches this answer too, and then makes no function for the class.
    return -1;
}

}  // namespace lumio
