// Random documents read by python3's xml.dom.minidom and written back by the classes' rules with
// attributes sorted by name (make_minidom_cases.py made the table; a document writes its attributes in
// its objects' enumeration order): each tree parsed here must write the same, and its own markup must
// parse again to the same tree.
package {
  import lumio.display.MovieClip;
  import lumio.xml.XMLDocument;
  import lumio.xml.XMLNode;
  import lumio.xml.XMLNodeType;

  public class xml_minidom extends MovieClip {
    public function xml_minidom() {
      var documents:Array = [
        ["<b/>",
         "<b />"],
        ["<b>a &amp; b<![CDATA[q\"uote]]><![CDATA[two words]]></b>",
         "<b>a &amp; bq&quot;uotetwo words</b>"],
        ["<item wz='q\"uote' v='it&apos;s' k='a &amp; b'><x-y id2=\"  padded  \" v=\"1 &lt; 2\"><?pi data?><![CDATA[it's]]><n.1 v=\"&gt;\" wz=\"two words\" k=\"  padded  \"><![CDATA[a & b]]></n.1></x-y><x-y k=\"t\" id2='  padded  '></x-y></item>",
         "<item k=\"a &amp; b\" v=\"it&apos;s\" wz=\"q&quot;uote\"><x-y id2=\"  padded  \" v=\"1 &lt; 2\">it&apos;s<n.1 k=\"  padded  \" v=\"&gt;\" wz=\"two words\">a &amp; b</n.1></x-y><x-y id2=\"  padded  \" k=\"t\" /></item>"],
        ["<x-y id2=\"  padded  \"><!-- note --></x-y>",
         "<x-y id2=\"  padded  \" />"],
        ["<pq></pq>",
         "<pq />"],
        ["<b k='two words' wz=\"1 &lt; 2\" id2=\"\u00e9\u4e2d\">q\"uote</b>",
         "<b id2=\"\u00e9\u4e2d\" k=\"two words\" wz=\"1 &lt; 2\">q&quot;uote</b>"],
        ["<x-y><n.1 v='two words' id2=\"q&quot;uote\"><?pi data?></n.1><![CDATA[>]]></x-y>",
         "<x-y><n.1 id2=\"q&quot;uote\" v=\"two words\" />&gt;</x-y>"],
        ["<item v='a &amp; b'><item wz=\"it's\">a &amp; b<a>q\"uote</a>it's</item><item>\u00e9\u4e2d</item><x-y v='1 &lt; 2' id2=\"\u00e9\u4e2d\">two words<item k=\"\u00e9\u4e2d\" v='a &amp; b' wz=\"  padded  \"><![CDATA[a & b]]>a &amp; b<x-y k='a &amp; b'><![CDATA[two words]]>tq\"uote</x-y></item></x-y></item>",
         "<item v=\"a &amp; b\"><item wz=\"it&apos;s\">a &amp; b<a>q&quot;uote</a>it&apos;s</item><item>\u00e9\u4e2d</item><x-y id2=\"\u00e9\u4e2d\" v=\"1 &lt; 2\">two words<item k=\"\u00e9\u4e2d\" v=\"a &amp; b\" wz=\"  padded  \">a &amp; ba &amp; b<x-y k=\"a &amp; b\">two wordstq&quot;uote</x-y></item></x-y></item>"],
        ["<a>&gt;<b id2='  padded  ' v=\"&gt;\"><b wz='1 &lt; 2'><b id2='q\"uote' wz='t'><b/><n.1 wz='q\"uote' k='it&apos;s'></n.1></b><_u v='&gt;' wz='two words' id2='&gt;'><a/></_u>\u00e9\u4e2d</b></b>\u00e9\u4e2d</a>",
         "<a>&gt;<b id2=\"  padded  \" v=\"&gt;\"><b wz=\"1 &lt; 2\"><b id2=\"q&quot;uote\" wz=\"t\"><b /><n.1 k=\"it&apos;s\" wz=\"q&quot;uote\" /></b><_u id2=\"&gt;\" v=\"&gt;\" wz=\"two words\"><a /></_u>\u00e9\u4e2d</b></b>\u00e9\u4e2d</a>"],
        ["<x-y id2='q\"uote'/>",
         "<x-y id2=\"q&quot;uote\" />"],
        ["<a v=\"it's\" id2=\"  padded  \" k=\"&gt;\"><?pi data?><![CDATA[a & b]]></a>",
         "<a id2=\"  padded  \" k=\"&gt;\" v=\"it&apos;s\">a &amp; b</a>"],
        ["<item v=\"t\"><x-y v='a &amp; b' k=\"  padded  \" wz='\u00e9\u4e2d'><!-- note --></x-y><pq v=\"  padded  \" id2='q\"uote'>  padded  </pq>&gt;</item>",
         "<item v=\"t\"><x-y k=\"  padded  \" v=\"a &amp; b\" wz=\"\u00e9\u4e2d\" /><pq id2=\"q&quot;uote\" v=\"  padded  \">  padded  </pq>&gt;</item>"],
        ["<item id2=\"\u00e9\u4e2d\"></item>",
         "<item id2=\"\u00e9\u4e2d\" />"],
        ["<x-y wz='&gt;' id2=\"1 &lt; 2\" k='\u00e9\u4e2d'/>",
         "<x-y id2=\"1 &lt; 2\" k=\"\u00e9\u4e2d\" wz=\"&gt;\" />"],
        ["<n.1 id2=\"t\" wz=\"it's\"/>",
         "<n.1 id2=\"t\" wz=\"it&apos;s\" />"],
        ["<_u><a v=\"two words\" k='a &amp; b'></a>\u00e9\u4e2d</_u>",
         "<_u><a k=\"a &amp; b\" v=\"two words\" />\u00e9\u4e2d</_u>"],
        ["<item v=\"  padded  \" id2='\u00e9\u4e2d'><?pi data?><x-y id2='1 &lt; 2'><n.1></n.1></x-y></item>",
         "<item id2=\"\u00e9\u4e2d\" v=\"  padded  \"><x-y id2=\"1 &lt; 2\"><n.1 /></x-y></item>"],
        ["<_u v=\"  padded  \" wz='q\"uote' k='two words'><_u>it's</_u></_u>",
         "<_u k=\"two words\" v=\"  padded  \" wz=\"q&quot;uote\"><_u>it&apos;s</_u></_u>"],
        ["<x-y>  padded  <b v='1 &lt; 2'/></x-y>",
         "<x-y>  padded  <b v=\"1 &lt; 2\" /></x-y>"],
        ["<a k='  padded  '></a>",
         "<a k=\"  padded  \" />"],
        ["<item wz=\"1 &lt; 2\" v='  padded  ' k=\"1 &lt; 2\"><?pi data?></item>",
         "<item k=\"1 &lt; 2\" v=\"  padded  \" wz=\"1 &lt; 2\" />"],
        ["<pq id2=\"it's\" wz='&gt;' v='  padded  '><a wz='q\"uote'><n.1 k=\"\u00e9\u4e2d\" id2=\"1 &lt; 2\">1 &lt; 2<![CDATA[  padded  ]]></n.1><a><x-y id2='\u00e9\u4e2d' v=\"q&quot;uote\"><n.1 id2=\"a &amp; b\"/><b></b></x-y></a><_u wz=\"1 &lt; 2\" v='two words'>&gt;two words\u00e9\u4e2d</_u></a></pq>",
         "<pq id2=\"it&apos;s\" v=\"  padded  \" wz=\"&gt;\"><a wz=\"q&quot;uote\"><n.1 id2=\"1 &lt; 2\" k=\"\u00e9\u4e2d\">1 &lt; 2  padded  </n.1><a><x-y id2=\"\u00e9\u4e2d\" v=\"q&quot;uote\"><n.1 id2=\"a &amp; b\" /><b /></x-y></a><_u v=\"two words\" wz=\"1 &lt; 2\">&gt;two words\u00e9\u4e2d</_u></a></pq>"],
        ["<n.1 wz=\"1 &lt; 2\" id2=\"t\"></n.1>",
         "<n.1 id2=\"t\" wz=\"1 &lt; 2\" />"],
        ["<_u wz='two words' k='a &amp; b'><_u wz='  padded  '><x-y v='\u00e9\u4e2d' id2=\"\u00e9\u4e2d\" wz=\"1 &lt; 2\"><!-- c --><!-- note --></x-y>\u00e9\u4e2d</_u>q\"uote<b><!-- c --><_u k='t'>q\"uote</_u></b></_u>",
         "<_u k=\"a &amp; b\" wz=\"two words\"><_u wz=\"  padded  \"><x-y id2=\"\u00e9\u4e2d\" v=\"\u00e9\u4e2d\" wz=\"1 &lt; 2\" />\u00e9\u4e2d</_u>q&quot;uote<b><_u k=\"t\">q&quot;uote</_u></b></_u>"],
        ["<b k='&gt;' v=\"t\" id2='a &amp; b'/>",
         "<b id2=\"a &amp; b\" k=\"&gt;\" v=\"t\" />"],
        ["<_u id2='q\"uote' k='q\"uote'/>",
         "<_u id2=\"q&quot;uote\" k=\"q&quot;uote\" />"],
        ["<n.1 k='t'><pq wz=\"two words\" k='t' id2='it&apos;s'><x-y k='1 &lt; 2' id2=\"two words\" wz=\"1 &lt; 2\"><?pi data?><_u v=\"q&quot;uote\"><pq k='  padded  ' wz=\"1 &lt; 2\" v=\"two words\"></pq></_u></x-y><item v='it&apos;s' id2=\"a &amp; b\" k=\"t\"><n.1><!-- c -->q\"uote<_u wz='  padded  '></_u></n.1><_u v='&gt;'>q\"uote</_u><n.1 wz='two words'><x-y/>\u00e9\u4e2d</n.1></item><!-- c --></pq>1 &lt; 2</n.1>",
         "<n.1 k=\"t\"><pq id2=\"it&apos;s\" k=\"t\" wz=\"two words\"><x-y id2=\"two words\" k=\"1 &lt; 2\" wz=\"1 &lt; 2\"><_u v=\"q&quot;uote\"><pq k=\"  padded  \" v=\"two words\" wz=\"1 &lt; 2\" /></_u></x-y><item id2=\"a &amp; b\" k=\"t\" v=\"it&apos;s\"><n.1>q&quot;uote<_u wz=\"  padded  \" /></n.1><_u v=\"&gt;\">q&quot;uote</_u><n.1 wz=\"two words\"><x-y />\u00e9\u4e2d</n.1></item></pq>1 &lt; 2</n.1>"],
        ["<a k='a &amp; b' wz=\"1 &lt; 2\" v='&gt;'><!-- note --><![CDATA[a & b]]>\u00e9\u4e2d</a>",
         "<a k=\"a &amp; b\" v=\"&gt;\" wz=\"1 &lt; 2\">a &amp; b\u00e9\u4e2d</a>"],
        ["<n.1/>",
         "<n.1 />"],
        ["<n.1 v='it&apos;s'><x-y v=\"two words\" wz=\"it's\"><?pi data?><!-- c --><!-- note --></x-y></n.1>",
         "<n.1 v=\"it&apos;s\"><x-y v=\"two words\" wz=\"it&apos;s\" /></n.1>"],
        ["<_u k=\"\u00e9\u4e2d\" v=\"1 &lt; 2\"><_u k='1 &lt; 2'/></_u>",
         "<_u k=\"\u00e9\u4e2d\" v=\"1 &lt; 2\"><_u k=\"1 &lt; 2\" /></_u>"],
        ["<pq k=\"\u00e9\u4e2d\" id2='\u00e9\u4e2d'/>",
         "<pq id2=\"\u00e9\u4e2d\" k=\"\u00e9\u4e2d\" />"],
        ["<x-y v=\"two words\">two words<_u v=\"a &amp; b\" wz=\"a &amp; b\"><_u k='  padded  ' v='it&apos;s'><!-- c -->t</_u><n.1><!-- c --><?pi data?><n.1><n.1 k=\"t\" wz='&gt;' id2='\u00e9\u4e2d'/>\u00e9\u4e2d<a id2='two words' v=\"two words\" k='\u00e9\u4e2d'/></n.1></n.1></_u><x-y/></x-y>",
         "<x-y v=\"two words\">two words<_u v=\"a &amp; b\" wz=\"a &amp; b\"><_u k=\"  padded  \" v=\"it&apos;s\">t</_u><n.1><n.1><n.1 id2=\"\u00e9\u4e2d\" k=\"t\" wz=\"&gt;\" />\u00e9\u4e2d<a id2=\"two words\" k=\"\u00e9\u4e2d\" v=\"two words\" /></n.1></n.1></_u><x-y /></x-y>"],
        ["<x-y>  padded  <![CDATA[q\"uote]]><!-- note --></x-y>",
         "<x-y>  padded  q&quot;uote</x-y>"],
        ["<b v=\"1 &lt; 2\" k='a &amp; b'><a wz=\"1 &lt; 2\" id2='a &amp; b'><a id2=\"&gt;\"><![CDATA[>]]><a v='&gt;' wz=\"&gt;\" id2=\"1 &lt; 2\"><![CDATA[it's]]><!-- c --><x-y id2=\"  padded  \" k='a &amp; b' wz='  padded  '/></a>q\"uote</a>&gt;</a></b>",
         "<b k=\"a &amp; b\" v=\"1 &lt; 2\"><a id2=\"a &amp; b\" wz=\"1 &lt; 2\"><a id2=\"&gt;\">&gt;<a id2=\"1 &lt; 2\" v=\"&gt;\" wz=\"&gt;\">it&apos;s<x-y id2=\"  padded  \" k=\"a &amp; b\" wz=\"  padded  \" /></a>q&quot;uote</a>&gt;</a></b>"],
        ["<x-y><item v=\"two words\"><b wz='t'><item wz='two words'></item>it's<item k=\"it's\" wz=\"q&quot;uote\" v=\"q&quot;uote\">1 &lt; 2</item></b>q\"uoteq\"uote</item></x-y>",
         "<x-y><item v=\"two words\"><b wz=\"t\"><item wz=\"two words\" />it&apos;s<item k=\"it&apos;s\" v=\"q&quot;uote\" wz=\"q&quot;uote\">1 &lt; 2</item></b>q&quot;uoteq&quot;uote</item></x-y>"],
        ["<pq><n.1>t<x-y v='\u00e9\u4e2d'><b id2=\"it's\"></b></x-y></n.1><!-- c --></pq>",
         "<pq><n.1>t<x-y v=\"\u00e9\u4e2d\"><b id2=\"it&apos;s\" /></x-y></n.1></pq>"],
        ["<x-y/>",
         "<x-y />"],
        ["<a id2=\"1 &lt; 2\">q\"uote</a>",
         "<a id2=\"1 &lt; 2\">q&quot;uote</a>"],
        ["<pq k='&gt;'>q\"uote<pq wz=\"1 &lt; 2\" k='t' v=\"  padded  \"><a wz=\"q&quot;uote\">a &amp; b<b k=\"1 &lt; 2\" id2=\"  padded  \" wz=\"two words\"><b id2='it&apos;s' wz=\"it's\" v='q\"uote'></b>&gt;</b></a>t<a id2=\"&gt;\">\u00e9\u4e2dta &amp; b</a></pq><!-- note --></pq>",
         "<pq k=\"&gt;\">q&quot;uote<pq k=\"t\" v=\"  padded  \" wz=\"1 &lt; 2\"><a wz=\"q&quot;uote\">a &amp; b<b id2=\"  padded  \" k=\"1 &lt; 2\" wz=\"two words\"><b id2=\"it&apos;s\" v=\"q&quot;uote\" wz=\"it&apos;s\" />&gt;</b></a>t<a id2=\"&gt;\">\u00e9\u4e2dta &amp; b</a></pq></pq>"],
      ];
      var agreed:int = 0;
      for each (var row:Array in documents) {
        var document:XMLDocument = new XMLDocument(row[0]);
        var markup:String = sorted(document.firstChild);
        var again:String = sorted(new XMLDocument(document.toString()).firstChild);
        if (markup == row[1] && again == markup) {
          ++agreed;
        } else {
          trace("differs", row[0], "\n  got     ", markup, "\n  again   ", again, "\n  minidom ", row[1]);
        }
      }
      trace("agreed", agreed, "of", documents.length);
    }

    // The node's markup with every element's attributes in name order.
    private static function sorted(node:XMLNode):String {
      if (node.nodeType != XMLNodeType.ELEMENT_NODE) return XMLNode.escapeXML(node.nodeValue);
      var names:Array = [];
      for (var name:String in node.attributes) names.push(name);
      names.sort();
      var text:String = "<" + node.nodeName;
      for each (var attribute:String in names) {
        text += " " + attribute + "=\"" + XMLNode.escapeXML(node.attributes[attribute]) + "\"";
      }
      if (!node.hasChildNodes()) return text + " />";
      text += ">";
      for (var child:XMLNode = node.firstChild; child != null; child = child.nextSibling) text += sorted(child);
      return text + "</" + node.nodeName + ">";
    }
  }
}
