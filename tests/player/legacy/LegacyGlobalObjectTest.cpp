/*
 * Builds the runtime's global objects and checks their contents, the classes reached from them and
 * the broadcasts sent to them. Each security context has a global object of its own, which
 * getGlobalObject(true) creates when the context first needs it, so a test chooses the context
 * before asking. Constructors are run through callFunction, which leaves the new object on the
 * stack for the test to pop. The broadcast test puts a recording Stage into two contexts and reads
 * the shared list of what was heard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "tests/player/legacy/LegacyCallFixture.h"

namespace lumio::testing {
namespace {

// The number serves as the context's identity, which is what the tests compare and use as a key.
SecurityContext* fakeContext(uintptr_t address) { return standInContext(address); }

// Adds two member readers on top of the call fixture. Both go through getMember, which follows the
// prototype chain, so they also find inherited members; findSlotExact is used where a property
// must be the object's own.
class LegacyGlobalObjectTest : public LegacyCallFixture {
protected:
    // The object a member of the object holds; null when it holds none.
    ScriptObject* member(ScriptObject& object, const char* memberName) {
        RCScriptAtom value;
        const bool found = getMember(runtime(), object, name(memberName), value, 0, nullptr);
        // The kind and the payload are both checked before objectValue is read.
        ScriptObject* result = found && value.unwrapped().kind() == ScriptAtom::Kind::kObject && value.hasPayload()
                                   ? value.unwrapped().objectValue()
                                   : nullptr;
        // The result is a plain pointer that holds no reference, so the object must be kept alive
        // by its holder once the value is released.
        value.release();
        return result;
    }
    double number(ScriptObject& object, const char* memberName) {
        RCScriptAtom value;
        EXPECT_TRUE(getMember(runtime(), object, name(memberName), value, 0, nullptr)) << memberName;
        const ScriptAtom plain = value.unwrapped();
        // Integers and doubles are separate kinds, and each has to be read through its own
        // accessor.
        const double result = plain.kind() == ScriptAtom::Kind::kInteger ? plain.integerValue() : plain.numberValue();
        value.release();
        return result;
    }
};

TEST_F(LegacyGlobalObjectTest, TheGlobalObjectIsBuiltOnFirstUseWithHiddenBuiltIns) {
    ScriptObject* global = runtime().getGlobalObject(true);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(runtime().getGlobalObject(false), global) << "built once per context";
    // The global object has no slot that refers back to itself.
    EXPECT_EQ(global->findSlotExact(name("_global")), nullptr);
    EXPECT_EQ(global->debuggerId(), ScriptObject::kGlobalObjectDebuggerId);
    std::vector<std::string> names;
    ScriptObjectIterator slots(global, false);
    while (ScriptVariable* slot = slots.next()) {
        char* text = slot->getNameAtom().toCString();
        // The text is copied into the vector before it is freed; toCString hands over a buffer
        // that the caller must give back through pelgc::systemFree.
        names.emplace_back(text);
        pelgc::systemFree(text);
        EXPECT_NE(slot->getFlags() & kDontEnum, 0) << names.back() << " does not enumerate";
    }
    // Compares the order as well as the names, so adding or moving a built-in means changing this
    // list.
    EXPECT_EQ(names, (std::vector<std::string>{"ASnative", "ASconstructor", "Object", "Function", "NaN", "Infinity",
                                               "Date", "System", "NetConnection", "SharedObject"}));
    EXPECT_TRUE(std::isnan(number(*global, "NaN")));
    EXPECT_EQ(number(*global, "Infinity"), INFINITY);

    // Object and Function are functions; every built-in knows its global name.
    ScriptObject* object = member(*global, "Object");
    ScriptObject* function = member(*global, "Function");
    ASSERT_NE(object, nullptr);
    ASSERT_NE(function, nullptr);
    // Object is itself made by Function, so its constructor is Function and its prototype link is
    // Function's prototype. That prototype in turn links to Object's, which closes the chain.
    EXPECT_EQ(member(*object, "constructor"), function);
    EXPECT_EQ(object->prototypeLink(), member(*function, "prototype"));
    EXPECT_EQ(member(*function, "prototype")->prototypeLink(), member(*object, "prototype"));
    char* systemName = member(*global, "System")->globalName().toCString();
    EXPECT_STREQ(systemName, "System");
    pelgc::systemFree(systemName);

    // Date: a class whose prototype is an Object and names Date as its constructor.
    ScriptObject* date = member(*global, "Date");
    ASSERT_NE(date, nullptr);
    ScriptObject* datePrototype = member(*date, "prototype");
    EXPECT_EQ(member(*datePrototype, "constructor"), date);
    EXPECT_EQ(datePrototype->prototypeLink(), member(*object, "prototype"));

    // "System.capabilities" holds the player's capabilities, its server string among them.
    ScriptObject* capabilities = member(*member(*global, "System"), "capabilities");
    ASSERT_NE(capabilities, nullptr);
    // One value holder serves the lookups below and is released once, after the last of them.
    RCScriptAtom value;
    for (const char* key : {"hasTLS", "hasAudio"}) {
        ASSERT_TRUE(getMember(runtime(), *capabilities, name(key), value, 0, nullptr)) << key;
        EXPECT_TRUE(value.unwrapped().booleanValue()) << key;
    }
    EXPECT_EQ(number(*capabilities, "screenDPI"), 72);
    ASSERT_TRUE(getMember(runtime(), *capabilities, name("serverString"), value, 0, nullptr));
    char* serverString = value.unwrapped().toCString();
    // rfind with position 0 tests for a prefix: it can match only at the very start.
    EXPECT_EQ(std::string(serverString).rfind("A=t&", 0), 0u) << serverString;
    pelgc::systemFree(serverString);
    value.release();

    // "System.privateBytes" answers whole pages.
    const double privateBytes = number(*member(*global, "System"), "privateBytes");
    EXPECT_GT(privateBytes, 0);
    EXPECT_EQ(std::fmod(privateBytes, 4096.0), 0.0);
    // None of the reads above, computed members included, may leave a value behind on the stack.
    EXPECT_EQ(stack().top(), 0u);
}

TEST_F(LegacyGlobalObjectTest, NewDateThroughTheCallEntryMakesADate) {
    ScriptObject* global = runtime().getGlobalObject(true);
    (void)runtime().callFunction(global, nullptr, name("Date"), 0, true, nullptr, 0, LegacyCallKind::kPlain);
    ASSERT_EQ(stack().top(), 1u);
    // Popping takes the constructed object off, so the stack is empty again for what follows.
    ScriptObject* made = stack().pop().objectValue();
    EXPECT_EQ(made->kind(), ScriptObjectKind::kDate);
    EXPECT_EQ(made->prototypeLink(), member(*member(*global, "Date"), "prototype"));
    // makeInstanceOf links an existing object to a global class.
    ScriptObject* other = newObject();
    // Only the prototype link is compared afterwards: the object now shares it with the
    // constructed Date. An unknown class name answers false.
    EXPECT_TRUE(runtime().makeInstanceOf(*other, "Date", false));
    EXPECT_EQ(other->prototypeLink(), made->prototypeLink());
    EXPECT_FALSE(runtime().makeInstanceOf(*other, "NoSuchClass", false));
}

TEST_F(LegacyGlobalObjectTest, NewNetConnectionIsAnUnconnectedConnectionWithInheritedMethods) {
    ScriptObject* global = runtime().getGlobalObject(true);
    (void)runtime().callFunction(global, nullptr, name("NetConnection"), 0, true, nullptr, 0, LegacyCallKind::kPlain);
    ASSERT_EQ(stack().top(), 1u);
    ScriptObject* connection = stack().pop().objectValue();
    EXPECT_EQ(connection->kind(), ScriptObjectKind::kConnection);
    // State such as isConnected sits on the instance itself, whereas methods come from the
    // prototype, as the lookup of connect below shows.
    const ScriptVariable* connected = connection->findSlotExact(name("isConnected"));
    ASSERT_NE(connected, nullptr);
    EXPECT_EQ(connected->value.unwrapped().kind(), ScriptAtom::Kind::kBoolean);
    EXPECT_FALSE(connected->value.unwrapped().booleanValue());
    // Script can read the connection state but not assign it.
    EXPECT_NE(connected->getFlags() & kReadOnly, 0);
    char* contentType = connection->findSlotExact(name("contentType"))->value.toCString();
    EXPECT_STREQ(contentType, "application/x-qvk");
    pelgc::systemFree(contentType);
    EXPECT_EQ(connection->findSlotExact(name("connect")), nullptr);
    ScriptObject* connect = member(*connection, "connect");
    ASSERT_NE(connect, nullptr) << "found through the prototype";
    EXPECT_TRUE(connect->isFunction());
    EXPECT_NE(member(*global, "SharedObject"), nullptr);
}

TEST_F(LegacyGlobalObjectTest, EachSecurityContextHasItsOwnGlobalsAndEveryOneHearsABroadcast) {
    std::vector<std::string> heard;
    // Makes the given context current, builds its globals and gives them a Stage whose
    // broadcastMessage notes the call and returns the chosen answer. The context stays current
    // afterwards, so the last call decides which one is running.
    auto installStage = [&](uintptr_t address, bool answer) {
        runtime().setCurrentSecurityContext(fakeContext(address));
        ScriptObject* global = runtime().getGlobalObject(true);
        ScriptObject* stage = newObject();
        const std::string label = std::to_string(address);
        // The label and the answer are captured by value because the native is called long after
        // this lambda has returned; the list is captured by reference and outlives both.
        ScriptObject* broadcast = native([&heard, label, answer](NativeCallRecord& call) {
            char* event = call.arg(0).toCString();
            // Argument 0 is the event name, and the broadcast's own arguments follow it. Labels
            // are decimal, so 0x1000 is heard as "4096:onResize:640".
            heard.push_back(label + ":" + event + ":" + std::to_string(call.arg(1).integerValue()));
            pelgc::systemFree(event);
            call.result = ScriptAtom::boolean(answer);
        });
        (void)stage->setVariable(name("broadcastMessage"), objectValue(broadcast), 0);
        (void)global->setVariable(name("Stage"), objectValue(stage), 0);
        return global;
    };
    ScriptObject* first = installStage(0x1000, false);
    ScriptObject* second = installStage(0x2000, false);
    EXPECT_NE(first, second);
    // Even nested built-ins are separate objects in each context.
    EXPECT_NE(member(*member(*first, "System"), "capabilities"), member(*member(*second, "System"), "capabilities"));

    const ScriptAtom width = integer(640);
    EXPECT_FALSE(runtime().broadcastLegacyMessage("Stage", "onResize", &width, 1, false, false, nullptr));
    // Both contexts hear the event although only the second is current, and the first one made is
    // reached first.
    EXPECT_EQ(heard, (std::vector<std::string>{"4096:onResize:640", "8192:onResize:640"}));
    // One listener answering true makes the broadcast true; a path naming nothing reaches nobody.
    (void)installStage(0x2000, true);
    heard.clear();
    EXPECT_TRUE(runtime().broadcastLegacyMessage("Stage", "onResize", &width, 1, false, false, nullptr));
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(runtime().broadcastLegacyMessage("Stage.missing", "onResize", &width, 1, false, false, nullptr));
    EXPECT_EQ(heard.size(), 2u);
    // The broadcast has to switch contexts to reach each Stage; without switching back, later
    // calls would run against the wrong globals.
    EXPECT_EQ(runtime().currentSecurityContext(), fakeContext(0x2000)) << "the running context is restored";

    // Privileged broadcasts reach privileged contexts only; a view check only contexts showing the view.
    const int views[2] = {};
    runtime().privileged.insert(fakeContext(0x1000));
    runtime().views[fakeContext(0x1000)] = &views[0];
    runtime().views[fakeContext(0x2000)] = &views[1];
    struct Case {
        bool privilegedOnly;
        bool viewCheck;
        const void* view;
        const char* reached;
    };
    // In the last case both filters apply: 0x1000 is privileged but shows the other view, and
    // 0x2000 shows the view but is not privileged, so nobody is reached.
    for (const Case c : {Case{true, false, nullptr, "4096"}, Case{false, true, &views[1], "8192"},
                         Case{true, true, &views[1], ""}}) {
        heard.clear();
        (void)runtime().broadcastLegacyMessage("Stage", "onResize", &width, 1, c.privilegedOnly, c.viewCheck, c.view);
        std::string reached;
        // Joins the labels in front of the first colon. Had both contexts been reached, the text
        // would be "40968192".
        for (const std::string& line : heard) reached += line.substr(0, line.find(':'));
        EXPECT_EQ(reached, c.reached) << c.privilegedOnly << c.viewCheck;
    }
}

}  // namespace
}  // namespace lumio::testing
