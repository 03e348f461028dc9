#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/host/InputScript.h"

namespace host {

// Input-script lines read from a stream while the run goes (`--input -`: standard input). Before frame
// F is drawn, lines are read until one names a frame after F or the stream ends, so a run gets the same
// events however late the lines come: a program writing them (a bot playing the game) may wait for the
// run's output first. A line naming a frame already drawn acts before the next one. A bad line is
// reported and ends the reading; the run goes on without further input.
class InputStream {
public:
    explicit InputStream(std::istream& in) : in_(in) {}

    // Appends the events of the lines read for frames up to `frame` (and the first line after it).
    void readThrough(int64_t frame, std::vector<InputEvent>& events);
    // "line N: what is wrong" once a bad line ended the reading, else empty.
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    std::istream& in_;
    bool ended_ = false;
    int64_t lastFrame_ = -1;
    int32_t lineNumber_ = 0;
    std::string error_;
};

}  // namespace host
