// Named CSS styles for HTML text fields. The sheet keeps each style twice: as written (a plain
// object of CSS property names and string values, from setStyle or parseCSS) and translated into a
// TextFormat by transform. The natives read the CSS text, font-family lists and colours, and
// restyle the fields that show the sheet (on the stage or not) whenever its styles change.
package lumio.text {
  import lumio.events.EventDispatcher;
  import lumio.utils.Dictionary;

  [native(cls="StyleSheetClass", methods="auto")]
  public class StyleSheet extends EventDispatcher {
    private var _css:Object;
    private var _formats:Object;
    // The fields showing the sheet, held weakly; a field's styleSheet setter keeps it up to date.
    private var _fields:Dictionary = new Dictionary(true);

    public function StyleSheet() {
      _css = {};
      super();
      _formats = {};
    }

    // CSS text to an object of selector objects (lower-cased selector names) holding each rule's
    // properties as strings; null for malformed text.
    private static native function _parseCSSInternal(css:String):Object;
    // A font-family list to the engine's face list; null when it names nothing.
    private static native function _parseCSSFontFamily(text:String):String;
    // A "#" colour text to its number; 0 when it is not one.
    private static native function _parseColor(text:String):uint;
    // Imports the text of a field that shows the sheet again.
    private static native function _restyleField(field:Object):void;

    internal function attachField(field:TextField):void { _fields[field] = true; }
    internal function detachField(field:TextField):void { delete _fields[field]; }

    private function _update():void {
      for (var field:Object in _fields) _restyleField(field);
    }

    // A style as the fields read it: null when the sheet has none (a name only inherited, such as
    // "constructor", is none), its TextFormat packed otherwise; ArgumentError 2005 for a style that
    // is no TextFormat.
    internal function packedStyle(name:String):Array {
      if (!_styles.hasOwnProperty(name)) return null;
      var style:* = _styles[name];
      if (style == null) return null;
      if (!(style is TextFormat)) Error.throwError(ArgumentError, 2005, "0", "TextFormat");
      return TextFormat(style).pack();
    }

    // The translated styles by name; only a non-null object can replace them.
    private function get _styles():Object { return _formats; }
    private function set _styles(value:Object):void {
      var kind:String = typeof value;
      if (value == null || kind != "object" && kind != "function") Error.throwError(ArgumentError, 2005, "0", "Object");
      _formats = value;
    }

    public function get styleNames():Array {
      var names:Array = [];
      for (var name:String in _css) names.push(name);
      return names;
    }

    public function getStyle(styleName:String):Object {
      return _copy(_css[styleName.toLowerCase()]);
    }

    public function setStyle(styleName:String, styleObject:Object):void {
      var name:String = styleName.toLowerCase();
      _css[name] = _copy(styleObject);
      doTransform(name);
      _update();
    }

    public function clear():void {
      _css = {};
      _styles = {};
      _update();
    }

    public function parseCSS(CSSText:String):void {
      var parsed:Object = _parseCSSInternal(CSSText);
      for (var name:String in parsed) {
        _css[name] = _copy(parsed[name]);
        doTransform(name);
      }
      _update();
    }

    public function transform(formatObject:Object):TextFormat {
      if (formatObject == null) return null;
      var format:TextFormat = new TextFormat();
      var value:*;
      if ((value = formatObject.textAlign)) format.align = value;
      if ((value = formatObject.fontSize)) {
        var size:Number = parseInt(value);
        if (size > 0) format.size = size;
      }
      value = formatObject.textDecoration;
      if (value == "none") format.underline = false;
      else if (value == "underline") format.underline = true;
      if ((value = formatObject.marginLeft)) format.leftMargin = parseInt(value);
      if ((value = formatObject.marginRight)) format.rightMargin = parseInt(value);
      if ((value = formatObject.leading)) format.leading = parseInt(value);
      value = formatObject.kerning;
      if (value == "true") format.kerning = 1;
      else if (value == "false") format.kerning = 0;
      else format.kerning = parseInt(value);
      if ((value = formatObject.letterSpacing)) format.letterSpacing = parseFloat(value);
      if ((value = formatObject.fontFamily)) format.font = _parseCSSFontFamily(value);
      if ((value = formatObject.display)) format.display = value;
      value = formatObject.fontWeight;
      if (value == "bold") format.bold = true;
      else if (value == "normal") format.bold = false;
      value = formatObject.fontStyle;
      if (value == "italic") format.italic = true;
      else if (value == "normal") format.italic = false;
      if ((value = formatObject.textIndent)) format.indent = parseInt(value);
      if ((value = formatObject.color)) format.color = _parseColor(value);
      return format;
    }

    private function doTransform(name:String):void {
      _styles[name] = transform(_css[name]);
    }

    private function _copy(o:*):Object {
      if (typeof o != "object") return null;
      var copy:Object = {};
      for (var name:String in o) copy[name] = o[name];
      return copy;
    }
  }
}
