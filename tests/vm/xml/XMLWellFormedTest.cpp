#include "tests/vm/xml/XmlTestSupport.h"

namespace vexcore::testing {
namespace {

// Inputs with the verdict and tree of an independent XML parser (see make_wellformed_cases.py).
struct WellFormedCase {
    const char* input;
    bool wellFormed;
    const char* tree;
};

const WellFormedCase kCases[] = {
#include "tests/vm/xml/WellFormedCases.inc"
};

class XMLWellFormedTest : public XmlTest {
protected:
    // The dump of the independent parser: character data merged into one run, comments and
    // processing instructions left out.
    std::string mergedDump(const XMLNode* node) {
        if (!node->isElement()) return dump(node);
        std::string out = qualified(node);
        if (node->numAttributes() != 0) {
            out += "[";
            for (uint32_t i = 0; i < node->numAttributes(); ++i) out += (i ? " " : "") + dump(node->attributeAt(i));
            out += "]";
        }
        std::vector<std::string> parts;
        std::string run;
        bool inRun = false;
        for (uint32_t i = 0; i < node->numChildren(); ++i) {
            const XMLNode* child = node->childAt(i);
            if (kindIn(child->kind(), XMLKindMask::kTextLike)) {
                run += utf8(child->value());
                inRun = true;
                continue;
            }
            if (inRun) parts.push_back("'" + run + "'");
            run.clear();
            inRun = false;
            if (child->isElement()) parts.push_back(mergedDump(child));
        }
        if (inRun) parts.push_back("'" + run + "'");
        out += "(";
        for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
        return out + ")";
    }
};

TEST_F(XMLWellFormedTest, AgreesWithAnIndependentParser) {
    // Whitespace is kept, as the independent parser keeps it.
    settings().ignoreWhitespace = false;
    for (const WellFormedCase& c : kCases) {
        int32_t id = 0;
        XMLNode* node = nullptr;
        (void)errorOf([&] { node = toXML(c.input); }, &id);
        if (!c.wellFormed) {
            EXPECT_NE(id, 0) << "accepted: " << c.input;
            continue;
        }
        ASSERT_EQ(id, 0) << "refused: " << c.input;
        EXPECT_EQ(mergedDump(node), c.tree) << c.input;
        // Our own output (without indentation, which would add character data) parses back the same.
        settings().prettyPrinting = false;
        EXPECT_EQ(mergedDump(toXML(xmlString(node))), c.tree) << c.input;
        settings().prettyPrinting = true;
    }
}

}  // namespace
}  // namespace vexcore::testing
