// The Spark decoders' process-wide tables (the decoding trees and the dequantiser table), which the
// first decoder builds and the last one's release frees: held for the whole process by the fuzz
// targets that make a decoder for each input, where building them again took most of its time. They
// stay reachable, so the leak checker sees them.
#pragma once

#include "media/video/spark/SparkCodeTables.h"
#include "media/video/spark/SparkQuantTables.h"

inline void holdSparkTables() {
    static const bool held = lumio::acquireSparkDecodingTrees() != nullptr && lumio::acquireDequantTable() != nullptr;
    (void)held;
}
