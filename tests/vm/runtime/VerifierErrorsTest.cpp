// The verify errors that need more than a script initialiser's code to provoke: class methods,
// type names, handler tables, method flags and frame sizes of crafted blocks.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "tests/vm/runtime/VerifierTestSupport.h"
#include "vm/runtime/CodeWriter.h"
#include "vm/runtime/Verifier.h"

namespace vexcore::testing {
namespace {

namespace flags = lb::method_flags;

// A code byte for a small pool index or count.
uint8_t u8(uint32_t index) { return static_cast<uint8_t>(index); }

// Gives method a body with the given code and sizes.
lb::MethodBody& giveBody(BlockModel& model, uint32_t method, std::vector<uint8_t> code, uint32_t localCount = 2) {
    lb::MethodBody body;
    body.method = method;
    // Several cases count on these sizes: with a scope depth of 2, the pushscope and two pushwith
    // of "pushwith past the scope range" go one too far. Cases that need other limits change the
    // body after it is added.
    body.maxStack = 3;
    body.localCount = localCount;
    body.maxScopeDepth = 2;
    body.code = std::move(code);
    model.block.bodies.push_back(body);
    return model.block.bodies.back();
}

// One script whose initialiser has the given code; answers the initialiser's index.
uint32_t scriptWithCode(BlockModel& model, std::vector<uint8_t> code, uint32_t localCount = 2) {
    model.addScript();
    const uint32_t init = model.block.scripts.back().initializer;
    giveBody(model, init, std::move(code), localCount);
    return init;
}

// A class Name: Base with one instance method `m` of the given parameters; answers the class index.
uint32_t classWithMethod(BlockModel& model, std::string_view name, std::string_view base, uint32_t methodIndex,
                         bool isFinal = false, bool isOverride = false) {
    // The trait takes over a method index the caller made earlier, and giving that method a body
    // is left to the caller.
    lb::Trait trait = lb::Trait::methodOf(lb::TraitKind::Method, model.name("m"), methodIndex);
    trait.isFinal = isFinal;
    trait.isOverride = isOverride;
    return model.addClass(name, base, {trait});
}

// A crafted block and the method of it to verify (a method index). The blocks share one domain:
// classes of different cases have different names.
using Craft = std::function<uint32_t(BlockModel&)>;

// The class of the error a case expects.
enum class Raised { kVerifyError, kReferenceError, kTypeError };

// Since raised defaults to a VerifyError, a case names the error class only when it expects
// another one.
struct Case {
    const char* what;
    Craft craft;
    int32_t error;  // its id; 0 for none
    Raised raised = Raised::kVerifyError;
};

// What verifying a crafted method threw.
struct Outcome {
    int32_t error;  // -1 when the block does not load; 0 for nothing
    Raised raised;
    bool operator==(const Outcome& other) const { return error == other.error && raised == other.raised; }
};

// Lets a failed EXPECT_EQ print an outcome as, say, "TypeError #1008". The names are indexed by
// the enumerator's value, so they must stay in the order of Raised.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    const char* names[] = {"VerifyError", "ReferenceError", "TypeError"};
    return out << names[static_cast<int>(outcome.raised)] << " #" << outcome.error;
}

class VerifierErrorsTest : public VerifierBlockTest {
protected:
    // The error verifying the crafted method throws.
    Outcome verifyError(const Craft& craft) {
        // The craft fills a fresh model and returns a method index, which is used unchanged to
        // find the method in the loaded pool.
        BlockModel model;
        const uint32_t method = craft(model);
        PoolObject* pool = load(model.bytes());
        // No case expects -1, so a block that fails to load shows up as a failed case and not as a
        // verify error.
        if (pool == nullptr) return {-1, Raised::kVerifyError};
        CodeWriter nothing;
        // The recorder keeps the errors of earlier cases in the same test. Only growth past this
        // count shows that the current method raised a TypeError.
        const std::size_t typeErrorsBefore = typeErrors_->made.size();
        // errorOf answers a ReferenceError's id negated.
        const int32_t id = errorOf([&] { Verifier::verifyMethod(pool->getMethod(method), *environment_, nothing); });
        // A result of -1008, for example, becomes ReferenceError 1008.
        if (id < 0) return {-id, Raised::kReferenceError};
        // errorOf gives 0 for a TypeError as well as for success, so the recorder has to be asked
        // before 0 can mean that nothing was thrown.
        if (id == 0 && typeErrors_->made.size() > typeErrorsBefore) {
            return {typeErrors_->made.back().id, Raised::kTypeError};
        }
        return {id, Raised::kVerifyError};
    }
};

// Operands written with u8 take one byte of a variable-length number, so the index has to stay
// below 128: 0x80 would announce a further byte and shift the rest of the code. Branch offsets are
// three bytes, low byte first, counted from the end of the branch instruction.
const Case kCases[] = {
    {"method without a body",
     [](BlockModel& m) {
         // The script trait gives f a declaring type and the initialiser gets a body, so the
         // missing body of f is all that is wrong.
         const uint32_t f = m.method();
         m.addScript({lb::Trait::methodOf(lb::TraitKind::Method, m.name("f"), f)});
         m.body(m.block.scripts[0].initializer);
         return f;
     },
     1001},
    {"class method before its class has a scope",
     [](BlockModel& m) {
         // A class gets its scope when the code that creates it is verified. Nothing here verifies
         // such code, so f has a body and a class but no scope to start from.
         const uint32_t f = m.method();
         classWithMethod(m, "A", "Object", f);
         m.body(f);
         m.addScript();
         return f;
     },
     1101},
    {"coerce to a class no block defines",
     [](BlockModel& m) { return scriptWithCode(m, {0x20, 0x80, u8(m.name("Missing")), 0x29, 0x47}); }, 1014},
    {"coerce to a name two packages define",
     [](BlockModel& m) {
         // The index names an A that matches a class in p and another in q. Compare the last case,
         // where the same id comes as a TypeError because a property is ambiguous, not a type
         // name.
         const uint32_t either = m.classInTwoPackages("A", "p", "q");
         return scriptWithCode(m, {0x20, 0x80, u8(either), 0x29, 0x47});
     },
     1008, Raised::kReferenceError},
    {"getglobalscope with no scope", [](BlockModel& m) { return scriptWithCode(m, {0x64, 0x29, 0x47}); }, 1019},
    {"getglobalslot with no scope", [](BlockModel& m) { return scriptWithCode(m, {0x6E, 0x01, 0x29, 0x47}); }, 1019},
    {"getouterscope past the declaring scope",
     [](BlockModel& m) { return scriptWithCode(m, {0x67, 0x01, 0x29, 0x47}); }, 1019},
    {"getsuper in a class without base",
     [](BlockModel& m) {
         m.addClass("Root", "");
         // The last instance is the class just added, so this must be read before another class
         // is. Unlike the method in the 1101 case, an instance initialiser gets as far as its code
         // although its class has no scope yet.
         const uint32_t init = m.block.instances.back().initializer;
         giveBody(m, init, {0xD0, 0x30, 0xD0, 0x04, u8(m.name("x")), 0x29, 0x47});
         m.addScript();
         return init;
     },
     1035},
    {"callsuper with too few arguments",
     [](BlockModel& m) {
         // m takes one int, while the callsuper below passes an argument count of 0.
         const uint32_t f = m.method({m.name("int")});
         m.body(f);
         classWithMethod(m, "Callee", "Object", f);
         m.addClass("Caller", "Callee");
         const uint32_t init = m.block.instances.back().initializer;
         giveBody(m, init, {0xD0, 0x30, 0xD0, 0x45, u8(m.name("m")), 0x00, 0x29, 0x47});
         m.addScript();
         return init;
     },
     1063},
    {"override of a final method",
     [](BlockModel& m) {
         const uint32_t f = m.method();
         const uint32_t g = m.method();
         m.body(f);
         m.body(g);
         // The flags are isFinal, then isOverride: Sealed declares a final m and Overrider
         // overrides it. Loading accepts this pair, and the conflict comes out only during
         // verification.
         classWithMethod(m, "Sealed", "Object", f, true);
         classWithMethod(m, "Overrider", "Sealed", g, false, true);
         const uint32_t init = m.block.instances.back().initializer;
         // Reading m on the receiver resolves the class's bindings.
         giveBody(m, init, {0xD0, 0x30, 0xD0, 0x66, u8(m.name("m")), 0x29, 0x47});
         m.addScript();
         return init;
     },
     1053},
    {"scope and with scope meet",
     // getlocal0; pushtrue; iftrue L1; pushscope; jump L2; L1: pushwith; L2: popscope; returnvoid
     [](BlockModel& m) {
         // The iftrue ends at 6 and adds 5, giving L1 at 11; the jump ends at 11 and adds 1,
         // giving L2 at 12. Both paths reach L2 with one scope holding the same object, so depth
         // and type agree and only the kind of scope differs.
         return scriptWithCode(m, {0xD0, 0x26, 0x11, 0x05, 0x00, 0x00, 0x30, 0x10, 0x01, 0x00, 0x00, 0x1C, 0x1D, 0x47});
     },
     1068},
    {"getlex of a run-time name",
     [](BlockModel& m) {
         // This kind of name takes its namespace from the stack. The pushnull before getlex puts a
         // value there, yet the instruction is refused for the name alone.
         const uint32_t late = m.pools.multinameIndex(lb::Multiname::of(lb::ConstantKind::RtQName, 0,
                                                                        m.pools.stringIndex("x"), 0));
         return scriptWithCode(m, {0xD0, 0x30, 0x20, 0x60, u8(late), 0x29, 0x47});
     },
     1078},
    {"callproperty of an attribute name",
     [](BlockModel& m) {
         const uint32_t attribute = m.pools.multinameIndex(
             lb::Multiname::of(lb::ConstantKind::QNameAttribute, m.pools.publicNamespace(), m.pools.stringIndex("x"), 0));
         return scriptWithCode(m, {0xD0, 0x30, 0xD0, 0x46, u8(attribute), 0x00, 0x29, 0x47});
     },
     1078},
    {"as many parameters as registers", [](BlockModel& m) { return scriptWithCode(m, {0x47}, 0); }, 1107},
    {"frame of 2^27 values",
     [](BlockModel& m) {
         const uint32_t init = scriptWithCode(m, {0x47});
         // The code is a lone returnvoid that never touches the stack; the declared size is enough
         // to be refused.
         m.block.bodies.back().maxStack = 1u << 27;
         return init;
     },
     1107},
    {"handler variable with a run-time name",
     [](BlockModel& m) {
         const uint32_t late = m.pools.multinameIndex(lb::Multiname::of(lb::ConstantKind::RtQNameLate, 0, 0, 0));
         const uint32_t init = scriptWithCode(m, {0x20, 0x29, 0x47});
         // Range 0 to 2 with its target at 2 is a legal layout, as the target may sit at the
         // range's end. That leaves the variable's name as the only fault.
         m.block.bodies.back().handlers.push_back({0, 2, 2, 0, late});
         return init;
     },
     1107},
    {"callstatic past the methods", [](BlockModel& m) { return scriptWithCode(m, {0xD0, 0x44, 0x63, 0x00, 0x29, 0x47}); },
     1107},
    {"callstatic of a function no type declares",
     [](BlockModel& m) {
         // The method exists and has a body, but no trait mentions it. An index past the method
         // table gives 1107 instead, as in the case before.
         const uint32_t loose = m.method();
         m.body(loose);
         return scriptWithCode(m, {0xD0, 0x44, u8(loose), 0x00, 0x29, 0x47});
     },
     1109},
    {"newcatch without handlers", [](BlockModel& m) { return scriptWithCode(m, {0x5A, 0x00, 0x29, 0x47}); }, 1113},
    {"rest array without its register",
     [](BlockModel& m) {
         // The single register is taken by the receiver, so the rest array would need register 1,
         // which does not exist.
         const uint32_t init = scriptWithCode(m, {0x47}, 1);
         m.block.methods[init].flags = flags::kNeedRest;
         return init;
     },
     1025},
    {"handler edge with no stack room",
     // dxns (can throw, pushes nothing) in a try range of a body whose stack holds no value.
     [](BlockModel& m) {
         const uint32_t init = scriptWithCode(m, {0x06, u8(m.pools.stringIndex("urn:x")), 0x47});
         // With this flag set, dxns does not stop at error 1015, and the check of the handler edge
         // is reached. Entering a handler pushes the caught value, which is one value more than a
         // stack of 0 can hold.
         m.block.methods[init].flags = flags::kSetDxns;
         m.block.bodies.back().maxStack = 0;
         m.block.bodies.back().handlers.push_back({0, 2, 2, 0, 0});
         return init;
     },
     1023},
    {"pushwith past the scope range",
     [](BlockModel& m) { return scriptWithCode(m, {0xD0, 0x30, 0xD0, 0x1C, 0xD0, 0x1C, 0x47}); }, 1017},
    {"dxnslate without the flag", [](BlockModel& m) { return scriptWithCode(m, {0x20, 0x07, 0x47}); }, 1015},
    {"pushuint past the pool", [](BlockModel& m) { return scriptWithCode(m, {0x2E, 0x05, 0x29, 0x47}); }, 1032},
    {"pushdouble past the pool", [](BlockModel& m) { return scriptWithCode(m, {0x2F, 0x05, 0x29, 0x47}); }, 1032},
    {"pushnamespace of namespace 0", [](BlockModel& m) { return scriptWithCode(m, {0x31, 0x00, 0x29, 0x47}); }, 1032},
    {"getproperty of multiname 0",
     [](BlockModel& m) { return scriptWithCode(m, {0xD0, 0x66, 0x00, 0x29, 0x47}); }, 1032},
    {"hasnext2 with an index register of any type",
     [](BlockModel& m) { return scriptWithCode(m, {0x32, 0x01, 0x02, 0x29, 0x47}, 3); }, 1058},
    {"newobject with a null property name",
     [](BlockModel& m) { return scriptWithCode(m, {0x20, 0x20, 0x55, 0x01, 0x29, 0x47}); }, 1058},
    {"run-time namespace that is no Namespace",
     [](BlockModel& m) {
         // The namespace part comes from the stack, and there the verifier finds the int pushed by
         // pushbyte.
         const uint32_t late = m.pools.multinameIndex(lb::Multiname::of(lb::ConstantKind::RtQName, 0,
                                                                        m.pools.stringIndex("x"), 0));
         // getlocal0; pushbyte 1; getproperty (1)::x
         return scriptWithCode(m, {0xD0, 0x24, 0x01, 0x66, u8(late), 0x29, 0x47});
     },
     1058},
    {"getsuper of an attribute name",
     [](BlockModel& m) {
         const uint32_t attribute = m.pools.multinameIndex(
             lb::Multiname::of(lb::ConstantKind::QNameAttribute, m.pools.publicNamespace(), m.pools.stringIndex("x"), 0));
         return scriptWithCode(m, {0xD0, 0x04, u8(attribute), 0x29, 0x47});
     },
     1078},
    {"constructprop of an attribute name",
     [](BlockModel& m) {
         const uint32_t attribute = m.pools.multinameIndex(
             lb::Multiname::of(lb::ConstantKind::QNameAttribute, m.pools.publicNamespace(), m.pools.stringIndex("x"), 0));
         return scriptWithCode(m, {0xD0, 0x4A, u8(attribute), 0x00, 0x29, 0x47});
     },
     1078},
    {"finddef of a run-time name",
     [](BlockModel& m) {
         // Both the namespace and the name would have to come from the stack here, whereas finddef
         // needs a name fixed in the pool.
         const uint32_t late = m.pools.multinameIndex(lb::Multiname::of(lb::ConstantKind::RtQNameLate, 0, 0, 0));
         return scriptWithCode(m, {0x5F, u8(late), 0x29, 0x47});
     },
     1078},
    {"getproperty of a name two namespaces of its set bind differently",
     [](BlockModel& m) {
         const uint32_t p = m.pools.namespaceIndex(lb::ConstantKind::PackageNamespace, "p");
         const uint32_t q = m.pools.namespaceIndex(lb::ConstantKind::PackageNamespace, "q");
         const uint32_t number = m.name("Number");
         // Both slots have the same type, so the error is about which binding is meant and not
         // about what it holds.
         m.addClass("Twice", "Object",
                    {lb::Trait::slot(m.pools.qualifiedName(p, "x"), number), lb::Trait::slot(m.pools.qualifiedName(q, "x"), number)});
         const uint32_t either =
             m.pools.multinameIndex(lb::Multiname::inSet(m.pools.stringIndex("x"), m.pools.namespaceSetIndex({p, q})));
         // pushnull; coerce Twice; getproperty {p, q}::x
         return scriptWithCode(m, {0x20, 0x80, u8(m.name("Twice")), 0x66, u8(either), 0x29, 0x47});
     },
     1008, Raised::kTypeError},
};

TEST_F(VerifierErrorsTest, EachCraftedBlockFailsWithItsError) {
    for (const Case& c : kCases) {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments. EXPECT carries on after a mismatch, so one run reports every failing case.
        EXPECT_EQ(verifyError(c.craft), (Outcome{c.error, c.raised})) << c.what << ": " << lastMessage();
    }
}

}  // namespace
}  // namespace vexcore::testing
