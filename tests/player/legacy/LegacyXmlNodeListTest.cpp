#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/legacy/xml/LegacyXmlStatus.h"
#include "tests/player/legacy/LegacyLoadingFixture.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kNodeListClass = 300;

class LegacyXmlNodeListTest : public LegacyLoadingFixture {
protected:
    // Reads the text into a new array; answers the result and writes each record as
    // "type:value[/][ name=value...]".
    ScriptAtom read(const char* xml, bool ignoreWhite, std::vector<std::string>* records) {
        ScriptObject* nodes = newArray({});
        const ScriptAtom result =
            callNative(kNodeListClass, 0, objectValue(newObject()), {text(xml), objectValue(nodes), ScriptAtom::boolean(ignoreWhite)});
        for (int32_t i = 0;; ++i) {
            RCScriptAtom element;
            nodes->getElement(i, element);
            ScriptObject* node = NativeCallRecord::objectOfValue(element);
            if (node == nullptr) break;
            std::string shown = std::to_string(static_cast<int>(numberOf(slotValue(*node, "type")))) + ":" +
                                textOf(slotValue(*node, "value"));
            if (slotValue(*node, "empty").toBoolean(runtime())) shown += "/";
            ScriptObject* attributes = NativeCallRecord::objectOfValue(slotValue(*node, "attrs"));
            EXPECT_NE(attributes, nullptr);
            for (uint32_t s = 0; attributes != nullptr && s < attributes->slotCount(); ++s) {
                ScriptVariable* slot = attributes->slot(s);
                if (slot == nullptr || !slot->hasName()) continue;
                shown += " " + textOf(slot->getNameAtom()) + "=" + textOf(slot->value.unwrapped());
            }
            records->push_back(shown);
        }
        return result;
    }
    ScriptAtom slotValue(ScriptObject& object, const char* slotName) {
        ScriptVariable* slot = object.findSlotExact(name(slotName));
        return slot != nullptr ? ScriptAtom(slot->value.unwrapped()) : ScriptAtom::undefined();
    }
};

TEST_F(LegacyXmlNodeListTest, EachTokenBecomesARecordInOrder) {
    struct Case {
        const char* xml;
        bool ignoreWhite;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        // Two elements: the white space between them is a text token unless ignored.
        {"<a x=\"1\" y='2'>t</a> <b/>", true, {"1:a y=2 x=1", "3:t", "1:/a", "1:b/"}},
        {"<a x=\"1\" y='2'>t</a> <b/>", false, {"1:a y=2 x=1", "3:t", "1:/a", "3: ", "1:b/"}},
        // References are decoded in text and attribute values.
        {"<p q=\"&quot;&#65;\">&lt;&amp;&gt;</p>", true, {"1:p q=\"A", "3:<&>", "1:/p"}},
        // Declarations keep their text as it stands; a CDATA section gives its content.
        {"<?xml version=\"1.0\"?><!DOCTYPE d><![CDATA[<x>]]>", true,
         {"4:<?xml version=\"1.0\"?>", "5:<!DOCTYPE d>", "6:<x>"}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> records;
        const ScriptAtom result = read(c.xml, c.ignoreWhite, &records);
        EXPECT_EQ(numberOf(result), 0) << c.xml;
        EXPECT_EQ(records, c.records) << c.xml;
    }
}

TEST_F(LegacyXmlNodeListTest, AMalformedTextAnswersTheStatusAndKeepsTheRecordsBeforeIt) {
    struct Case {
        const char* xml;
        LegacyXmlStatus status;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"<a>x<!-- open", LegacyXmlStatus::kUnterminatedComment, {"1:a", "3:x"}},
        {"<a b=\"1>", LegacyXmlStatus::kUnterminatedAttributeValue, {}},
        {"<a><![CDATA[x", LegacyXmlStatus::kUnterminatedCdata, {"1:a"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> records;
        const ScriptAtom result = read(c.xml, true, &records);
        EXPECT_EQ(numberOf(result), static_cast<double>(c.status)) << c.xml;
        EXPECT_EQ(records, c.records) << c.xml;
    }
}

TEST_F(LegacyXmlNodeListTest, WrongArgumentsDoNothing) {
    ScriptObject* nodes = newArray({});
    const std::vector<std::vector<ScriptAtom>> calls = {
        {text("<a/>"), objectValue(nodes)},
        {text("<a/>"), objectValue(nodes), ScriptAtom::boolean(true), ScriptAtom::boolean(true)},
        {text("<a/>"), text("not an array"), ScriptAtom::boolean(true)},
    };
    for (const std::vector<ScriptAtom>& args : calls) {
        EXPECT_TRUE(callNative(kNodeListClass, 0, objectValue(newObject()), args).isUndefined()) << args.size();
    }
    EXPECT_EQ(nodes->getLength(), 0);
    EXPECT_EQ(nodes->findSlotExact(name("0")), nullptr);
}

}  // namespace
}  // namespace lumio::testing
