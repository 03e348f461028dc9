/*
 * Pulls script lines from the stream one at a time, parsing each alone, until an event lies past
 * the asked frame.
 */
#include "platform/host/InputStream.h"

#include <algorithm>

namespace host {

void InputStream::readThrough(int64_t frame, std::vector<InputEvent>& events) {
    std::string line;
    while (!ended_ && lastFrame_ <= frame) {
        if (!std::getline(in_, line)) {
            ended_ = true;
            return;
        }
        ++lineNumber_;
        InputScriptResult read = parseInputScript(line);
        if (read.errorLine) {
            error_ = "line " + std::to_string(lineNumber_) + read.error.substr(read.error.find(':'));
            ended_ = true;
            return;
        }
        // Blank lines and comments carry no frame.
        for (InputEvent& event : read.events) {
            lastFrame_ = std::max(lastFrame_, event.frame);
            events.push_back(std::move(event));
        }
    }
}

}  // namespace host
