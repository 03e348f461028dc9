// The natives of lumio.xml: the token record XMLTag, the pull reader XMLParser over the VM's XML
// scanner, and XMLNode.escapeXML, which escapes as the legacy XML model does.
#include <optional>
#include <string>

#include "api_glue.h"
#include "platform/gc/GC.h"
#include "player/legacy/xml/LegacyXmlNode.h"
#include "api/xml/XmlParserObjects.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/CoreStrings.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/XMLScanTag.h"

namespace vexcore {

// ---- XMLTag -------------------------------------------------------------------------------------------

ScriptObject* XMLTagObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) XMLTagObject(instances, classObject->prototypePtr());
}

bool XMLTagObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        value.trace(gc);
        attrs.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

uint32_t XMLTag_get_type(MethodEnv* /*env*/, XMLTagObject* self) { return self->type; }
void XMLTag_set_type(MethodEnv* /*env*/, XMLTagObject* self, uint32_t value) { self->type = value; }
bool XMLTag_get_empty(MethodEnv* /*env*/, XMLTagObject* self) { return self->empty; }
void XMLTag_set_empty(MethodEnv* /*env*/, XMLTagObject* self, bool value) { self->empty = value; }
String* XMLTag_get_value(MethodEnv* /*env*/, XMLTagObject* self) { return self->value.get(); }
void XMLTag_set_value(MethodEnv* /*env*/, XMLTagObject* self, String* value) { self->value = value; }
Atom XMLTag_get_attrs(MethodEnv* /*env*/, XMLTagObject* self) { return self->attrs.get(); }
void XMLTag_set_attrs(MethodEnv* /*env*/, XMLTagObject* self, Atom value) { self->attrs.set(self->gc(), value); }

// ---- XMLParser ----------------------------------------------------------------------------------------

ScriptObject* XMLParserObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) XMLParserObject(instances, classObject->prototypePtr());
}

bool XMLParserObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) source_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

void XMLParserObject::startParse(String* source, bool ignoreWhite) {
    auto scanner = std::make_unique<XMLScanner>(*core(), source, false);
    scanner->ignoreWhitespace = ignoreWhite;
    source_ = source;
    scanner_ = std::move(scanner);
}

void XMLParser_startParse(MethodEnv* env, XMLParserObject* self, String* source, bool ignoreWhite) {
    if (source == nullptr) env->toplevel()->throwTypeErrorNullParameter("source");
    self->startParse(source, ignoreWhite);
}

// The tag comes as a value: the class's own type is not known to the glue where XMLParser is declared.
int32_t XMLParser_getNext(MethodEnv* env, XMLParserObject* self, Atom tagValue) {
    auto* tag = isObjectAtom(tagValue) ? dynamic_cast<XMLTagObject*>(atomObject(tagValue)) : nullptr;
    if (tag == nullptr) env->toplevel()->throwTypeErrorNullParameter("tag");
    XMLScanner* scanner = self->scanner();
    if (scanner == nullptr) env->toplevel()->throwTypeErrorNullParameter("parser");
    XMLScanTag token(self->gc());
    const XMLScanResult status = scanner->getNext(token);
    if (status != XMLScanResult::kToken) return static_cast<int32_t>(status);
    tag->type = static_cast<uint32_t>(token.type);
    tag->empty = token.empty;
    tag->value = token.text;
    Atom attrs = kNullObjectAtom;
    if (token.attributeCount() > 0) {
        ScriptObject* object = env->toplevel()->newObject();
        VmCore& core = *env->core();
        for (uint32_t i = 0; i < token.attributeCount(); ++i) {
            object->setAtomProperty(stringAtom(core.internString(token.attributeName(i))),
                                    stringAtom(token.attributeValue(i)));
        }
        attrs = objectAtom(object);
    }
    tag->attrs.set(tag->gc(), attrs);
    return 0;
}

// ---- XMLNode ------------------------------------------------------------------------------------------

String* XMLNode_static_escapeXML(MethodEnv* env, ClassClosure* /*cls*/, String* value) {
    VmCore& core = *env->core();
    if (value == nullptr) return core.constant(CoreString::kEmpty);
    const std::optional<std::u16string> escaped = lumio::LegacyXmlNode::escapedUnits(
        static_cast<uint32_t>(value->length()),
        [value](uint32_t i) { return static_cast<char16_t>(value->codeUnitAt(static_cast<int32_t>(i))); });
    if (!escaped) return value;
    return core.newStringUTF16(escaped->data(), static_cast<int32_t>(escaped->size()));
}

}  // namespace vexcore
