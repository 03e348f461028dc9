/*
 * Drives a linked matrix inside a running engine, by assigning its rawData property the way a
 * script would. Each test creates the matrix object, links it to the fixture's fake owner and then
 * assigns number vectors. The results are read from the owner, from the matrix itself and from the
 * text of any error raised. The link must come before the assignment, since it is the assignment
 * that pushes.
 */
#include <array>

#include <gtest/gtest.h>

#include "api/geom/Matrix3DObject.h"
#include "tests/api/geom/FakeMatrix3DOwner.h"
#include "tests/player/support/EngineFixture.h"
#include "vm/builtins/TypedVectorClass.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/ClassClosure.h"

namespace lumio {
namespace {

using testing::EngineFixture;

// A linked Matrix3D driven through its script members: every change reaches the owner with the
// translation in twips, and a singular rawData is refused with error 2188 and the values restored.
class Matrix3DLinkTest : public EngineFixture {
protected:
    static vexcore::Matrix3DObject* newMatrix(testing::EngineCore& core) {
        return static_cast<vexcore::Matrix3DObject*>(
            EngineHost::of(core).apiClasses().get(ApiClass::Matrix3D)->constructEmpty());
    }

    // Builds a 16-element vector of doubles, the form in which rawData takes its values.
    static vexcore::Atom numbers(vexcore::Toplevel& toplevel, const std::array<double, 16>& values) {
        auto* vectorClass =
            static_cast<vexcore::TypedVectorClass*>(toplevel.builtinClass(vexcore::BuiltinClassId::VectorDouble));
        auto* vector = static_cast<vexcore::DoubleVectorObject*>(vectorClass->newVector(16, false));
        for (uint32_t i = 0; i < 16; ++i) vector->setNumericEntry(i, values[i]);
        return vector->toAtom();
    }

    // Goes through the public property instead of calling the C++ matrix, so the script-side
    // setter runs and a refusal surfaces as a script exception.
    static void setRawData(testing::EngineCore& core, vexcore::Toplevel& toplevel, vexcore::Matrix3DObject* matrix,
                           const std::array<double, 16>& values) {
        toplevel.setPublicProperty(matrix->toAtom(), core.internConstantStringLatin1("rawData"),
                                   numbers(toplevel, values));
    }

    static Matrix3DValues valuesOf(vexcore::Matrix3DObject* matrix) {
        return testing::copyOfValues(matrix->matrix().values());
    }

    // Lives in the fixture and not in the engine callback, so its contents can still be checked
    // after runInEngine() returns.
    testing::FakeMatrix3DOwner owner_;
};

TEST_F(Matrix3DLinkTest, ScriptChangesArePushedInTwips) {
    const std::string error =
        runInEngine([&](testing::EngineCore& core, vexcore::Toplevel& toplevel, vexcore::ScriptEnv&) {
            vexcore::Matrix3DObject* matrix = newMatrix(core);
            matrix->matrix().link(&owner_);
            setRawData(core, toplevel, matrix, testing::kTranslatedRawData);
        });
    // Checked first: an empty text means that no script exception ended the callback early.
    EXPECT_EQ(error, "");
    EXPECT_EQ(owner_.changes, 1);
    EXPECT_EQ(owner_.matrix[5], 2.0f);
    // Translations are multiplied by 20, 10 to 200 and 30 to 600, whereas the scale of 2 in
    // element 5 passes unchanged.
    EXPECT_EQ(owner_.matrix[12], 200.0f);
    EXPECT_EQ(owner_.matrix[14], 600.0f);
}

TEST_F(Matrix3DLinkTest, SingularRawDataOfALinkedMatrixIsRefusedAndRestored) {
    const std::string error =
        runInEngine([&](testing::EngineCore& core, vexcore::Toplevel& toplevel, vexcore::ScriptEnv&) {
            vexcore::Matrix3DObject* matrix = newMatrix(core);
            matrix->matrix().link(&owner_);
            setRawData(core, toplevel, matrix, testing::kTranslatedRawData);
            const Matrix3DValues before = valuesOf(matrix);
            const Matrix3DValues pushed = owner_.matrix;
            // Stays empty if nothing is thrown, which makes the comparison below fail. Catching
            // the exception here also lets the remaining checks run within the callback.
            std::string refusal;
            (void)vexcore::catchScriptException(
                core, [&] { setRawData(core, toplevel, matrix, testing::kSingularRawData); },
                [&](vexcore::ScriptException* exception) { refusal = text(core.atomToString(exception->value())); });
            EXPECT_EQ(refusal, "ArgumentError: Error #2188: Invalid raw matrix. Matrix must be invertible.");
            EXPECT_EQ(valuesOf(matrix), before);
            EXPECT_EQ(owner_.matrix, pushed);
            EXPECT_EQ(owner_.changes, 1);
            EXPECT_EQ(matrix->matrix().owner(), &owner_);
        });
    // The refusal was caught inside, so none is reported here.
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace lumio
