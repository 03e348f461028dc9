/*
 * Checks how a stack trace turns into text and how a growing byte stream manages its room. The
 * fixture loads a block with one class and keeps two of its methods, which the tests place in
 * trace elements with chosen files and lines before comparing the formatted string. File-name
 * shortening and stream growth are tested directly, without a trace.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gc/GC.h"
#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/StackTrace.h"
#include "vm/core/StringOutputStream.h"
#include "vm/core/TextBuilder.h"

namespace vexcore::testing {
namespace {

class StackTraceTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        BlockModel model;
        const uint32_t move = model.method({}, 0, "move");
        const uint32_t jump = model.method({}, 0, "jump");
        model.addClass("Hero", "Object",
                       {lb::Trait::methodOf(lb::TraitKind::Method, model.name("move"), move),
                        lb::Trait::methodOf(lb::TraitKind::Method, model.name("jump"), jump)});
        model.addScript();
        pool_ = load(model.bytes());
        move_ = pool_->getMethod(move);
        jump_ = pool_->getMethod(jump);
    }
    std::string fileShown(const char* path) {
        TextBuilder out(&core());
        StackTrace::writeFileName(text(path), out);
        return std::string(out.text());
    }

    PoolObject* pool_ = nullptr;
    MethodInfo* move_ = nullptr;
    MethodInfo* jump_ = nullptr;
};

TEST_F(StackTraceTest, FramesFormatWithFilesAndLines) {
    StackTrace* trace = StackTrace::create(core(), 3);
    trace->setElement(0, move_, 12, text("src;game;Hero.ls"));
    // A null file drops the whole bracket, line number included.
    trace->setElement(1, jump_, 0, nullptr);
    trace->setElement(2, move_, 7, text("Hero.ls"));
    EXPECT_EQ(utf8(trace->format(core())),
              "\tat Hero/move()[Hero.ls:12]\n\tat Hero/jump()\n\tat Hero/move()[Hero.ls:7]");
}

TEST_F(StackTraceTest, ElementsWithoutMethodsMakeNoLine) {
    // Element 0 holds only another record and element 2 is never set; neither leaves even a blank
    // line, because newlines stand only between printed frames.
    StackTrace* trace = StackTrace::create(core(), 4);
    trace->setOtherRecord(0, 0x1234);
    trace->setElement(1, jump_, 3, nullptr);
    trace->setElement(3, move_, 4, nullptr);
    EXPECT_EQ(utf8(trace->format(core())), "\tat Hero/jump()\n\tat Hero/move()");
    EXPECT_EQ(utf8(StackTrace::create(core(), 2)->format(core())), "");
}

TEST_F(StackTraceTest, OnlyTheFirst64ElementsAreFormattedAndTheTextIsKept) {
    StackTrace* trace = StackTrace::create(core(), 70);
    // Each line number equals its element's index, so finding 63 but not 64 puts the cut right
    // after the 64th element.
    for (int32_t i = 0; i < 70; ++i) trace->setElement(i, move_, i, text("A.ls"));
    String* first = trace->format(core());
    const std::string shown = utf8(first);
    EXPECT_NE(shown.find("[A.ls:63]"), std::string::npos);
    EXPECT_EQ(shown.find("[A.ls:64]"), std::string::npos);
    gc().collect();
    EXPECT_EQ(trace->format(core()), first);
}

TEST_F(StackTraceTest, FilesShowTheirNamesWithoutFolders) {
    // The last ';' or '/' decides where the name starts, so a path that ends in one shows an empty
    // name.
    EXPECT_EQ(fileShown("C:\\src;lib;A.ls"), "A.ls");
    EXPECT_EQ(fileShown("/work/src/game/Hero.ls"), "Hero.ls");
    EXPECT_EQ(fileShown("src;;A.ls"), "A.ls");
    EXPECT_EQ(fileShown("A.ls"), "A.ls");
    EXPECT_EQ(fileShown("src/"), "");
}

TEST_F(StackTraceTest, StreamGrowsToTwiceTheNeedAndStaysTerminated) {
    StringOutputStream stream(&gc());
    EXPECT_STREQ(stream.c_str(), "");
    stream.writeBytes("0123456789", 10);
    // Ten bytes and the terminator need 11, doubled to 22. At 21 bytes the need is exactly 22 and
    // the buffer stays; one more byte needs 23, which gives 46.
    EXPECT_EQ(stream.capacity(), 22u);
    EXPECT_STREQ(stream.c_str(), "0123456789");
    stream.write("abcdefghijk");
    EXPECT_EQ(stream.length(), 21u);
    EXPECT_EQ(stream.capacity(), 22u);
    stream.write("!");
    EXPECT_EQ(stream.capacity(), 46u);
    EXPECT_STREQ(stream.c_str(), "0123456789abcdefghijk!");
}

}  // namespace
}  // namespace vexcore::testing
