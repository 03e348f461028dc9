// Where the interpreter keeps Numbers in boxes of a method's frame (FrameNumberBoxes, found as the
// method is verified): only where no reader of the value can keep it. The values themselves are
// checked end to end by tests/script/basics/frame_numbers.ls against Node.
#include <string>
#include <string_view>

#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/core/FrameNumberBoxes.h"
#include "vm/core/InstructionDecoder.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScriptEnv.h"

namespace vexcore::testing {
namespace {

class FrameNumberBoxesTest : public ScriptFixture {
protected:
    // The mnemonics of the instructions of method name whose results its frame keeps, then "r<n>" for
    // each register that keeps its own box, space-separated ("" when the method keeps nothing). The
    // interpreter's form of the question, by the distance from an instruction's operands, is checked
    // to answer the same at every instruction.
    std::string kept(std::string_view name) {
        MethodInfo* info = method(name);
        if (info == nullptr || info->frameNumberBoxes() == nullptr) return "";
        const uint8_t* facts = info->frameNumberBoxes();
        const std::span<const uint8_t> code(info->pool()->blockBytes() + info->codePos(), info->codeLength());
        const InstructionDecoder decoder(code);
        const intptr_t distance = FrameNumberBoxes::resultDistance(facts, code.data());
        EXPECT_NE(distance, 0);
        std::string out;
        const auto add = [&](std::string_view word) { out += (out.empty() ? "" : " ") + std::string(word); };
        for (uint32_t pc = 0; pc < code.size();) {
            DecodedInstruction instruction;
            if (decoder.decode(pc, instruction) != DecodeStatus::kOk) break;
            const bool keeps = FrameNumberBoxes::keepsResult(facts, pc);
            EXPECT_EQ(FrameNumberBoxes::keepsResultAtDistance(code.data() + pc + 1, distance), keeps)
                << name << " at " << pc;
            if (keeps) add(instruction.info().mnemonic);
            pc = instruction.nextOffset();
        }
        const int32_t locals = info->getSignature()->localCount();
        for (int32_t reg = 0; reg < locals; ++reg) {
            if (FrameNumberBoxes::keepsRegister(facts, static_cast<uint32_t>(reg))) add("r" + std::to_string(reg));
        }
        return out;
    }
};

TEST_F(FrameNumberBoxesTest, OnlyValuesThatNoReaderKeepsLiveInTheFrame) {
    ASSERT_EQ(run({"import lumio.utils.ByteArray;\n"
                   "class P { public var x:Number = 0.5; public var any:* = null; public var n:int = 0; }\n"
                   "function chain(a:P, b:P):Number { var d:Number = a.x - b.x; return d * d + a.x * 0.5; }\n"
                   "function typedStores(a:P, x:Number):void { a.x = x * 1.5; a.n = x * 2.5; a.x -= x / 3; }\n"
                   "function untypedStore(a:P, x:Number):void { a.any = x * 1.5; }\n"
                   "function argument(x:Number):Number { return Math.sqrt(x * 2.5); }\n"
                   "function overridable(b:ByteArray, x:Number):* { return b.writeDouble(x * 2.5); }\n"
                   "function pushed(list:Array, x:Number):void { var t:Number = x * 2; list.push(t); }\n"
                   "function copied(x:Number):Number { var a:Number = x * 2; var b:Number = a; return b + a; }\n"
                   "function assigned(x:Number):Number { var a:Number; var b:Number = a = x * 1.5; return a + b; }\n"
                   "function joined(x:Number, c:Boolean):Number { return (c ? x * 1.5 : x * 2.5) + 1; }\n"
                   "function compared(x:Number):Boolean { return x * 1.5 < x / 2; }\n"
                   "function vector(v:Vector.<Number>, i:int):void { v[i] = v[i] * 0.5 + v[i + 1]; }\n"
                   "function captured(x:Number):Function { var t:Number = x * 2; return function ():Number { return t; }; }\n"
                   "var p:P = new P(); var q:P = new P(); var v:Vector.<Number> = new Vector.<Number>(3);\n"
                   "chain(p, q); typedStores(p, 2); untypedStore(p, 2); argument(2); overridable(new ByteArray(), 2); pushed([], 2); copied(2);\n"
                   "assigned(2); joined(2, true); compared(2); vector(v, 0); captured(2);\n"}),
              "");
    struct Case {
        std::string_view method;
        std::string_view kept;
    };
    const Case cases[] = {
        // Field reads, arithmetic and a register read as numbers only; the returned sum is copied out.
        {"chain", "getproperty getproperty subtract multiply getproperty multiply add r3"},
        // Stores into Number and int fields convert: every operand and result stays in the frame.
        {"typedStores", "multiply multiply getproperty divide subtract"},
        // An untyped field and an array keep what they are given; a native that declares its
        // parameter Number converts its argument, unless a subclass may override it with script that
        // keeps the value; a return copies its value out of the frame.
        {"untypedStore", ""},
        {"argument", "multiply callproperty"},
        {"overridable", "callproperty"},
        {"pushed", ""},
        // A register copied into another is copied by value; a duplicated value escapes.
        {"copied", "multiply add r2 r3"},
        {"assigned", "add r2 r3 r4"},
        // Values left on the stack where branches join are not followed.
        {"joined", "add"},
        {"compared", "multiply divide"},
        // A Vector.<Number>'s elements are read into the frame and stored as doubles.
        {"vector", "getproperty multiply getproperty add"},
        // A variable a closure captures lives in a Number slot of the activation (which r2 holds).
        {"captured", "multiply r2"},
    };
    for (const Case& c : cases) EXPECT_EQ(kept(c.method), c.kept) << c.method;
}

TEST_F(FrameNumberBoxesTest, TheFrameHasRoomForTheBoxesOnlyWhereTheMethodKeepsNumbers) {
    ASSERT_EQ(run({"function keeps(x:Number):Number { return x * 1.5 + 2; }\n"
                   "function none(list:Array, s:String):void { list.push(s); }\n"
                   "keeps(2); none([], \"a\");\n"}),
              "");
    for (const std::string_view name : {"keeps", "none"}) {
        const ResolvedSignature* signature = method(name)->getSignature();
        const int32_t plain = signature->localCount() + signature->scopeRange() + signature->maxStack();
        const int32_t boxes = method(name)->frameNumberBoxes() != nullptr
                                  ? FrameNumberBoxes::frameWords(signature->maxStack(), signature->localCount())
                                  : 0;
        EXPECT_EQ(signature->frameSize(), plain + boxes) << name;
    }
    EXPECT_NE(method("keeps")->frameNumberBoxes(), nullptr);
    EXPECT_EQ(method("none")->frameNumberBoxes(), nullptr);
}

}  // namespace
}  // namespace vexcore::testing
