#pragma once

namespace vexcore {

// Work that must run while every other worker of the group is paused (resizing or freeing bytes
// that other workers share). It runs to completion on the calling thread; a script error it raises
// reaches the caller as any other.
class SafepointTask {
public:
    virtual ~SafepointTask() = default;
    virtual void run() = 0;
};

}  // namespace vexcore
