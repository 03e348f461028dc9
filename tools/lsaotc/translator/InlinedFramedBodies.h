#pragma once

// Small bodies that link their frames, inlined where callers of their part name them: the C++
// compiler is told to, as it is for small frameless bodies, since its own judgement keeps them out
// of line (their frame's link and cold paths make them look larger than their hot path is).

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/lsaotc/translator/MethodTranslator.h"

namespace lsaotc {

// Marks for inlining the body and the caller entry of every small framed method
// (TranslatedMethod::smallFramed) that no chain of calls by name between such methods of its part
// leads back to: the C++ compiler cannot inline a function into itself. partOf gives each method's
// part.
void inlineSmallFramedBodies(std::vector<std::pair<std::uint32_t, TranslatedMethod>>& translated,
                             const std::vector<int>& partOf);

}  // namespace lsaotc
