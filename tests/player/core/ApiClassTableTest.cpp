/*
 * Looks up script classes by package and name inside a running engine and checks the class objects
 * found. The lookups run in a callback given to runInEngine, which returns the text of a script
 * error or an empty string, so the tests compare that text after the call.
 */
#include "player/core/ApiClassTable.h"

#include <array>

#include "tests/player/support/EngineFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Traits.h"

namespace lumio {
namespace {

using testing::EngineFixture;

class ApiClassTableTest : public EngineFixture {};

TEST_F(ApiClassTableTest, EveryListedClassResolvesToItsClassObject) {
    const std::string error = runInEngine([](testing::EngineCore& core, vexcore::Toplevel&, vexcore::ScriptEnv&) {
        const ApiClassTable& table = EngineHost::of(core).apiClasses();
        EXPECT_TRUE(table.isResolved());
        // Index i must mean the same class in the enum and in kApiClassNames; comparing names
        // catches a shifted entry that a null check would miss.
        for (std::size_t i = 0; i < kApiClassCount; ++i) {
            vexcore::ClassClosure* found = table.get(static_cast<ApiClass>(i));
            ASSERT_NE(found, nullptr) << kApiClassNames[i].name;
            EXPECT_EQ(EngineFixture::text(found->instanceTraits()->name()), kApiClassNames[i].name);
        }
    });
    EXPECT_EQ(error, "");
}

TEST_F(ApiClassTableTest, ClassesResolveByQualifiedNameAndAMissingOneFailsNamed) {
    // The missing class stands last on purpose: the two before it must already be filled in when
    // the error is raised, while its own slot stays null. An empty package finds a top-level
    // class.
    const std::array<QualifiedClassName, 3> names{{
        {"lumio.system", "MessageChannel"},
        {"", "Object"},
        {"lumio.system", "NoSuchClass"},
    }};
    std::array<vexcore::ClassClosure*, 3> found{};
    const std::string error =
        runInEngine([&](testing::EngineCore&, vexcore::Toplevel& toplevel, vexcore::ScriptEnv& api) {
            resolveClasses(toplevel, api.blockEnv(), names, found);
        });
    EXPECT_EQ(error, "VerifyError: Error #1014: Class lumio.system::NoSuchClass could not be found.");
    ASSERT_NE(found[0], nullptr);
    EXPECT_EQ(EngineFixture::text(found[0]->instanceTraits()->name()), "MessageChannel");
    ASSERT_NE(found[1], nullptr);
    EXPECT_EQ(EngineFixture::text(found[1]->instanceTraits()->name()), "Object");
    EXPECT_EQ(found[2], nullptr);
}

TEST_F(ApiClassTableTest, AClassOfTheWrongPackageIsNotFound) {
    // The class exists, but in lumio.system, so a lookup by simple name alone would wrongly
    // succeed.
    const std::array<QualifiedClassName, 1> names{{{"lumio.sampler", "MessageChannel"}}};
    std::array<vexcore::ClassClosure*, 1> found{};
    const std::string error =
        runInEngine([&](testing::EngineCore&, vexcore::Toplevel& toplevel, vexcore::ScriptEnv& api) {
            resolveClasses(toplevel, api.blockEnv(), names, found);
        });
    EXPECT_EQ(error, "VerifyError: Error #1014: Class lumio.sampler::MessageChannel could not be found.");
}

}  // namespace
}  // namespace lumio
