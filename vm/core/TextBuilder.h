#pragma once

#include <string_view>

#include "vm/core/StringOutputStream.h"
#include "vm/core/TextWriter.h"

namespace vexcore {

// A TextWriter that writes into its own buffer, from which a String is made.
class TextBuilder : public TextWriter {
public:
    explicit TextBuilder(VmCore* core);
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    // The UTF-8 text written so far.
    [[nodiscard]] std::string_view text() const { return stream_.text(); }
    // The text as a new String of the core.
    [[nodiscard]] String* toString() const;

private:
    StringOutputStream stream_;
};

}  // namespace vexcore
