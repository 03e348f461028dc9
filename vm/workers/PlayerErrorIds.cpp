/*
 * Builds the table of worker and channel errors at compile time, so one constant instance serves
 * all callers; ids and names repeat PlayerErrorId and have to change together with it.
 */
#include "vm/workers/PlayerErrorIds.h"

namespace vexcore {

namespace {

constexpr ErrorTable::Entry kWorkerErrors[] = {
    {3732, "WorkerTerminateOnlyBackground", "Worker.terminate is only available for background workers."},
    {3736, "ChannelNotSender", "MessageChannel is not a sender."},
    {3737, "ChannelNotReceiver", "MessageChannel is not a receiver."},
    {3738, "ChannelClosed", "MessageChannel is closed."},
};

constexpr ErrorTable kWorkerErrorTable{kWorkerErrors};

}  // namespace

const ErrorTable& workerErrorTable() { return kWorkerErrorTable; }

}  // namespace vexcore
