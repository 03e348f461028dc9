#pragma once

namespace vexcore {

// The C++ exception that carries a script throw from the throw site to the nearest native catcher,
// running the destructors of the frames in between. It holds no collected pointer: the thrown
// ScriptException stays in the core's ScriptThrower, where the collector sees it and where the
// catcher takes it (ScriptThrower::takeException).
//
// It deliberately does not derive from std::exception, so that a handler for library errors never
// swallows a script throw. It must never cross a C library frame (zlib, libjpeg, PCRE2, SQLite,
// audio callbacks), a destructor or a noexcept function: native code that calls script code from
// such a place catches it first and turns it into a result.
class ScriptExceptionUnwind final {};

}  // namespace vexcore
