// The slots of a shared object through its file image: every name written reads back as itself in
// both encodings, and a name the file cannot hold (a lone surrogate, as a stored file's bytes ED BB BF
// read; more bytes than an AMF0 name length) makes the write fail rather than store another name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/sharedobject/SharedObjectSlots.h"
#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/core/ScriptObject.h"

namespace lumio {
namespace {

using vexcore::ScriptObject;
using vexcore::String;

class SharedObjectSlotsTest : public vexcore::testing::ToplevelTest {
protected:
    // Whether encoding data as the object "game" raised a script error; the image in *image otherwise.
    bool encodeFails(ScriptObject* data, uint32_t encoding, std::vector<uint8_t>* image) {
        bool wrote = false;
        return !vexcore::catchScriptException(
            core(), [&] { *image = encodeSharedObjectImage(toplevel(), "game", encoding, {}, data, nullptr, &wrote); },
            [](vexcore::ScriptException*) {});
    }
};

TEST_F(SharedObjectSlotsTest, NamesReadBackAsWritten) {
    struct Case {
        std::u16string name;
        bool amf0Writable;
        bool amf3Writable;
    };
    const Case cases[] = {{u"score", true, true},
                          {u"caf\u00e9", true, true},
                          {u"\u4e2d\u6587", true, true},
                          {u"a\U0001F600", true, true},
                          {u"\xDEFF", false, false},
                          {u"x\xD800y", false, false},
                          // 65,535 bytes are the longest name AMF0 holds.
                          {std::u16string(21845, u'\u4e2d'), true, true},
                          {std::u16string(21845, u'\u4e2d') + u"a", false, true}};
    for (const uint32_t encoding : {0u, kSharedObjectAmf3Encoding}) {
        for (const Case& c : cases) {
            String* name = core().internString(core().newStringUTF16(c.name.data(), static_cast<int32_t>(c.name.size())));
            ScriptObject* data = toplevel().newObject();
            data->setAtomProperty(name->toAtom(), vexcore::VmCore::intToAtom(1));
            std::vector<uint8_t> image;
            const bool failed = encodeFails(data, encoding, &image);
            const bool writable = encoding == kSharedObjectAmf3Encoding ? c.amf3Writable : c.amf0Writable;
            EXPECT_EQ(failed, !writable) << encoding << " " << c.name.size();
            if (failed) continue;
            ScriptObject* back = toplevel().newObject();
            ASSERT_TRUE(readSharedObjectSlots(toplevel(), image, "game", back));
            EXPECT_TRUE(back->hasAtomProperty(name->toAtom())) << encoding << " " << c.name.size();
        }
    }
}

TEST_F(SharedObjectSlotsTest, StoredNameWithEncodedSurrogateIsNotRewrittenAsAnother) {
    // A stored file found by fuzzing: AMF3 slots whose one name holds ED BB BF, read as U+DEFF.
    const std::vector<uint8_t> file = {
        0x00, 0xbf, 0x00, 0x00, 0x00, 0x43, 0x54, 0x43, 0x53, 0x4f, 0x00, 0x03, 0x00, 0x04, 0x66, 0x75, 0x7a,
        0x7a, 0x4e, 0x31, 0x30, 0x5f, 0x5f, 0x63, 0x78, 0x78, 0x61, 0x62, 0x8e, 0x76, 0x31, 0x31, 0x37, 0x5f,
        0x5f, 0x63, 0x6c, 0x61, 0x73, 0x31, 0x37, 0x5f, 0x00, 0xed, 0xbb, 0xbf, 0x00, 0x00, 0x5f, 0x63, 0xff,
        0xff, 0xff, 0xff, 0xbb, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x4f, 0x00,
        0x03, 0x00, 0x04, 0x66, 0x75, 0x7a, 0x7a, 0x4e, 0x5f, 0x63, 0x78, 0x78, 0x61, 0x62, 0x8e, 0x76, 0x33,
        0x39, 0x39, 0x5f, 0x5b, 0x63, 0x6c, 0x61, 0x73, 0x03, 0x03, 0xe7, 0xf0, 0x80, 0x08, 0x6b, 0x01, 0x01};
    ScriptObject* read = toplevel().newObject();
    ASSERT_TRUE(readSharedObjectSlots(toplevel(), file, "fuzz", read));
    ASSERT_GT(read->nextNameIndex(0), 0);
    std::vector<uint8_t> image;
    EXPECT_TRUE(encodeFails(read, kSharedObjectAmf3Encoding, &image));
}

}  // namespace
}  // namespace lumio
