#include <gtest/gtest.h>

#include <vector>

#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "tests/vm/core/ScriptObjectTestSupport.h"

namespace vexcore::testing {
namespace {

// A dead object gives back exactly the counts that its declared slots (typed and untyped) and its
// dynamic table held, whether a reap frees it (its count fell to zero) or a sweep (it is garbage that
// holds itself), and whether its referents live on (another reference holds each) or die with it; what
// dies is freed, its weak reference cleared.
TEST_F(ScriptObjectTest, ADeadObjectDropsWhatItsSlotsAndTableHeld) {
    enum class Death { kReap, kSweep };
    struct Case {
        const char* what;
        ClassIndex type;
        Death death;
        bool referentsDie;
    };
    const Case cases[] = {
        {"slots, reaped, referents live on", kSlots, Death::kReap, false},
        {"slots, reaped, referents die too", kSlots, Death::kReap, true},
        {"slots, swept, referents live on", kSlots, Death::kSweep, false},
        {"slots, swept, referents die too", kSlots, Death::kSweep, true},
        {"table, reaped, referents live on", kDyn, Death::kReap, false},
        {"table, reaped, referents die too", kDyn, Death::kReap, true},
        {"table, swept, referents live on", kDyn, Death::kSweep, false},
        {"table, swept, referents die too", kDyn, Death::kSweep, true},
        {"neither slots nor table, reaped", kSealed, Death::kReap, false},
        {"neither slots nor table, swept", kSealed, Death::kSweep, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The holder and its referents, rooted while they are made: a stressed collector collects at
        // allocations.
        struct Made {
            ScriptObject* holder;
            ScriptObject* untypedObject;
            ScriptObject* typedObject;
            String* string;
        } made = {};
        pelgc::GCRoot root(&gc(), &made, sizeof made);
        made.holder = make(c.type);
        made.holder->incrementRef();  // the root is not a counted reference
        const bool holds = c.type != kSealed;
        if (holds) {
            made.untypedObject = make(kDyn);
            made.typedObject = make(kSubDyn);
            made.string = core().newStringLatin1("held by the dead object");
        }
        std::vector<pelgc::RCObject*> referents;
        if (holds) referents = {made.untypedObject, made.typedObject, made.string};
        // A referent that lives on keeps a count of its own and a root; one that dies keeps only the
        // holder's count.
        std::vector<pelgc::RCObject*> living;
        if (!c.referentsDie) living = referents;
        for (pelgc::RCObject* referent : living) referent->incrementRef();
        pelgc::GCRoot livingRoot(&gc(), living.data(), living.size() * sizeof(pelgc::RCObject*));
        if (c.type == kSlots) {
            made.holder->setSlotAtom(kAny, made.untypedObject->toAtom());
            made.holder->setSlotAtom(kDynTyped, made.typedObject->toAtom());
            made.holder->setSlotAtom(kString, stringAtom(made.string));
            if (c.death == Death::kSweep) made.holder->setSlotAtom(kObject, made.holder->toAtom());
        } else if (c.type == kDyn) {
            made.holder->setAtomProperty(name("untyped"), made.untypedObject->toAtom());
            made.holder->setUintProperty(7, made.typedObject->toAtom());
            made.holder->setAtomProperty(name("text"), stringAtom(made.string));
            if (c.death == Death::kSweep) made.holder->setAtomProperty(name("self"), made.holder->toAtom());
        }
        const uint32_t heldCount = c.referentsDie ? 1u : 2u;
        for (pelgc::RCObject* referent : referents) EXPECT_EQ(referent->count(), heldCount);
        // Weak references watch what must die: the holder, and its referents when they die with it.
        std::vector<pelgc::GCWeakRef*> dying = {gc().getWeakRef(made.holder)};
        if (c.referentsDie) {
            for (pelgc::RCObject* referent : referents) dying.push_back(gc().getWeakRef(referent));
        }
        pelgc::GCRoot weakRoot(&gc(), dying.data(), dying.size() * sizeof(pelgc::GCWeakRef*));
        if (c.type == kSealed && c.death == Death::kSweep) made.holder->setDelegate(made.holder);

        // The death: no reference but the test's root and count, which let go now.
        ScriptObject* holder = made.holder;
        made = {};
        referents.clear();
        pelgc::RCObject::decrementRef(holder);
        holder = nullptr;
        if (c.death == Death::kReap) {
            gc().reap(false);
        } else {
            gc().collect(false);
        }
        // What the holder's death let fall to zero goes at the next reap.
        gc().collect(false);

        for (std::size_t i = 0; i < dying.size(); ++i) EXPECT_TRUE(dying[i]->isNull()) << "weak reference " << i;
        for (pelgc::RCObject* referent : living) {
            EXPECT_EQ(referent->count(), 1u) << "the dead holder's count went, and only it";
            pelgc::RCObject::decrementRef(referent);
        }
    }
}

}  // namespace
}  // namespace vexcore::testing
