/*
 * Recognises function definitions from the text alone, without parsing C++. The source is first
 * blanked of comments and literals, so that a parenthesis or brace inside a string cannot upset
 * the matching that follows. The scan then walks the identifiers and, at each wanted one, looks
 * past its parameter list for an opening brace.
 */
#include "tools/lsgluegen/generator/HandlerScanner.h"

#include <algorithm>
#include <cctype>

#include "tools/lsgluegen/generator/CppText.h"

namespace lsgluegen {

namespace {

bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::size_t skipSpace(std::string_view code, std::size_t at) {
  while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at])) != 0) ++at;
  return at;
}

// Past the ')' matching the '(' at `open`, or npos when it is unbalanced.
std::size_t skipParenthesised(std::string_view code, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < code.size(); ++at) {
    if (code[at] == '(') ++depth;
    if (code[at] == ')' && --depth == 0) return at + 1;
  }
  return std::string_view::npos;
}

// After a parameter list: qualifiers, then '{' for a definition.
bool opensBody(std::string_view code, std::size_t at) {
  for (;;) {
    at = skipSpace(code, at);
    if (at >= code.size()) return false;
    if (code[at] == '{') return true;
    // A call within a condition, `if (Name(x)) {`, ends here: the outer ')' follows the argument
    // list, so the later brace is not taken for a body.
    if (!isIdentifierStart(code[at])) return false;
    std::size_t end = at;
    while (end < code.size() && isIdentifierChar(code[end])) ++end;
    const std::string_view word = code.substr(at, end - at);
    if (word != "noexcept" && word != "const") return false;
    at = end;
  }
}

}  // namespace

std::string stripCommentsAndLiterals(std::string_view source) {
  std::string code(source);
  std::size_t at = 0;
  // Overwrites in place and keeps the length, so offsets stay valid while the loop goes on reading
  // the same string.
  const auto blank = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < code.size(); ++i) {
      if (code[i] != '\n') code[i] = ' ';
    }
  };
  while (at < code.size()) {
    const char c = code[at];
    if (c == '/' && at + 1 < code.size() && code[at + 1] == '/') {
      const std::size_t end = code.find('\n', at);
      blank(at, end == std::string::npos ? code.size() : end);
      at = end == std::string::npos ? code.size() : end;
    } else if (c == '/' && at + 1 < code.size() && code[at + 1] == '*') {
      const std::size_t end = code.find("*/", at + 2);
      const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
      blank(at, stop);
      at = stop;
    } else if (c == '"' || c == '\'') {
      // A raw string literal R"delim( ... )delim".
      if (c == '"' && at > 0 && code[at - 1] == 'R') {
        const std::size_t open = code.find('(', at);
        if (open != std::string::npos) {
          // For R"x(a)x" the text between quote and parenthesis is x, so the search is for )x" and
          // a plain quote inside the literal does not end it.
          const std::string closing = ")" + code.substr(at + 1, open - at - 1) + "\"";
          const std::size_t end = code.find(closing, open);
          const std::size_t stop = end == std::string::npos ? code.size() : end + closing.size();
          blank(at, stop);
          at = stop;
          continue;
        }
      }
      // A backslash skips two characters, so an escaped quote does not close the literal. An
      // unclosed one stops at the line break, which limits the blanking to its line.
      std::size_t end = at + 1;
      while (end < code.size() && code[end] != c && code[end] != '\n') end += code[end] == '\\' ? 2 : 1;
      // The escape step can carry `end` beyond the text, hence the clamp.
      const std::size_t stop = std::min(end + 1, code.size());
      blank(at, stop);
      at = stop;
    } else {
      ++at;
    }
  }
  return code;
}

std::set<std::string> findDefinitions(std::string_view source, const std::set<std::string>& wanted) {
  std::set<std::string> found;
  const std::string code = stripCommentsAndLiterals(source);
  const std::string_view view(code);
  std::size_t at = 0;
  while (at < view.size()) {
    // Starts only at the first character of an identifier; the tail of 2abc is passed over because
    // a digit stands before the a.
    if (!isIdentifierStart(view[at]) || (at > 0 && isIdentifierChar(view[at - 1]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < view.size() && isIdentifierChar(view[end])) ++end;
    const std::string name(view.substr(at, end - at));
    // Resumes right behind the name, so parameter lists and bodies are scanned too.
    at = end;
    if (!wanted.contains(name)) continue;
    // Member access (obj.Name, ptr->Name) is a use, never a definition of a free function.
    std::size_t before = at - name.size();
    while (before > 0 && std::isspace(static_cast<unsigned char>(view[before - 1])) != 0) --before;
    if (before > 0 && (view[before - 1] == '.' || (view[before - 1] == '>' && before > 1 && view[before - 2] == '-'))) continue;
    const std::size_t open = skipSpace(view, end);
    if (open >= view.size() || view[open] != '(') continue;
    const std::size_t close = skipParenthesised(view, open);
    if (close != std::string_view::npos && opensBody(view, close)) found.insert(name);
  }
  return found;
}

}  // namespace lsgluegen
