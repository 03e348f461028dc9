/*
 * Splits both kinds of write into single characters and passes each finished line on without its
 * line feed; text after the last line feed stays buffered until another arrives.
 */
#include "player/vm/ConsoleWriter.h"

#include "player/vm/PlayerVmOwner.h"

namespace lumio {

void ConsoleWriter::write(const char* text) {
    for (const char* unit = text; *unit != '\0'; ++unit) put(*unit);
}

void ConsoleWriter::writeBytes(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) put(bytes[i]);
}

void ConsoleWriter::put(char unit) {
    if (unit != '\n') {
        line_.push_back(unit);
        return;
    }
    owner_.traceLine(line_);
    if (copy_) copy_(line_);
    line_.clear();
}

}  // namespace lumio
