// An XML document: the root of a script XML tree, its declarations, and the map of the elements that
// carry an "id" attribute. parseXML replaces the content with the tree read from a text.
package lumio.xml {
  public class XMLDocument extends XMLNode {
    // The statuses XMLParser.getNext answers.
    public static const kNoError:int = 0;
    public static const kEndOfDocument:int = -1;
    public static const kUnterminatedCdata:int = -2;
    public static const kUnterminatedXmlDeclaration:int = -3;
    public static const kUnterminatedDoctypeDeclaration:int = -4;
    public static const kUnterminatedComment:int = -5;
    public static const kMalformedElement:int = -6;
    public static const kOutOfMemory:int = -7;
    public static const kUnterminatedAttributeValue:int = -8;
    public static const kUnterminatedElement:int = -9;
    public static const kElementNeverBegun:int = -10;

    public var xmlDecl:Object = null;
    public var docTypeDecl:Object = null;
    public var idMap:Object = {};
    public var ignoreWhite:Boolean = false;

    public function XMLDocument(source:String = null) {
      super(XMLNodeType.ELEMENT_NODE, "");
      nodeName = null;
      if (source != null) parseXML(source);
    }

    public function createElement(name:String):XMLNode {
      return new XMLNode(XMLNodeType.ELEMENT_NODE, name);
    }

    public function createTextNode(text:String):XMLNode {
      return new XMLNode(XMLNodeType.TEXT_NODE, text);
    }

    override public function toString():String {
      var text:String = "";
      if (xmlDecl != null) text += xmlDecl;
      if (docTypeDecl != null) text += docTypeDecl;
      if (firstChild == null) return text + "<>";
      for (var child:XMLNode = firstChild; child != null; child = child.nextSibling) text += child.toString();
      return text;
    }

    // Replaces the children and declarations with the tree of source. A parse error leaves an empty
    // element and raises TypeError with the error of the status (an element left open: 1096).
    public function parseXML(source:String):void {
      clearChildren();
      attributes = null;
      xmlDecl = null;
      docTypeDecl = null;
      var parser:XMLParser = new XMLParser();
      parser.startParse(source, ignoreWhite);
      var tag:XMLTag = new XMLTag();
      var parent:XMLNode = this;
      var pending:int = kNoError;
      var status:int;
      while ((status = parser.getNext(tag)) == kNoError) {
        if (parent == null) Error.throwError(TypeError, 1009);
        switch (tag.type) {
          case XMLNodeType.ELEMENT_NODE:
            var node:XMLNode = new XMLNode(XMLNodeType.ELEMENT_NODE, tag.value);
            if (tag.attrs != null) {
              if (tag.attrs.hasOwnProperty("id")) idMap[tag.attrs.id] = node;
              node.attributes = tag.attrs;
            }
            if (tag.value.charAt(0) == "/") {
              if (tag.value.substring(1) == parent.nodeName) {
                parent = parent.parentNode;
              } else {
                pending = kElementNeverBegun;
              }
            } else {
              parent.appendChild(node);
              if (!tag.empty) parent = node;
            }
            break;
          case XMLNodeType.TEXT_NODE:
          case XMLNodeType.CDATA_NODE:
            parent.appendChild(new XMLNode(XMLNodeType.TEXT_NODE, tag.value));
            break;
          case XMLNodeType.DOCUMENT_TYPE_NODE:
            docTypeDecl = tag.value;
            break;
          case XMLNodeType.XML_DECLARATION:
            xmlDecl = (xmlDecl != null ? xmlDecl : "") + "<?" + tag.value + "?>";
            break;
        }
      }
      var error:int = status;
      if (status == kEndOfDocument) {
        error = pending;
        if (error == kNoError && parent != this) error = kUnterminatedElement;
      }
      if (error == kNoError) return;
      resetAfterError();
      throwParseError(error);
    }

    // The children leave the document unlinked, so that none still names it as its parent.
    private function clearChildren():void {
      var child:XMLNode = firstChild;
      while (child != null) {
        var next:XMLNode = child.nextSibling;
        child.parentNode = null;
        child.previousSibling = null;
        child.nextSibling = null;
        child = next;
      }
      firstChild = null;
      lastChild = null;
      if (_childNodes != null) _childNodes.length = 0;
    }

    private function resetAfterError():void {
      removeNode();
      clearChildren();
      nodeType = XMLNodeType.ELEMENT_NODE;
      attributes = null;
      nodeName = "";
      nodeValue = null;
    }

    private static function throwParseError(status:int):void {
      switch (status) {
        case kUnterminatedCdata: Error.throwError(TypeError, 1091);
        case kUnterminatedXmlDeclaration: Error.throwError(TypeError, 1092);
        case kUnterminatedDoctypeDeclaration: Error.throwError(TypeError, 1093);
        case kUnterminatedComment: Error.throwError(TypeError, 1094);
        case kMalformedElement: Error.throwError(TypeError, 1090);
        case kOutOfMemory: Error.throwError(Error, 1000);
        case kUnterminatedAttributeValue: Error.throwError(TypeError, 1095);
        case kUnterminatedElement: Error.throwError(TypeError, 1096);
        // These two ids carry the player's texts about the stage: the ids are what scripts test.
        case kElementNeverBegun: Error.throwError(TypeError, 2070);
      }
      Error.throwError(TypeError, 2071);
    }
  }
}
