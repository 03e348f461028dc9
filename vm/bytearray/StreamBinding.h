#pragma once

namespace vexcore {

// Binds a serialiser's stream object to its serialiser for one script call and unbinds it however
// the call ends, so that a reference script code keeps afterwards is never bound again.
template <typename StreamObject, typename Serializer>
class StreamBinding {
public:
    StreamBinding(StreamObject* object, Serializer* serializer) : object_(object) { object_->bind(serializer); }
    ~StreamBinding() { object_->bind(nullptr); }
    StreamBinding(const StreamBinding&) = delete;
    StreamBinding& operator=(const StreamBinding&) = delete;

private:
    StreamObject* object_;
};

}  // namespace vexcore
