/*
 * Checks that a sandbox bridge proxy gives a read-only, copying view of another object. Each test
 * passes a body to withBridge, which builds a small object graph inside a core, runs the body
 * there and turns a script exception into a test failure. The bodies create proxies over that
 * graph and compare what comes through them with what the bridge itself holds. Reads and writes go
 * through the toplevel's public property calls, while deletion, presence and enumeration are asked
 * of the object directly.
 */
#include <string>
#include <vector>

#include "player/vm/PlayerToplevel.h"
#include "api/display/SandboxBridgeProxy.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/Multiname.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"

namespace lumio::testing {

namespace {

// A bridge object of the engine's toplevel and proxies of it read from there: what the proxy's own
// layout is, and what reads, writes and enumeration reach.
class SandboxBridgeProxyTest : public PlayerVmFixture {
protected:
    using Body = std::function<void(PlayerVmCore&, PlayerToplevel&, vexcore::ScriptObject*)>;

    // The bridge holds n = 5, text = "five" and inner = {a: 1}, in that order.
    void withBridge(const Body& body) {
        // A fatal assertion can stand here because withBridge returns void. It leaves only
        // withBridge, not the test that called it.
        ASSERT_EQ(withCore([&](PlayerVmCore& core) {
                      PlayerToplevel& top = *core.engineToplevel();
                      // The enumeration test counts the bridge's three properties, so adding or
                      // removing one here means changing that number as well.
                      vexcore::ScriptObject* bridge = top.newObject();
                      vexcore::ScriptObject* inner = top.newObject();
                      set(core, inner->toAtom(), "a", vexcore::integerAtom(1));
                      set(core, bridge->toAtom(), "n", vexcore::integerAtom(5));
                      set(core, bridge->toAtom(), "text", vexcore::stringAtom(core.internStringLatin1("five")));
                      set(core, bridge->toAtom(), "inner", inner->toAtom());
                      // A script exception ends the body at the point of the throw. The handler
                      // records its text, and the false result fails the test a second time
                      // through completed.
                      const bool completed = vexcore::catchScriptException(
                          core, [&] { body(core, top, bridge); },
                          [&](vexcore::ScriptException* thrown) { ADD_FAILURE() << describe(core, thrown); });
                      EXPECT_TRUE(completed);
                  }),
                  "");
    }

    // Takes the same route for a plain object and for a proxy, so a write aimed at a proxy reaches
    // the proxy's own handling and not the bridge behind it.
    static void set(PlayerVmCore& core, vexcore::Atom target, const char* name, vexcore::Atom value) {
        core.engineToplevel()->setPublicProperty(target, core.internStringLatin1(name), value);
    }

    // A name the object lacks reads as undefined and does not throw, which the check of "added" on
    // the bridge relies on.
    static vexcore::Atom get(PlayerVmCore& core, vexcore::Atom target, const char* name) {
        return core.engineToplevel()->getPublicProperty(target, core.internStringLatin1(name));
    }
};

TEST_F(SandboxBridgeProxyTest, EachProxyHasNoPrototypeAndAMemberlessLayoutOfItsOwn) {
    withBridge([&](PlayerVmCore& /*core*/, PlayerToplevel& top, vexcore::ScriptObject* bridge) {
        // Two proxies of one bridge are needed to show that traits and vtable belong to the single
        // proxy and are not shared through the class or the bridge.
        vexcore::SandboxBridgeProxy* first = vexcore::SandboxBridgeProxy::create(top, bridge);
        vexcore::SandboxBridgeProxy* second = vexcore::SandboxBridgeProxy::create(top, bridge);
        for (vexcore::SandboxBridgeProxy* proxy : {first, second}) {
            // With no delegate there is no prototype chain, so a name the bridge lacks cannot be
            // found on a prototype of the proxy.
            EXPECT_EQ(proxy->delegate(), nullptr);
            EXPECT_EQ(proxy->bridge(), bridge);
            EXPECT_EQ(proxy->traits()->base(), nullptr);
            EXPECT_TRUE(proxy->traits()->isResolved());
            EXPECT_EQ(proxy->traits()->getTraitsBindings()->slotCount(), 0u);
            EXPECT_EQ(proxy->traits()->getTraitsBindings()->methodCount(), 0u);
            // The instance is exactly as large as the C++ object, so no storage for script slots
            // follows it, in keeping with the zero slot count.
            EXPECT_EQ(proxy->traits()->totalSize(), sizeof(vexcore::SandboxBridgeProxy));
            EXPECT_EQ(proxy->vtable()->base(), nullptr);
            EXPECT_EQ(&proxy->toplevel(), &top);
        }
        EXPECT_NE(first->traits(), second->traits());
        EXPECT_NE(first->vtable(), second->vtable());
    });
}

TEST_F(SandboxBridgeProxyTest, ReadsArriveCopiedAndWritesChangeNothing) {
    withBridge([&](PlayerVmCore& core, PlayerToplevel& top, vexcore::ScriptObject* bridge) {
        vexcore::SandboxBridgeProxy* proxy = vexcore::SandboxBridgeProxy::create(top, bridge);
        // A proxy of the proxy reads through both.
        vexcore::SandboxBridgeProxy* twice = vexcore::SandboxBridgeProxy::create(top, proxy);
        // The casts give both elements one type, which the braced list needs. The proxy goes
        // first, so its attempted writes are already done when the outer proxy reads n and still
        // expects 5.
        for (vexcore::ScriptObject* reader : {static_cast<vexcore::ScriptObject*>(proxy), static_cast<vexcore::ScriptObject*>(twice)}) {
            EXPECT_EQ(get(core, reader->toAtom(), "n"), vexcore::integerAtom(5));
            const vexcore::Atom inner = get(core, reader->toAtom(), "inner");
            // Fatal, because the reads below make sense only for an object; the return leaves the
            // body, not the whole test.
            ASSERT_TRUE(vexcore::isObjectAtom(inner));
            // The nested object must not be the bridge's own, or a holder of the proxy could
            // change it directly. Its contents still show through: a reads as 1.
            EXPECT_NE(inner, get(core, bridge->toAtom(), "inner"));
            EXPECT_EQ(get(core, inner, "a"), vexcore::integerAtom(1));
            EXPECT_TRUE(reader->hasAtomProperty(vexcore::stringAtom(core.internStringLatin1("text"))));
            EXPECT_FALSE(reader->hasAtomProperty(vexcore::stringAtom(core.internStringLatin1("missing"))));
            set(core, reader->toAtom(), "n", vexcore::integerAtom(7));
            set(core, reader->toAtom(), "added", vexcore::integerAtom(1));
            // Deleting is refused even though "text" exists and was just found, so false here does
            // not mean that the name was missing.
            EXPECT_FALSE(reader->deleteAtomProperty(vexcore::stringAtom(core.internStringLatin1("text"))));
            EXPECT_FALSE(reader->delUintProperty(0));
        }
        // Looks at the bridge itself after both readers have tried: n is still 5 and not 7,
        // "added" never arrived and "text" survived the deletions.
        EXPECT_EQ(get(core, bridge->toAtom(), "n"), vexcore::integerAtom(5));
        EXPECT_EQ(get(core, bridge->toAtom(), "added"), vexcore::kUndefinedAtom);
        EXPECT_TRUE(bridge->hasAtomProperty(vexcore::stringAtom(core.internStringLatin1("text"))));
    });
}

TEST_F(SandboxBridgeProxyTest, EnumerationGivesTheBridgesNamesInItsOrderAndCopiedValues) {
    withBridge([&](PlayerVmCore& core, PlayerToplevel& top, vexcore::ScriptObject* bridge) {
        vexcore::SandboxBridgeProxy* proxy = vexcore::SandboxBridgeProxy::create(top, bridge);
        // Walks the engine's enumeration protocol: index 0 asks for the first property, each
        // returned index leads to the next, and a returned 0 ends the walk. Zero is therefore
        // never a valid position.
        const auto names = [&](vexcore::ScriptObject* object) {
            std::vector<std::string> found;
            for (int32_t i = object->nextNameIndex(0); i != 0; i = object->nextNameIndex(i)) {
                found.push_back(text(core.atomToString(object->nextName(i))));
            }
            return found;
        };
        // Vector equality compares the order as well as the names.
        EXPECT_EQ(names(proxy), names(bridge));
        EXPECT_EQ(names(proxy).size(), 3u);
        const vexcore::Atom inner = get(core, bridge->toAtom(), "inner");
        // The proxy's index is also used on the bridge below, so this loop relies on both
        // numbering their properties alike.
        for (int32_t i = proxy->nextNameIndex(0); i != 0; i = proxy->nextNameIndex(i)) {
            const vexcore::Atom value = proxy->nextValue(i);
            if (vexcore::isObjectAtom(value)) {
                EXPECT_NE(value, inner);
                EXPECT_EQ(get(core, value, "a"), vexcore::integerAtom(1));
            } else {
                // Primitives are compared as text, so a copied string has to match in content but
                // need not be the same atom.
                EXPECT_EQ(text(core.atomToString(value)), text(core.atomToString(bridge->nextValue(i))));
            }
        }
    });
}

}  // namespace

}  // namespace lumio::testing
