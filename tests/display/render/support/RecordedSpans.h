#pragma once

#include <string>
#include <vector>

#include "display/render/RenderSpans.h"

namespace lumio::test {

// Spans recorded in order as "+label" (begun) and "-label" (ended), recording always.
class RecordedSpans final : public RenderSpans {
public:
    [[nodiscard]] bool recording() const override { return true; }
    void beginSpan(const char* label) override { marks.push_back(std::string("+") + label); }
    void endSpan(const char* label) override { marks.push_back(std::string("-") + label); }
    std::vector<std::string> marks;
};

}  // namespace lumio::test
