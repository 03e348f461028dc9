/*
 * Defines the bytes whose addresses, not values, identify the sampler's class objects.
 */
#include "vm/sampler/SamplerClassKeys.h"

namespace vexcore {

const char SamplerClassKeys::kSampleBufferIterator = 0;
const char SamplerClassKeys::kMemberNameIterator = 0;

}  // namespace vexcore
