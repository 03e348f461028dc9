// Fuzz entry for the XML parser and serializer: the first byte picks the settings, the rest is the
// text. Every input must either parse or raise a TypeError, and what parses must serialize and parse
// back without crashing.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tests/fuzz/BareFuzzCore.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ScriptExceptionUnwind.h"
#include "vm/core/StackAddress.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/xml/XMLContext.h"
#include "vm/xml/XMLNode.h"
#include "vm/xml/XMLSerializer.h"
#include "vm/xml/XMLTreeBuilder.h"

namespace {

using namespace vexcore;

class FuzzTypeError final : public ErrorClass {
public:
    using ErrorClass::ErrorClass;
    Atom constructError(String*, int32_t id) override { return VmCore::intToAtom(id); }
};

// Parses, and on success writes the result and parses that again.
void parseAndWrite(BareFuzzCore& core, XMLContext& context, String* text) {
    try {
        XMLNode* node = XMLTreeBuilder::toXML(context, text);
        String* written = XMLSerializer::toXMLString(context, node);
        (void)XMLTreeBuilder::toXMLList(context, written);
        (void)XMLSerializer::toString(context, node);
    } catch (const ScriptExceptionUnwind&) {
        (void)core.thrower.takeException();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    runOnBareFuzzCore([&](BareFuzzCore& core) {
        core.setStackLimit(stackAddress() - 256 * 1024);
        FuzzTypeError typeError(core.thrower);
        XMLContext context(core, typeError, core.publicNamespace());
        context.defaultNamespace = core.publicNamespace();
        const uint8_t switches = data[0];
        context.settings.ignoreComments = (switches & 1) != 0;
        context.settings.ignoreProcessingInstructions = (switches & 2) != 0;
        context.settings.ignoreWhitespace = (switches & 4) != 0;
        context.settings.prettyPrinting = (switches & 8) != 0;
        context.settings.prettyIndent = (switches >> 4 & 3) - 1;
        context.compatibility.flags = (switches & 64) != 0 ? XMLContext::kNoNulTruncation : 0;
        if ((switches & 128) != 0) context.compatibility.flags |= XMLContext::kStrictEndTagNamespace;
        String* text = core.newStringUTF8(reinterpret_cast<const char*>(data + 1), static_cast<int32_t>(size - 1));
        parseAndWrite(core, context, text);
    });
    return 0;
}
