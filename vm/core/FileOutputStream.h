#pragma once

#include <cstdio>

#include "vm/core/OutputStream.h"

namespace vexcore {

// A console stream over a C stream (standard output for lsrun, in step with what trace writes there;
// standard error for the translator's verifier).
class FileOutputStream final : public OutputStream {
public:
    explicit FileOutputStream(std::FILE* file) : file_(file) {}
    void write(const char* text) override { std::fputs(text, file_); }
    void writeBytes(const char* bytes, std::size_t count) override { std::fwrite(bytes, 1, count, file_); }

private:
    std::FILE* file_;
};

}  // namespace vexcore
