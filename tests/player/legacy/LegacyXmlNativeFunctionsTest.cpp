#include <memory>
#include <string>
#include <vector>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptAccessorRecord.h"
#include "player/legacy/xml/LegacyXmlDocument.h"
#include "player/legacy/xml/LegacyXmlNatives.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio {
namespace {

constexpr uint32_t kXmlClass = 253;

// The XML natives as scripts reach them: function objects of class 253 made by the native table and
// called with their arguments on a value stack.
class LegacyXmlNativeFunctionsTest : public testing::LegacyRuntimeFixture {
protected:
    void SetUp() override {
        LegacyRuntimeFixture::SetUp();
        stack_ = std::make_unique<LumioScriptStack>(&gc());
    }
    void TearDown() override {
        stack_.reset();
        LegacyRuntimeFixture::TearDown();
    }

    [[nodiscard]] static ScriptAtom value(ScriptObject* object) {
        ScriptAtom atom;
        atom.makeObject(object);
        return atom;
    }
    [[nodiscard]] ScriptAtom string(const char* text) {
        ScriptAtom atom;
        atom.makeString(runtime(), text, 10);
        return atom;
    }
    [[nodiscard]] std::string text(ScriptAtom atom) {
        char* bytes = atomToString16(runtime(), atom).rep().toUTF8();
        std::string result = bytes != nullptr ? bytes : "";
        pelgc::systemFree(bytes);
        return result;
    }
    // Calls method m of the XML class on self, the arguments pushed last first, and pops what the call
    // pushed (the new object when constructing).
    ScriptAtom call(LegacyXmlMethod method, ScriptAtom self, const std::vector<ScriptAtom>& args,
                    bool constructing = false) {
        ScriptAtom function;
        EXPECT_TRUE(runtime().makeNativeFunction(kXmlClass, static_cast<uint32_t>(method), constructing, &function));
        return callFunction(*function.objectValue(), self, args, constructing);
    }
    ScriptAtom callFunction(ScriptObject& function, ScriptAtom self, const std::vector<ScriptAtom>& args,
                            bool constructing = false) {
        for (auto arg = args.rbegin(); arg != args.rend(); ++arg) stack_->push(*arg);
        const uint32_t below = stack_->top() - static_cast<uint32_t>(args.size());
        EXPECT_TRUE(runtime().callNativeFunction(function, *stack_, static_cast<int32_t>(args.size()), self,
                                                 constructing, nullptr));
        EXPECT_EQ(stack_->top(), below + 1);
        return stack_->pop().unwrapped();
    }
    // A new XML object as "new XML(source)" makes it: a plain object whose prototype stands for the
    // class's.
    ScriptObject* newDocument(ScriptObject* prototype, const char* source) {
        ScriptObject* object = newObject();
        EXPECT_TRUE(object->setPrototype(value(prototype), 0));
        const ScriptAtom made = call(LegacyXmlMethod::kXMLConstructor, value(object), {string(source)}, true);
        EXPECT_EQ(made.objectValue(), object);
        return object;
    }
    // Reads a property through the getter the installed list put on the prototype.
    ScriptAtom read(ScriptObject* prototype, ScriptAtom self, const char* property) {
        ScriptAccessorRecord* record = prototype->findAccessorRecord(name(property));
        if (record == nullptr) {
            ADD_FAILURE() << property << " is not installed";
            return ScriptAtom::undefined();
        }
        return callFunction(*record->getter.objectValue(), self, {});
    }

    std::unique_ptr<LumioScriptStack> stack_;
};

// The constructor binds the object and parses; the methods edit the tree and write its markup.
TEST_F(LegacyXmlNativeFunctionsTest, MethodsCalledThroughTheTableEditAndWriteTheDocument) {
    ScriptObject* prototype = newObject();
    ScriptObject* xml = newDocument(prototype, "<a><b/></a>");
    EXPECT_EQ(xml->kind(), ScriptObjectKind::kXML);
    EXPECT_EQ(runtime().nativeInstancesCreated, 1);
    EXPECT_EQ(text(call(LegacyXmlMethod::kToString, value(xml), {})), "<a><b /></a>");

    const ScriptAtom element = call(LegacyXmlMethod::kCreateElement, value(xml), {string("c")});
    ASSERT_NE(LegacyXmlNode::fromValue(element), nullptr);
    EXPECT_EQ(text(call(LegacyXmlMethod::kToString, element, {})), "<c />");
    const ScriptAtom a = read(prototype, value(xml), "firstChild");
    EXPECT_TRUE(call(LegacyXmlMethod::kAppendChild, a, {element}).isUndefined());
    EXPECT_EQ(text(call(LegacyXmlMethod::kToString, value(xml), {})), "<a><b /><c /></a>");
    EXPECT_EQ(text(call(LegacyXmlMethod::kHasChildNodes, element, {})), "false");

    EXPECT_TRUE(call(LegacyXmlMethod::kParseXML, value(xml), {string("<d>t</d>")}).isUndefined());
    EXPECT_EQ(text(call(LegacyXmlMethod::kToString, value(xml), {})), "<d>t</d>");
    EXPECT_EQ(text(read(prototype, value(xml), "status")), "0");
    // An object argument is read as its string value.
    runtime().methodResult = string("named");
    const ScriptAtom named = call(LegacyXmlMethod::kCreateElement, value(xml), {value(newObject())});
    runtime().methodResult = ScriptAtom::undefined();
    ASSERT_NE(LegacyXmlNode::fromValue(named), nullptr);
    EXPECT_EQ(text(call(LegacyXmlMethod::kToString, named, {})), "<named />");
    // A document method on a node, or a method index past the class's, answers undefined.
    EXPECT_TRUE(call(LegacyXmlMethod::kCreateElement, element, {string("e")}).isUndefined());
    EXPECT_TRUE(call(static_cast<LegacyXmlMethod>(14), value(xml), {}).isUndefined());
}

// Every runtime installs both lists: node properties read through their native getters.
TEST_F(LegacyXmlNativeFunctionsTest, PropertiesReadThroughTheInstalledLists) {
    ScriptObject* prototype = newObject();
    ScriptObject* xml = newDocument(prototype, "<r x=\"1\"><p:q xmlns:p=\"urn:p\">v</p:q></r>");
    const ScriptAtom root = read(prototype, value(xml), "firstChild");
    const ScriptAtom inner = read(prototype, root, "firstChild");
    const ScriptAtom leaf = read(prototype, inner, "lastChild");
    struct Case {
        ScriptAtom self;
        const char* property;
        const char* expected;
    };
    const Case cases[] = {
        {root, "nodeName", "r"},          {root, "nodeType", "1"},
        {inner, "localName", "q"},        {inner, "prefix", "p"},
        {inner, "namespaceURI", "urn:p"}, {leaf, "nodeValue", "v"},
        {leaf, "nodeType", "3"},          {leaf, "nodeName", "null"},
        {value(xml), "status", "0"},      {value(xml), "ignoreWhite", "false"},
    };
    for (const Case& c : cases) {
        const ScriptAtom answer = read(prototype, c.self, c.property);
        EXPECT_EQ(answer.isNull() ? "null" : text(answer), c.expected) << c.property;
    }
    EXPECT_EQ(read(prototype, leaf, "parentNode").objectValue(), inner.objectValue());
}

}  // namespace
}  // namespace lumio
