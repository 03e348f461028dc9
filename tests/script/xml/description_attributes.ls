// Reading an XML description as the scene graph reads font and atlas files: attributes of child
// elements (absent ones empty), lists of elements walked with for-each, and an attribute compared
// as text.
var description:XML = new XML('<?xml version="1.0"?>\n<font><info face="test sans" size="16" smooth="0"/>' +
                              '<!-- glyphs --><chars count="2"><char id="65" x="1" width="9.5"/>' +
                              '<char id="66" x="12"/></chars><kernings/></font>');
trace("face", description.info.@face, "size", parseFloat(description.info.@size) * 2);
trace("smooth is 0", description.info.@smooth.toString() == "0", "missing", "[" + description.info.@missing + "]");
var total:Number = 0;
for each (var element:XML in description.chars.char) {
  total += parseInt(element.@id);
  trace("char", element.@id, parseFloat(element.@x), parseFloat(element.@width));
}
trace("ids", total);
var kernings:int = 0;
for each (var kerning:XML in description.kernings.kerning) kernings++;
trace("kernings", kernings);
