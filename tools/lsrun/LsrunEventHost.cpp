/*
 * Prints the event code's console lines and listener exceptions on standard error, flushing
 * standard output first so that the two streams keep the order in which the script wrote to them.
 */
#include "tools/lsrun/LsrunEventHost.h"

#include <cstdio>

#include "tools/lsrun/UncaughtError.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"

namespace lumio::lsrun {

LsrunEventHost::LsrunEventHost(vexcore::VmCore& core) : EventHost(core), GCObserver(core.gc()) {}

SecurityContext* LsrunEventHost::securityContextOf(const vexcore::CodeContext* /*context*/) const {
    return &securityContexts_.table().applicationContext();
}

void LsrunEventHost::consoleWriteLine(vexcore::String* line) {
    std::fflush(stdout);
    vexcore::StringUtf8Buffer bytes(line);
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.length()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void LsrunEventHost::printUncaughtException(vexcore::ScriptException* exception) {
    std::fflush(stdout);
    reportUncaughtError(core(), exception, stderr);
    // runBlocks reads this flag after the script and turns a completed run into kUncaughtError.
    reportedUncaught_ = true;
}

}  // namespace lumio::lsrun
