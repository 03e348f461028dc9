#pragma once

namespace lumio {

class SObject;

// Told as a legacy movie's timeline places an edit-text node, from its tags or for a script, so that
// the node gets its text engine (a script movie's nodes get theirs with their TextField objects).
class FieldEngineSink {
public:
    virtual void editTextPlaced(SObject& node) = 0;

protected:
    ~FieldEngineSink() = default;
};

}  // namespace lumio
