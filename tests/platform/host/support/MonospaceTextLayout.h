#pragma once

#include <algorithm>
#include <string>

#include "platform/host/HostTextEditor.h"

namespace host::testing {

// Lays an editor's text out as if every unit were 10 points wide from a 2-point margin, on lines 10
// points high (or lineHeight); a wrapping editor's lines wrap every 4 units.
class MonospaceTextLayout final : public HostTextLayout {
public:
    explicit MonospaceTextLayout(double lineHeight = 10) : lineHeight_(lineHeight) {}
    HostTextLines layOut(const HostTextEditor& editor) override {
        HostTextLines laid{{}, lineHeight_, 2};
        const std::u16string& text = editor.text();
        for (size_t start = 0;;) {
            size_t end = std::min(text.find(u'\n', start), text.size());
            if (editor.wordWrap() && end - start > 4) end = start + 4;
            HostTextLine line{start, end, {}};
            for (size_t i = start; i <= end; ++i) line.stops.push_back(2 + 10.0 * static_cast<double>(i - start));
            laid.lines.push_back(std::move(line));
            if (end == text.size()) return laid;
            start = text[end] == u'\n' ? end + 1 : end;
        }
    }

private:
    double lineHeight_;
};

}  // namespace host::testing
