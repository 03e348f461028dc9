#pragma once

// How many global names a method environment keeps the definitions of for compiled code
// (vm/core/MethodEnv.h, noteDefinition): the translator gives each name a method looks up one of
// them, and the lookup compares the name kept there.

#include <cstdint>

namespace vexcore {

inline constexpr uint32_t kDefinitionNotes = 4;
// Added to a name (a pool multiname index, below it) whose note holds the class object a class
// definition's slot holds rather than the definition itself (vm/aot/AotOps.h, knownClass).
inline constexpr uint32_t kClassNoteName = 0x80000000u;
// Added to the name of a vector's element class whose note holds the object specialisation of the
// class its definition's slot holds (vm/aot/AotVectorCreation.h, notedVectorClass).
inline constexpr uint32_t kVectorNoteName = 0x40000000u;

}  // namespace vexcore
