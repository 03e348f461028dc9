#pragma once

// Why a block could not be read or written, and where.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lsc::block {

enum class BlockErrorReason : std::uint8_t {
  Unreadable,             // the block's file could not be read
  UnexpectedEnd,          // a field runs past the end of the block
  U30TooLong,             // a variable-length integer has more than 5 bytes
  U30OutOfRange,          // a u30 field has bit 30 or 31 set
  UnsupportedVersion,     // the version word is neither 46.16 nor 47.12
  CountTooLarge,          // a count is larger than the bytes left
  StringPastEnd,          // a string's text does not end before the last byte
  CodePastEnd,            // a body's code does not end before the last byte
  IndexOutOfRange,        // an index into a pool or a table is too large (or 0 where 0 is not allowed)
  UnknownNamespaceKind,   // a namespace entry with a kind that is no namespace
  UnknownMultinameKind,   // a multiname entry with a kind that is no multiname
  BadTypeName,            // a type application without exactly one parameter, nested or cyclic
  BadOptionCount,         // an optional-parameter count of 0 or above the parameter count
  UnknownTraitKind,       // a trait kind other than slot, method, getter, setter, class, const
  BadDeclaredName,        // a class or trait name that is not a plain qualified name
  ClassBeforeDefinition,  // a class trait names a class whose entry comes later
  DuplicateBody,          // two bodies for one method
  InvalidModel,           // the writer was given a model it cannot encode
  ForbiddenInstruction,   // the writer was given code with an instruction we never emit
};

[[nodiscard]] std::string_view blockErrorReasonName(BlockErrorReason reason);

struct BlockError {
  BlockErrorReason reason = BlockErrorReason::UnexpectedEnd;
  std::size_t offset = 0;  // byte offset in the block (for the writer: in the output so far)
  std::string detail;

  // "offset 12: string index 7 out of range (count 3)"
  [[nodiscard]] std::string toString() const;
};

}  // namespace lsc::block
