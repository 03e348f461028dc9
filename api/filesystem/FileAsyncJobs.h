#pragma once

// The whole-file load File's natives queue, for the files FileReference's natives load
// (api/net/FileReferenceLoadNatives.cpp).

#include <string>

#include "vm/core/Atom.h"

namespace vexcore {

class MethodEnv;

// Queues the load of the whole file at path, which the caller may reach, on the player's asynchronous
// operation queue; done is called with the error id and the bytes. Answers the load's ticket, which
// File's cancel takes.
[[nodiscard]] double queueChosenFileLoad(MethodEnv* env, Atom done, std::string path);

}  // namespace vexcore
