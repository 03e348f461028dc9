#pragma once

namespace vexcore {

class PoolObject;
class VmCore;

// Whether a block uses the sampler's script interface: it names a function of the lumio.sampler
// package that another block of the core defines. Such a program reads invocation counts and samples
// of calls made before it asks, so the sampler watches calls from the moment the block is parsed.
[[nodiscard]] bool usesSamplerInterface(VmCore& core, PoolObject& pool);

}  // namespace vexcore
