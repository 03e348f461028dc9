#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class SObject;

// The "filters" of legacy clips: the filter list of the node's cache target as a new Array of legacy
// filter objects (empty without filters), and its replacement by the filter objects of an Array
// argument (anything else leaves no filters). A node with filters draws through its cache.
void getClipFilters(NativeCallRecord& call, SObject& node);
void setClipFilters(NativeCallRecord& call, SObject& node);

}  // namespace lumio
