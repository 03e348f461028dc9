#pragma once

// Which generated C++ needs no frame of its own. A method body whose every call is one of a few
// inline operations (reading and writing slot storage of proven objects, conversions between natives,
// pushing a proven object as a scope) cannot throw, call script code or allocate: it runs without
// linking a call frame (its caller's frame stands for it), which makes small accessors nearly as cheap
// as the C++ they are. A body may also use the operations that raise an error or run script code only
// on a slow path (the null test of a bound access, a definition found by name, the rare path of a
// value kept off the heap): those link the body's frame there first, so an error's stack trace and
// the code that runs see the frame list a linked frame gives. Called by address (from native code too, which may call it in a loop and poll nowhere
// else), its entry still checks the stack limit and delivers a pending interrupt; a compiled caller
// that names it skips that check, a pending interrupt waiting for the caller's next poll.

#include <cctype>
#include <string_view>

namespace lsaotc {

// Whether c may stand in a C++ name (the generated code's names are ASCII).
[[nodiscard]] inline bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Whether every call in the C++ text (a name followed by an opening parenthesis, qualified names and
// template arguments included) is a control keyword, a cast, or one of those inline operations, and no
// computed function is called.
[[nodiscard]] bool callsOnlyInlineOperations(std::string_view code);

// The same, the operations that link the frame on demand and the Math functions over doubles (which
// call nothing back and return in bounded time) allowed too: a body that may run without a linked
// frame.
[[nodiscard]] bool callsOnlyFramelessOperations(std::string_view code);

// Whether no call in the C++ text reads the body's environment: every call is an inline operation
// or a Math function over doubles. Such a body reads its environment only in its observed entry.
[[nodiscard]] bool leavesEnvironmentUnread(std::string_view code);

// Whether the C++ text keeps a body's view of its global memory valid: every call in it is an inline
// operation, an access to the memory through the view, or the back edge that marks the view to be
// read again after an interrupt. Any other call may run code that replaces or resizes the memory.
[[nodiscard]] bool leavesMemoryViewCurrent(std::string_view code);

// Whether the C++ text keeps a body's views of its number vectors true: every call in it is an inline
// operation, a Math function over doubles, an access through a view (which forgets the views itself
// where it calls out), an access to the global memory, the back edge that forgets the views after an
// interrupt, a vector's length, or the null test of a bound access. Any other call may change a vector.
[[nodiscard]] bool leavesVectorViewsCurrent(std::string_view code);

// Whether the C++ text of inline operations stores no reference slot of an object: a reference read
// from a slot before it is still the slot's value after it.
[[nodiscard]] bool keepsReferenceSlots(std::string_view code);

// Whether every call in the C++ text is an inline operation or an access to the memory through the
// view: code that neither changes the memory nor polls for interrupts.
[[nodiscard]] bool onlyAccessesMemoryView(std::string_view code);

}  // namespace lsaotc
