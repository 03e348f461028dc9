#pragma once

// The one error of lmvc: bad input (a manifest entry, an image, a font, a sound, a script) or a
// value that does not fit its field. `where` names the file and, for manifest entries, the JSON
// path; the command prints "lmvc: WHERE: MESSAGE" and exits with status 1 without writing output.

#include <stdexcept>
#include <string>

namespace lmvc {

class ComposeError : public std::runtime_error {
 public:
  explicit ComposeError(const std::string& message) : std::runtime_error(message) {}
  ComposeError(const std::string& where, const std::string& message)
      : std::runtime_error(where.empty() ? message : where + ": " + message), located_(!where.empty()) {}

  // The message names where the error is; errors of the field writers do not, and the manifest
  // entry that met them adds its path.
  [[nodiscard]] bool located() const { return located_; }

 private:
  bool located_ = false;
};

}  // namespace lmvc
