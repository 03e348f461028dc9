/*
 * Passes the reports of a sound load on to the script object that asked for it, which a pending
 * request holds as its target. Each report looks that target up again and does nothing once the
 * target or the runtime is gone.
 */
#include "player/vm/LegacySoundLoadEvents.h"

#include <algorithm>
#include <climits>

#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptAtom.h"
#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/legacy/natives/LegacySoundNatives.h"

namespace lumio {

LegacySoundLoadEvents::LegacySoundLoadEvents(LegacyRuntime& runtime, ScriptObject& sound)
    : runtime_(runtime), hold_(std::make_unique<LegacyPendingRequest>(runtime)) {
    hold_->setTarget(&sound);
}

// Defined here because the header only declares LegacyPendingRequest, and the unique_ptr needs the
// full type to delete it.
LegacySoundLoadEvents::~LegacySoundLoadEvents() = default;

void LegacySoundLoadEvents::soundBytesArrived(std::span<const uint8_t> bytes, bool whole) {
    ScriptObject* sound = hold_->target();
    if (sound == nullptr || !LegacyRuntime::isLive(&runtime_)) return;
    // Clamped before the cast, so a span longer than INT32_MAX passes its first INT32_MAX bytes
    // and not a wrapped length.
    const auto length = static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX));
    legacySoundDataArrived(runtime_, *sound, bytes.data(), length,
                           whole ? Id3TagWatch::Phase::kWholeSound : Id3TagWatch::Phase::kStreamChunk);
}

void LegacySoundLoadEvents::soundLoadEnded(bool success) {
    ScriptObject* sound = hold_->target();
    if (sound == nullptr || !LegacyRuntime::isLive(&runtime_)) return;
    const ScriptAtom loaded = ScriptAtom::boolean(success);
    callLegacyEvent(runtime_, *sound, "onLoad", &loaded, 1);
}

}  // namespace lumio
