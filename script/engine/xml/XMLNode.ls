// A node of a script XML tree: an element (with a name, attributes and children) or a text-like
// node with a value. The links to parent, children and siblings are plain slots kept by the editing
// methods; childNodes is an Array made on first use and kept current afterwards.
package lumio.xml {
  import lumio.errors.IllegalOperationError;

  [native(cls="XMLNodeClass", methods="auto")]
  public class XMLNode {
    public var nodeType:uint;
    public var previousSibling:XMLNode;
    public var nextSibling:XMLNode;
    public var parentNode:XMLNode;
    public var firstChild:XMLNode;
    public var lastChild:XMLNode;
    internal var _childNodes:Array;
    internal var _attributes:Object;
    public var nodeName:String;
    public var nodeValue:String;

    public function XMLNode(type:uint, value:String) {
      _attributes = null;
      init(type, value);
    }

    // The five characters '"', '&', '\'', '<' and '>' written as entities; null gives the empty string.
    public static native function escapeXML(value:String):String;

    private function init(type:uint, value:String):void {
      nodeType = type;
      if (type == XMLNodeType.ELEMENT_NODE) {
        nodeName = value;
      } else {
        nodeValue = value;
      }
    }

    public function hasChildNodes():Boolean {
      return firstChild != null;
    }

    public function get attributes():Object {
      if (_attributes == null) _attributes = {};
      return _attributes;
    }

    public function set attributes(value:Object):void {
      _attributes = value;
    }

    public function get childNodes():Array {
      if (_childNodes == null) {
        _childNodes = [];
        for (var child:XMLNode = firstChild; child != null; child = child.nextSibling) _childNodes.push(child);
      }
      return _childNodes;
    }

    // Moves node to the end of this node's children. IllegalOperationError 2103 when node is this node
    // or one of its ancestors; nothing happens when node already is a child of this node.
    public function appendChild(node:XMLNode):void {
      if (node == null) Error.throwError(TypeError, 1009);
      refuseAncestor(node);
      if (node.parentNode == this) return;
      node.removeNode();
      if (lastChild == null) {
        firstChild = node;
      } else {
        lastChild.nextSibling = node;
      }
      node.previousSibling = lastChild;
      node.nextSibling = null;
      node.parentNode = this;
      lastChild = node;
      if (_childNodes != null) _childNodes.push(node);
    }

    // Moves node before the child before (a null before appends). IllegalOperationError 2102 when before
    // is not a child of this node or node already is one, 2103 when node is this node or an ancestor.
    public function insertBefore(node:XMLNode, before:XMLNode):void {
      if (before == null) {
        appendChild(node);
        return;
      }
      if (node == null) Error.throwError(TypeError, 1009);
      if (before.parentNode != this || node.parentNode == this) {
        Error.throwError(IllegalOperationError, 2102);
      }
      refuseAncestor(node);
      node.removeNode();
      var previous:XMLNode = before.previousSibling;
      if (previous == null) {
        firstChild = node;
      } else {
        previous.nextSibling = node;
      }
      node.previousSibling = previous;
      node.nextSibling = before;
      before.previousSibling = node;
      node.parentNode = this;
      if (_childNodes != null) {
        var index:int = _childNodes.indexOf(before);
        if (index < 0) Error.throwError(IllegalOperationError, 2102);
        _childNodes.splice(index, 0, node);
      }
    }

    // A node may not become a child of itself or of one of its descendants: the tree would loop. A
    // childless node is nobody's ancestor, so the walk up the parents (as deep as the tree) is skipped
    // for it: every append of a parse is one.
    private function refuseAncestor(node:XMLNode):void {
      if (node == this) Error.throwError(IllegalOperationError, 2103);
      if (node.firstChild == null) return;
      for (var ancestor:XMLNode = this; ancestor != null; ancestor = ancestor.parentNode) {
        if (ancestor == node) Error.throwError(IllegalOperationError, 2103);
      }
    }

    public function removeNode():void {
      var parent:XMLNode = parentNode;
      if (parent == null) return;
      if (previousSibling == null) {
        parent.firstChild = nextSibling;
      } else {
        previousSibling.nextSibling = nextSibling;
      }
      if (nextSibling == null) {
        parent.lastChild = previousSibling;
      } else {
        nextSibling.previousSibling = previousSibling;
      }
      if (parent._childNodes != null) {
        var index:int = parent._childNodes.indexOf(this);
        if (index >= 0) parent._childNodes.splice(index, 1);
      }
      parentNode = null;
      previousSibling = null;
      nextSibling = null;
    }

    public function cloneNode(deep:Boolean):XMLNode {
      var clone:XMLNode = new XMLNode(nodeType, nodeType == XMLNodeType.ELEMENT_NODE ? nodeName : nodeValue);
      if (_attributes != null) {
        var copied:Object = {};
        for (var name:String in _attributes) copied[name] = _attributes[name];
        clone._attributes = copied;
      }
      if (deep) {
        for (var child:XMLNode = firstChild; child != null; child = child.nextSibling) {
          clone.appendChild(child.cloneNode(true));
        }
      }
      return clone;
    }

    public function toString():String {
      if (nodeType != XMLNodeType.ELEMENT_NODE) return "" + escapeXML(nodeValue);
      var text:String = "";
      if (nodeName != null) text += "<" + nodeName;
      for (var name:String in _attributes) {
        text += " " + name + "=\"" + escapeXML(String(_attributes[name])) + "\"";
      }
      if (nodeName != null) text += firstChild != null ? ">" : " />";
      if (firstChild != null) {
        for (var child:XMLNode = firstChild; child != null; child = child.nextSibling) text += child.toString();
        if (nodeName != null) text += "</" + nodeName + ">";
      }
      return text;
    }

    public function get prefix():String {
      if (nodeName == null) return null;
      var colon:int = nodeName.indexOf(":");
      return colon < 0 ? "" : nodeName.substring(0, colon);
    }

    public function get localName():String {
      if (nodeName == null) return null;
      var colon:int = nodeName.indexOf(":");
      return colon < 0 ? nodeName : nodeName.substring(colon + 1);
    }

    public function get namespaceURI():String {
      if (nodeName == null) return null;
      return getNamespaceForPrefix(prefix);
    }

    // The namespace the nearest declaration on this node or an ancestor gives prefix ("xmlns" alone,
    // or any "xmlns" not followed by ':', declares the namespace of the empty prefix); null when none does.
    public function getNamespaceForPrefix(prefix:String):String {
      for (var node:XMLNode = this; node != null; node = node.parentNode) {
        for (var name:String in node._attributes) {
          if (name.indexOf("xmlns") != 0) continue;
          var declared:String = name.charAt(5) == ":" ? name.substring(6) : "";
          if (declared == prefix) return String(node._attributes[name]);
        }
      }
      return null;
    }

    // The prefix the nearest declaration on this node or an ancestor binds to ns; null when none does.
    public function getPrefixForNamespace(ns:String):String {
      for (var node:XMLNode = this; node != null; node = node.parentNode) {
        for (var name:String in node._attributes) {
          if (name.indexOf("xmlns") != 0 || node._attributes[name] != ns) continue;
          return name.charAt(5) == ":" ? name.substring(6) : "";
        }
      }
      return null;
    }
  }
}
