#include "vm/sampler/PseudoFrame.h"

#include "vm/core/VmCore.h"
#include "vm/sampler/Sampler.h"

namespace vexcore {

namespace {

String* registeredName(VmCore& core, int32_t nameIndex) {
    const Sampler* sampler = core.sampler();
    return sampler != nullptr ? sampler->fakeNameAt(nameIndex) : nullptr;
}

}  // namespace

// A null name leaves the record empty and unlinked.
PseudoFrame::PseudoFrame(VmCore& core, int32_t nameIndex) : record_(&core, registeredName(core, nameIndex)) {}

}  // namespace vexcore
