// The XML settings: parsing with and without whitespace, comments and instructions, pretty printing
// and its indent, and the settings functions.

function show(o:Object):String {
  return [o.ignoreComments, o.ignoreProcessingInstructions, o.ignoreWhitespace, o.prettyPrinting, o.prettyIndent].join(",");
}

trace("defaults:", show(XML.settings()), show(XML.defaultSettings()));
var source:String = "<r>  <!-- c -->  <?p i?>  <a> t </a>  </r>";
trace("default parse:", new XML(source).toXMLString());
XML.ignoreComments = false;
XML.ignoreProcessingInstructions = false;
trace("keep both:", new XML(source).toXMLString());
XML.ignoreWhitespace = false;
trace("keep whitespace:", new XML(source).children().length());
XML.prettyPrinting = false;
trace("flat:", new XML(source).toXMLString());
XML.setSettings();
trace("restored:", show(XML.settings()));

var nested:XML = <a><b><c>1</c></b><d/></a>;
XML.prettyIndent = 4;
trace(nested.toXMLString());
XML.prettyIndent = 0;
trace(nested.toXMLString());
XML.prettyIndent = -1;
trace("negative:", XML.prettyIndent, nested.toXMLString());
XML.setSettings(null);

XML.setSettings({prettyIndent: "4", ignoreComments: 0});
trace("wrong types:", show(XML.settings()));
XML.setSettings({prettyIndent: 4.7, prettyPrinting: false});
trace("right types:", show(XML.settings()));
XML.setSettings(XML.defaultSettings());
trace("back:", show(XML.settings()));
var saved:Object = XML.settings();
trace("prototype settings:", show(XML.prototype.settings()), show(XML.prototype.defaultSettings()));
