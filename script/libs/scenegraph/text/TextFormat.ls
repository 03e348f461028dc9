// The look of a text: font, size, colour, style flags, alignment, kerning and leading. Every effective
// change is announced with a "change" event, which is how a text field learns to lay out again. A
// negative size means that many times a bitmap font's native size.
package skylark.text {
  import lumio.text.TextFormat;

  import skylark.events.Event;
  import skylark.events.EventDispatcher;
  import skylark.utils.Align;

  public class TextFormat extends EventDispatcher {
    private var _font:String;
    private var _size:Number;
    private var _color:uint;
    private var _bold:Boolean;
    private var _italic:Boolean;
    private var _underline:Boolean;
    private var _horizontalAlign:String;
    private var _verticalAlign:String;
    private var _kerning:Boolean;
    private var _leading:Number;

    public function TextFormat(font:String = "Verdana", size:Number = 12, color:uint = 0,
                               horizontalAlign:String = "center", verticalAlign:String = "center") {
      _font = font;
      _size = size;
      _color = color;
      _horizontalAlign = horizontalAlign;
      _verticalAlign = verticalAlign;
      _kerning = true;
      _leading = 0;
    }

    public function copyFrom(format:skylark.text.TextFormat):void {
      _font = format._font;
      _size = format._size;
      _color = format._color;
      _bold = format._bold;
      _italic = format._italic;
      _underline = format._underline;
      _horizontalAlign = format._horizontalAlign;
      _verticalAlign = format._verticalAlign;
      _kerning = format._kerning;
      _leading = format._leading;
      dispatchEventWith(Event.CHANGE);
    }

    public function clone():skylark.text.TextFormat {
      var copy:skylark.text.TextFormat = new skylark.text.TextFormat();
      copy.copyFrom(this);
      return copy;
    }

    // Stores the five values unchecked and announces one change.
    public function setTo(font:String = "Verdana", size:Number = 12, color:uint = 0,
                          horizontalAlign:String = "center", verticalAlign:String = "center"):void {
      _font = font;
      _size = size;
      _color = color;
      _horizontalAlign = horizontalAlign;
      _verticalAlign = verticalAlign;
      dispatchEventWith(Event.CHANGE);
    }

    // The engine's form; the vertical alignment has no counterpart there.
    public function toNativeFormat(out:lumio.text.TextFormat = null):lumio.text.TextFormat {
      if (out == null) out = new lumio.text.TextFormat();
      out.font = _font;
      out.size = _size;
      out.color = _color;
      out.bold = _bold;
      out.italic = _italic;
      out.underline = _underline;
      out.align = _horizontalAlign;
      out.kerning = _kerning;
      out.leading = _leading;
      return out;
    }

    public function get font():String { return _font; }
    public function set font(value:String):void {
      if (value != _font) { _font = value; dispatchEventWith(Event.CHANGE); }
    }

    // NaN never equals the stored value, so assigning it always counts as a change.
    public function get size():Number { return _size; }
    public function set size(value:Number):void {
      if (value != _size) { _size = value; dispatchEventWith(Event.CHANGE); }
    }

    public function get color():uint { return _color; }
    public function set color(value:uint):void {
      if (value != _color) { _color = value; dispatchEventWith(Event.CHANGE); }
    }

    public function get bold():Boolean { return _bold; }
    public function set bold(value:Boolean):void {
      if (value != _bold) { _bold = value; dispatchEventWith(Event.CHANGE); }
    }

    public function get italic():Boolean { return _italic; }
    public function set italic(value:Boolean):void {
      if (value != _italic) { _italic = value; dispatchEventWith(Event.CHANGE); }
    }

    public function get underline():Boolean { return _underline; }
    public function set underline(value:Boolean):void {
      if (value != _underline) { _underline = value; dispatchEventWith(Event.CHANGE); }
    }

    public function get horizontalAlign():String { return _horizontalAlign; }
    public function set horizontalAlign(value:String):void {
      if (!Align.isValidHorizontal(value)) throw new ArgumentError("Invalid horizontal alignment");
      if (value != _horizontalAlign) { _horizontalAlign = value; dispatchEventWith(Event.CHANGE); }
    }

    public function get verticalAlign():String { return _verticalAlign; }
    public function set verticalAlign(value:String):void {
      if (!Align.isValidVertical(value)) throw new ArgumentError("Invalid vertical alignment");
      if (value != _verticalAlign) { _verticalAlign = value; dispatchEventWith(Event.CHANGE); }
    }

    public function get kerning():Boolean { return _kerning; }
    public function set kerning(value:Boolean):void {
      if (value != _kerning) { _kerning = value; dispatchEventWith(Event.CHANGE); }
    }

    public function get leading():Number { return _leading; }
    public function set leading(value:Number):void {
      if (value != _leading) { _leading = value; dispatchEventWith(Event.CHANGE); }
    }
  }
}
