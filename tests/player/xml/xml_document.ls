// The script XML classes: documents parsed, edited and written back; the parse errors and the
// document left after one; the editing errors; namespaces and prefixes; the token reader's own errors.
package {
  import lumio.display.MovieClip;
  import lumio.xml.XMLDocument;
  import lumio.xml.XMLNode;
  import lumio.xml.XMLNodeType;
  import lumio.xml.XMLParser;
  import lumio.xml.XMLTag;

  public class xml_document extends MovieClip {
    public function xml_document() {
      written();
      parseErrors();
      editing();
      namespaces();
      tokens();
    }

    private static function failure(body:Function):String {
      try {
        body();
      } catch (error:Error) {
        return error.errorID + " " + error.message;
      }
      return "no error";
    }

    private function written():void {
      trace("new document", new XMLDocument().toString());
      var element:XMLNode = new XMLNode(XMLNodeType.ELEMENT_NODE, "a");
      trace("new element", element.toString(), element.hasChildNodes(), element.attributes != null);
      var doc:XMLDocument = new XMLDocument("<?xml version=\"1.0\"?><!DOCTYPE r><r id=\"top\" k='v&amp;w'>" +
                                            "t&lt;1<![CDATA[<c>]]><!-- gone --><?pi x?><e/><f id=\"inner\">\u00e9</f></r>");
      trace("written", doc.toString());
      trace("declarations", doc.xmlDecl, doc.docTypeDecl);
      trace("ids", doc.idMap["top"] == doc.firstChild, doc.idMap["inner"].nodeName);
      var root:XMLNode = doc.firstChild;
      trace("children", root.childNodes.length, root.childNodes[0].nodeType, root.childNodes[0].nodeValue,
            root.childNodes[1].nodeValue, root.lastChild.nodeName, root.lastChild.previousSibling.nodeName);
      var white:XMLDocument = new XMLDocument();
      white.ignoreWhite = true;
      white.parseXML("<a>\n  <b>  x  </b>\n  \t</a>");
      trace("ignoreWhite", white.toString(), white.firstChild.childNodes.length);
      var kept:XMLDocument = new XMLDocument("<a>\n  <b/> </a>");
      trace("white kept", kept.firstChild.childNodes.length);
      doc.parseXML("<again/>");
      trace("parsed again", doc.toString(), doc.xmlDecl, doc.docTypeDecl, root.parentNode);
      var twice:XMLDocument = new XMLDocument("<?xml version=\"1.0\"?><?xml a?><x/>");
      trace("two declarations", twice.xmlDecl);
      // Nesting deep enough that a walk up the parents on every append runs out of time.
      var opening:Array = [];
      var closing:Array = [];
      for (var level:int = 0; level < 40000; ++level) {
        opening.push("<a>");
        closing.push("</a>");
      }
      var deep:XMLDocument = new XMLDocument(opening.join("") + "x" + closing.join(""));
      var depth:int = 0;
      for (var inner:XMLNode = deep.firstChild; inner.firstChild != null; inner = inner.firstChild) ++depth;
      trace("deep nesting", depth, inner.nodeValue);
      trace("escapeXML", XMLNode.escapeXML("<a href=\"x\">'&'</a>"), XMLNode.escapeXML(null) === "",
            XMLNode.escapeXML("plain"));
      // One attribute a node: a node writes its attributes in the order their object enumerates
      // them, which follows where the heap put their names.
      var attributes:XMLNode = new XMLNode(XMLNodeType.ELEMENT_NODE, "p");
      attributes.attributes.q = "<\"'>";
      attributes.appendChild(new XMLNode(XMLNodeType.TEXT_NODE, "a&b"));
      var numbered:XMLNode = new XMLNode(XMLNodeType.ELEMENT_NODE, "n");
      numbered.attributes.n = 5;
      trace("attributes written", attributes.toString(), numbered.toString());
    }

    private function parseErrors():void {
      var cases:Array = [
        ["<a><b></b>", "element left open"],
        ["<a></b></a>", "end tag closing nothing open"],
        ["</a><b/>", "end tag before anything"],
        ["<a><![CDATA[x</a>", "open CDATA"],
        ["<?xml version", "open declaration"],
        ["<!DOCTYPE x", "open doctype"],
        ["<a><!-- x</a>", "open comment"],
        ["<a b=\"x></a>", "open attribute"],
        ["<a <b>", "malformed element"],
        ["<?pi x", "open processing instruction"],
      ];
      for each (var row:Array in cases) {
        var doc:XMLDocument = new XMLDocument("<keep/>");
        doc.attributes.stale = "1";
        var source:String = row[0];
        trace("error", row[1] + ":", failure(function():void { doc.parseXML(source); }),
              "| left", doc.nodeName === "", doc.firstChild, doc.childNodes.length, doc.toString());
      }
      var nested:XMLDocument = new XMLDocument("<r/>");
      var holder:XMLNode = new XMLNode(XMLNodeType.ELEMENT_NODE, "holder");
      holder.appendChild(nested);
      trace("failed parse leaves its parent", failure(function():void { nested.parseXML("<open>"); }),
            holder.hasChildNodes(), nested.parentNode);
      trace("null source", failure(function():void { new XMLParser().startParse(null, false); }));
    }

    private function editing():void {
      var doc:XMLDocument = new XMLDocument();
      var a:XMLNode = doc.createElement("a");
      var b:XMLNode = doc.createElement("b");
      var c:XMLNode = doc.createTextNode("c");
      trace("created unattached", a.parentNode, c.nodeType, c.nodeValue, c.nodeName);
      doc.appendChild(a);
      var cache:Array = a.childNodes;
      a.appendChild(b);
      a.insertBefore(c, b);
      trace("insertBefore", doc.toString(), cache.length, cache[0] == c, a.firstChild == c, b.previousSibling == c);
      trace("append self", failure(function():void { a.appendChild(a); }));
      trace("append ancestor", failure(function():void { b.appendChild(a); }));
      trace("append null", failure(function():void { a.appendChild(null); }));
      trace("insert a child again", failure(function():void { a.insertBefore(c, b); }));
      trace("before not a child", failure(function():void { a.insertBefore(doc.createElement("x"), a); }));
      var grandchild:XMLNode = doc.createElement("g");
      b.appendChild(grandchild);
      trace("insert an ancestor", failure(function():void { b.insertBefore(a, grandchild); }), doc.toString());
      grandchild.removeNode();
      a.appendChild(b);
      trace("append own child again", doc.toString());
      a.insertBefore(b, null);
      trace("insertBefore null appends", doc.toString());
      var moved:XMLNode = doc.createElement("m");
      b.appendChild(moved);
      a.insertBefore(moved, c);
      trace("moved between parents", doc.toString(), b.hasChildNodes(), cache.length, cache[0] == moved);
      c.removeNode();
      trace("removed", doc.toString(), cache.length, c.parentNode, moved.nextSibling == b, b.previousSibling == moved);
      c.removeNode();
      b.attributes.k = "v";
      var shallow:XMLNode = a.cloneNode(false);
      var deep:XMLNode = a.cloneNode(true);
      b.attributes.k = "changed";
      trace("clones", shallow.toString(), deep.toString(), deep.firstChild.parentNode == deep, deep.firstChild == moved);
      var text:XMLNode = c.cloneNode(true);
      trace("text clone", text.nodeType, text.nodeValue, text.nodeName);
    }

    private function namespaces():void {
      var doc:XMLDocument = new XMLDocument("<r xmlns=\"urn:default\" xmlns:p=\"urn:p\"><p:a xmlns:q=\"urn:q\">" +
                                            "<q:b/><c/></p:a></r>");
      var a:XMLNode = doc.firstChild.firstChild;
      var b:XMLNode = a.firstChild;
      var c:XMLNode = a.lastChild;
      trace("names", a.prefix, a.localName, b.prefix, b.localName, c.prefix === "", c.localName);
      trace("namespaceURI", a.namespaceURI, b.namespaceURI, c.namespaceURI);
      trace("for prefix", b.getNamespaceForPrefix(""), b.getNamespaceForPrefix("p"), b.getNamespaceForPrefix("z"));
      trace("for namespace", b.getPrefixForNamespace("urn:q"), b.getPrefixForNamespace("urn:default") === "",
            b.getPrefixForNamespace("urn:none"));
      var text:XMLNode = doc.createTextNode("t");
      trace("unnamed", text.prefix, text.localName, text.namespaceURI);
    }

    private function tokens():void {
      var parser:XMLParser = new XMLParser();
      var tag:XMLTag = new XMLTag();
      trace("never started", failure(function():void { parser.getNext(tag); }));
      parser.startParse("<a x=\"1\" y='&lt;'/>text", false);
      trace("null tag", failure(function():void { parser.getNext(null); }));
      var status:int = parser.getNext(tag);
      var names:Array = [];
      for (var name:String in tag.attrs) names.push(name + "=" + tag.attrs[name]);
      names.sort();
      trace("element token", status, tag.type, tag.empty, tag.value, names.join(","));
      trace("text token", parser.getNext(tag), tag.type, tag.empty, tag.value, tag.attrs);
      trace("end", parser.getNext(tag), parser.getNext(tag));
      parser.startParse("  <b>", true);
      trace("restarted", parser.getNext(tag), tag.value, tag.empty);
    }
  }
}
