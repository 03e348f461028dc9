#include "tools/lsrun/LsrunCore.h"

#include "platform/os/ThreadPrimitives.h"
#include "base/errors/PlayerErrorTable.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/ErrorMessages.h"
#include "vm/core/ErrorTable.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/StackAddress.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::lsrun {

namespace {

// Room left below the limit for the native frames that run between two stack checks.
constexpr uintptr_t kStackMargin = 256 * 1024;
// The parts of the margin that making the stack-overflow error, and then its propagation, may use.
constexpr uintptr_t kMakingReserve = 128 * 1024;
constexpr uintptr_t kPropagatingReserve = 32 * 1024;

}  // namespace

LsrunCore::LsrunCore(pelgc::GC* gc) : VmEngineCore(gc, 0) {}

int32_t LsrunCore::defaultApiVersion() { return vexcore::ApiVersions::kHighestVersion; }

void LsrunCore::interrupt(vexcore::InterpreterToplevel* toplevel, int32_t reason) {
    // A worker asked to stop ends its script with error 1513; anything else is the script timeout.
    if (reason == kWorkerTermination) toplevel->throwError(vexcore::ErrorId::WorkerTerminated);
    toplevel->throwError(vexcore::ErrorId::ScriptTimeout);
}

void LsrunCore::stackOverflow(vexcore::InterpreterToplevel* toplevel) {
    using namespace vexcore;
    if (makingOverflowError_) BlockErrorReporter::stop("stack overflow while making the stack overflow error");
    ++overflowCount_;
    // 1. Room for the error's constructor.
    setStackLimit(normalLimit_ - kMakingReserve);
    makingOverflowError_ = true;
    const Atom error = toplevel->errorClass().constructError(formatErrorMessage(errorNumber(ErrorId::StackOverflow)),
                                                             errorNumber(ErrorId::StackOverflow));
    makingOverflowError_ = false;
    // 2. Less room while it propagates, then the throw.
    setStackLimit(normalLimit_ - kPropagatingReserve);
    throwAtom(error);
}

void LsrunCore::checkStackRecovery(int32_t /*reason*/) {
    if (overflowCount_ > 0 && vexcore::stackAddress() > normalLimit_) {
        overflowCount_ = 0;
        setStackLimit(normalLimit_);
    }
}

vexcore::String* LsrunCore::getErrorMessage(int32_t id) {
    return vexcore::ErrorMessages::lookup(this, lumio::errorTableFor(id), id, true, localeIndex());
}

void LsrunCore::setStackBaseFromThread() {
    const uintptr_t lowest = platform::stackBottom();
    if (lowest != 0 && platform::stackTop() - lowest > 2 * kStackMargin) {
        normalLimit_ = lowest + kStackMargin;
        setStackLimit(normalLimit_);
    }
}

int32_t LsrunCodeContext::apiVersion() const { return vexcore::ApiVersions::kHighestVersion; }

}  // namespace lumio::lsrun
