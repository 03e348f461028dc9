#include "vm/core/TextBuilder.h"

#include "vm/core/StringLimits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

TextBuilder::TextBuilder(VmCore* core) : TextWriter(core, &stream_), stream_(core->gc()) {}

String* TextBuilder::toString() const {
    const std::string_view written = text();
    return core()->newStringUTF8(written.data(), checkedLength(written.size()));
}

}  // namespace vexcore
