/*
 * Turns a block error into one line of text: the offset, the fixed phrase for the reason and, if
 * there is one, the detail given where the error was raised.
 */
#include "tools/lsc/block/BlockError.h"

namespace lsc::block {

// The views point at string literals, so they stay valid for the whole run and need no owner.
std::string_view blockErrorReasonName(BlockErrorReason reason) {
  switch (reason) {
    case BlockErrorReason::Unreadable:
      return "unreadable file";
    case BlockErrorReason::UnexpectedEnd:
      return "unexpected end of block";
    case BlockErrorReason::U30TooLong:
      return "variable-length integer longer than 5 bytes";
    case BlockErrorReason::U30OutOfRange:
      return "u30 value out of range";
    case BlockErrorReason::UnsupportedVersion:
      return "unsupported version";
    case BlockErrorReason::CountTooLarge:
      return "count larger than the bytes left";
    case BlockErrorReason::StringPastEnd:
      return "string past the end of the block";
    case BlockErrorReason::CodePastEnd:
      return "code past the end of the block";
    case BlockErrorReason::IndexOutOfRange:
      return "index out of range";
    case BlockErrorReason::UnknownNamespaceKind:
      return "unknown namespace kind";
    case BlockErrorReason::UnknownMultinameKind:
      return "unknown multiname kind";
    case BlockErrorReason::BadTypeName:
      return "bad type name";
    case BlockErrorReason::BadOptionCount:
      return "bad optional parameter count";
    case BlockErrorReason::UnknownTraitKind:
      return "unknown trait kind";
    case BlockErrorReason::BadDeclaredName:
      return "bad declared name";
    case BlockErrorReason::ClassBeforeDefinition:
      return "class referenced before its definition";
    case BlockErrorReason::DuplicateBody:
      return "duplicate method body";
    case BlockErrorReason::InvalidModel:
      return "invalid block model";
    case BlockErrorReason::ForbiddenInstruction:
      return "forbidden instruction";
  }
  // Each enumerator returns above, so only a value cast from outside the enumeration gets here.
  // The switch has no default label, which lets a compiler warn when a new reason has no phrase.
  return "unknown error";
}

// DuplicateBody at offset 40 with the detail "method 3" gives "offset 40: duplicate method body:
// method 3". An empty detail leaves no trailing colon.
std::string BlockError::toString() const {
  std::string text = "offset " + std::to_string(offset) + ": " + std::string(blockErrorReasonName(reason));
  if (!detail.empty()) text += ": " + detail;
  return text;
}

}  // namespace lsc::block
