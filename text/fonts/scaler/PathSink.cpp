/*
 * Calls sendSegment on the base type, so the sink's overrides run.
 */
#include "text/fonts/scaler/PathSink.h"

namespace lumio::fonts {

void PathSink::send(const PathSegment& segment) { sendSegment(*this, segment); }

}  // namespace lumio::fonts
