// Parses arbitrary text into a legacy XML document and writes it back. The first byte picks the
// content version (5 to 10) and white-space skipping; the rest, a byte a unit, is the text. Every node
// is then read (names, values, namespace lookups), the first child cloned deeply (its markup must be
// the original's) and, for a whole parse of content of version 7 or later, the markup read again must
// parse whole and give itself. The same text read as flat node records must give one record per
// token the tokenizer reads, and the tokenizer's status as its result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCRoot.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/legacy/LegacyRuntime.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/natives/LegacyXmlNodeList.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/legacy/xml/LegacyXmlDocument.h"
#include "player/legacy/xml/LegacyXmlReferences.h"
#include "player/legacy/xml/LegacyXmlTokenizer.h"
#include "tests/fuzz/FuzzCollector.h"

namespace {

// A runtime of the given content version. It lives as long as the heap, since the objects of an input
// (and the names only they use) die in later collections.
class VersionedLegacyRuntime final : public lumio::LegacyRuntime {
public:
    explicit VersionedLegacyRuntime(lumio::CorePlayer& player) : LegacyRuntime(player) {}

    // The next input's content version.
    void start(int32_t version) { version_ = version; }
    int32_t contentVersion() const override { return version_; }

private:
    int32_t version_ = 7;
};

std::u16string units(const lumio::LumioString16& text) { return std::u16string(text.getBuffer(), text.length()); }

// Reads every node of the tree, walking it without recursion. Answers whether the markup can read
// back as it is: names are written as they are after decoding, so an attribute name holding white
// space, '=', '>' or '&' reads back otherwise, and so does an element name ending in '/' (a tag's
// name runs to "/>", so "<r/ >" names "r/", written "<r/>": an empty "r").
bool readEveryNode(lumio::LegacyXmlNode& root) {
    bool namesReadBack = true;
    std::vector<lumio::LegacyXmlNode*> pending{&root};
    while (!pending.empty()) {
        lumio::LegacyXmlNode* node = pending.back();
        pending.pop_back();
        (void)node->getNodeValue();
        if (const std::optional<lumio::LumioString16> name = node->getNodeName()) {
            if (name->length() > 0 && name->getBuffer()[name->length() - 1] == u'/') namesReadBack = false;
        }
        if (const std::optional<lumio::LumioString16> prefix = node->prefix()) {
            (void)node->localName();
            (void)node->namespaceURI();
            (void)node->prefixForNamespace(*prefix);
        }
        if (node->firstChild() != nullptr && node->firstChild()->parentNode() != node) std::abort();
        for (uint32_t i = 0; i < node->childCount(); ++i) pending.push_back(node->childAt(i));
        lumio::ScriptObjectIterator slots(node->existingAttributes(), false);
        while (lumio::ScriptVariable* slot = slots.next()) {
            const std::u16string name = units(lumio::LumioString16(*const_cast<lumio::StringRep16*>(slot->name())));
            if (name.find_first_of(u" \t\r\n=>&") != std::u16string::npos) namesReadBack = false;
        }
    }
    return namesReadBack;
}

// Reads the 8-bit text as flat node records and checks them against the tokenizer's own reading of the
// text the records were made from.
void checkNodeList(VersionedLegacyRuntime& runtime, const std::string& bytes, bool ignoreWhite) {
    lumio::ScriptObject* nodes = runtime.newArrayObject();
    lumio::ScriptAtom args[3];
    args[0].makeString(runtime, bytes.c_str(), runtime.contentVersion());
    args[1].makeObject(nodes);
    args[2] = lumio::ScriptAtom::boolean(ignoreWhite);
    lumio::NativeCallRecord call;
    call.runtime = &runtime;
    call.argc = 3;
    call.args = args;
    lumio::legacyXmlNodeListNative(&call);
    char* text = lumio::atomToString(runtime, args[0]);
    lumio::LegacyXmlTokenizer tokenizer;
    tokenizer.init(text, runtime.contentVersion(), runtime.player().useCodePage, false, ignoreWhite);
    lumio::LegacyXmlToken token;
    int32_t tokens = 0;
    lumio::LegacyXmlStatus status = lumio::LegacyXmlStatus::kNoError;
    while ((status = tokenizer.next(token, lumio::kLegacyXmlEntities)) == lumio::LegacyXmlStatus::kNoError) ++tokens;
    pelgc::systemFree(text);
    const int32_t expected = status == lumio::LegacyXmlStatus::kEndOfDocument ? 0 : static_cast<int32_t>(status);
    if (call.result.kind() != lumio::ScriptAtom::Kind::kInteger || call.result.integerValue() != expected) std::abort();
    if (nodes->getLength() != tokens) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static lumio::ProcessGlobals globals;
    // The heap first: a player is allocated from it.
    static pelgc::GC& heap = fuzzCollector();
    static lumio::CorePlayer* player = new lumio::CorePlayer(globals, heap, nullptr);
    static VersionedLegacyRuntime* runtime = new VersionedLegacyRuntime(*player);
    const int32_t version = 5 + data[0] % 6;
    runtime->start(version);
    {
        const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
        checkNodeList(*runtime, bytes.substr(0, bytes.find('\0')), (data[0] & 0x80) != 0);
        std::u16string text;
        for (std::size_t i = 1; i < size; ++i) text.push_back(data[i]);
        lumio::LegacyXmlDocument* document = lumio::LegacyXmlDocument::create(*runtime);
        document->setIgnoreWhite((data[0] & 0x80) != 0);
        document->parseXML(lumio::LumioString16(player, text.c_str(), static_cast<int32_t>(text.size()), 7));
        const std::u16string written = units(document->toString());
        const bool namesReadBack = readEveryNode(*document);
        if (lumio::LegacyXmlNode* first = document->firstChild()) {
            if (units(first->clone(true)->toString()) != units(first->toString())) std::abort();
        }
        if (document->getStatus() == 0 && version >= 7 && namesReadBack) {
            lumio::LegacyXmlDocument* again = lumio::LegacyXmlDocument::create(*runtime);
            again->setIgnoreWhite((data[0] & 0x80) != 0);
            again->parseXML(lumio::LumioString16(player, written.c_str(), static_cast<int32_t>(written.size()), 7));
            if (again->getStatus() != 0 || units(again->toString()) != written) std::abort();
        }
    }
    fuzzCollector().collect();
    return 0;
}
