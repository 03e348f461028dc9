// The optional text properties of a text field's characters and paragraphs: every property is a
// value or null (unset). Text fields read and write a format as one packed array (pack, unpack)
// in the order of TextFormat.PROPERTIES.
package lumio.text {

  public class TextFormat {
    // The packed order the text field natives use.
    internal static const PROPERTIES:Array = ["font", "size", "color", "bold", "italic", "underline", "url",
      "target", "align", "leftMargin", "rightMargin", "indent", "leading", "blockIndent", "tabStops", "bullet",
      "kerning", "letterSpacing", "display"];

    private var _font:Object = null;
    private var _size:Object = null;
    private var _color:Object = null;
    private var _bold:Object = null;
    private var _italic:Object = null;
    private var _underline:Object = null;
    private var _url:Object = null;
    private var _target:Object = null;
    private var _align:Object = null;
    private var _leftMargin:Object = null;
    private var _rightMargin:Object = null;
    private var _indent:Object = null;
    private var _leading:Object = null;
    private var _blockIndent:Object = null;
    private var _tabStops:Object = null;
    private var _bullet:Object = null;
    private var _kerning:Object = null;
    private var _letterSpacing:Object = null;
    private var _display:String = "block";

    public function TextFormat(font:String = null, size:Object = null, color:Object = null, bold:Object = null,
                               italic:Object = null, underline:Object = null, url:String = null,
                               target:String = null, align:String = null, leftMargin:Object = null,
                               rightMargin:Object = null, indent:Object = null, leading:Object = null) {
      super();
      if (font != null) this.font = font;
      if (size != null) this.size = size;
      if (color != null) this.color = color;
      if (bold != null) this.bold = bold;
      if (italic != null) this.italic = italic;
      if (underline != null) this.underline = underline;
      if (url != null) this.url = url;
      if (target != null) this.target = target;
      if (align != null) this.align = align;
      if (leftMargin != null) this.leftMargin = leftMargin;
      if (rightMargin != null) this.rightMargin = rightMargin;
      if (indent != null) this.indent = indent;
      if (leading != null) this.leading = leading;
    }

    // Numbers to the nearest integer, ties to even, saturating at the int range (NaN gives 0);
    // null stays null.
    private static function roundedInt(value:Object):Object {
      if (value == null) return null;
      var n:Number = Number(value);
      if (isNaN(n)) return 0;
      var r:Number = Math.round(n);
      if (r - n == 0.5 && r % 2 != 0) r -= 1;
      return int(Math.max(-2147483648, Math.min(2147483647, r)));
    }

    private static function truth(value:Object):Object {
      return value == null ? null : Boolean(value);
    }

    // A font name up to its first control character, DEL, quote, angle bracket or backslash, at
    // most 64 characters.
    private static function fontName(value:String):String {
      var end:int = 0;
      while (end < value.length && end < 64) {
        var c:int = value.charCodeAt(end);
        if (c <= 31 || c == 127 || c == 34 || c == 60 || c == 62 || c == 92) break;
        end++;
      }
      return value.substr(0, end);
    }

    public function get font():String { return _font as String; }
    public function set font(value:String):void { _font = value == null ? null : fontName(value); }
    public function get size():Object { return _size; }
    public function set size(value:Object):void { _size = roundedInt(value); }
    public function get color():Object { return _color; }
    public function set color(value:Object):void { _color = value == null ? null : int(uint(value)); }
    public function get bold():Object { return _bold; }
    public function set bold(value:Object):void { _bold = truth(value); }
    public function get italic():Object { return _italic; }
    public function set italic(value:Object):void { _italic = truth(value); }
    public function get underline():Object { return _underline; }
    public function set underline(value:Object):void { _underline = truth(value); }
    public function get url():String { return _url as String; }
    public function set url(value:String):void { _url = value; }
    public function get target():String { return _target as String; }
    public function set target(value:String):void { _target = value; }
    public function get align():String { return _align as String; }
    public function set align(value:String):void {
      if (value != null && value != "left" && value != "right" && value != "center" && value != "justify") {
        Error.throwError(ArgumentError, 2008, "align");
      }
      _align = value;
    }
    public function get leftMargin():Object { return _leftMargin; }
    public function set leftMargin(value:Object):void { _leftMargin = roundedInt(value); }
    public function get rightMargin():Object { return _rightMargin; }
    public function set rightMargin(value:Object):void { _rightMargin = roundedInt(value); }
    public function get indent():Object { return _indent; }
    public function set indent(value:Object):void { _indent = roundedInt(value); }
    public function get leading():Object { return _leading; }
    public function set leading(value:Object):void { _leading = roundedInt(value); }
    public function get blockIndent():Object { return _blockIndent; }
    public function set blockIndent(value:Object):void { _blockIndent = roundedInt(value); }
    public function get bullet():Object { return _bullet; }
    public function set bullet(value:Object):void { _bullet = truth(value); }
    public function get kerning():Object { return _kerning; }
    public function set kerning(value:Object):void { _kerning = truth(value); }
    public function get letterSpacing():Object { return _letterSpacing; }
    public function set letterSpacing(value:Object):void { _letterSpacing = value == null ? null : Number(value); }
    public function get display():String {
      return _display == "block" || _display == "inline" || _display == "none" ? _display : null;
    }
    public function set display(value:String):void {
      if (value == null) Error.throwError(TypeError, 2007, "display");
      _display = value;
    }
    public function get tabStops():Array { return _tabStops == null ? null : (_tabStops as Array).concat(); }
    public function set tabStops(value:Array):void {
      if (value == null) {
        _tabStops = null;
        return;
      }
      if (value.length <= 0) {
        if (_tabStops != null) _tabStops = [];
        return;
      }
      var stops:Array = [];
      for (var i:int = 0; i < value.length; i++) stops.push(roundedInt(value[i]));
      _tabStops = stops;
    }

    internal function pack():Array {
      return [_font, _size, _color, _bold, _italic, _underline, _url, _target, _align, _leftMargin, _rightMargin,
        _indent, _leading, _blockIndent, _tabStops, _bullet, _kerning, _letterSpacing, _display];
    }

    internal function unpack(values:Array):void {
      _font = values[0]; _size = values[1]; _color = values[2]; _bold = values[3]; _italic = values[4];
      _underline = values[5]; _url = values[6]; _target = values[7]; _align = values[8];
      _leftMargin = values[9]; _rightMargin = values[10]; _indent = values[11]; _leading = values[12];
      _blockIndent = values[13]; _tabStops = values[14]; _bullet = values[15]; _kerning = values[16];
      _letterSpacing = values[17];
    }
  }
}
