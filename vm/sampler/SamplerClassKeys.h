#pragma once

namespace vexcore {

// The keys under which a core's wrapper table holds the sampler's class objects (made by the engine API
// block), so that natives can make objects of them.
struct SamplerClassKeys {
    static const char kSampleBufferIterator;
    static const char kMemberNameIterator;
};

}  // namespace vexcore
