// The generated class id header of the sample block, compiled: its X-macro list expands into an
// enum and a name table the way vm/core/BuiltinClassIds.h expands the builtin block's, and agrees
// with the constants beside it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "glue_sample_classids.h"

namespace vexcore {
namespace {

enum class SampleClassId : int32_t {
#define SAMPLE_CLASS_ENUMERATOR(identifier, id, uri, name) identifier = id,
    LUMIO_GLUE_SAMPLE_CLASSES(SAMPLE_CLASS_ENUMERATOR)
#undef SAMPLE_CLASS_ENUMERATOR
};

struct SampleClassName {
    int32_t id;
    std::string_view uri;
    std::string_view name;
};

constexpr SampleClassName kSampleClassNames[] = {
#define SAMPLE_CLASS_NAME(identifier, id, uri, name) {id, uri, name},
    LUMIO_GLUE_SAMPLE_CLASSES(SAMPLE_CLASS_NAME)
#undef SAMPLE_CLASS_NAME
};

static_assert(std::size(kSampleClassNames) == glue_sample_classes::kClassCount);
static_assert(static_cast<int32_t>(SampleClassId::Sample) == glue_sample_classes::kSample);
static_assert(static_cast<int32_t>(SampleClassId::Sealed) == glue_sample_classes::kSealed);

TEST(ClassIdsHeaderTest, TheListNamesEachClassAtItsId) {
    for (int32_t id = 0; id < glue_sample_classes::kClassCount; ++id) EXPECT_EQ(kSampleClassNames[id].id, id);
    EXPECT_EQ(kSampleClassNames[glue_sample_classes::kSample].name, "Sample");
    EXPECT_EQ(kSampleClassNames[glue_sample_classes::kSealed].name, "Sealed");
    EXPECT_EQ(kSampleClassNames[glue_sample_classes::kSealed].uri, "");
}

}  // namespace
}  // namespace vexcore
