#pragma once

// A declaration the glue generator cannot turn into native glue (an unsupported default value,
// two handlers with one name, malformed native metadata). The message names the declaration.

#include <stdexcept>
#include <string>

namespace lsgluegen {

class GlueError : public std::runtime_error {
 public:
  explicit GlueError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lsgluegen
