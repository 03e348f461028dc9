#pragma once

namespace vexcore {

class String;
class XMLNode;

// Where the node tree reports the changes it makes on its own to an element (or an ancestor) that
// carries a notification function. The XML object model implements it: it wraps the nodes in script
// objects and calls the functions.
class XMLNotifier {
public:
    virtual ~XMLNotifier() = default;

    // A text node replaced a child: its value and the detail (the replaced child's value, or the
    // caller's detail when nothing was replaced).
    virtual void notifyTextSet(XMLNode* textNode, String* value, String* detail) = 0;
};

}  // namespace vexcore
