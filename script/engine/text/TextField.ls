// A classic text field: its text engine lives in the native object (TextFieldObject). The flag,
// enumeration and format members are written here over a few natives.
package lumio.text {
  import lumio.display.DisplayObject;
  import lumio.display.InteractiveObject;
  import lumio.errors.IllegalOperationError;
  import lumio.geom.Rectangle;

  [native(cls="TextFieldClass", instance="TextFieldObject", methods="auto", create="instance")]
  public class TextField extends InteractiveObject {
    // The engine's field flags the members below read and write.
    private static const READ_ONLY:uint = 0x8;
    private static const PASSWORD:uint = 0x10;
    private static const MULTILINE:uint = 0x20;
    private static const WORD_WRAP:uint = 0x40;
    private static const EMBED_FONTS:uint = 0x100;
    private static const BORDER:uint = 0x800;
    private static const NO_SELECT:uint = 0x1000;
    private static const RICH_CLIPBOARD:uint = 0x100000;
    private static const BACKGROUND:uint = 0x200000;
    private static const AUTO_SIZES:Array = ["none", "left", "center", "right"];

    public function TextField() {
      super();
      attachNode();
    }

    private native function attachNode():void;

    private native function getFlag(flag:uint):Boolean;
    private native function setFlag(flag:uint, on:Boolean):void;

    public native function get text():String;
    public native function set text(value:String):void;
    public native function get htmlText():String;
    public native function set htmlText(value:String):void;
    public native function get length():int;
    public native function get textWidth():Number;
    public native function get textHeight():Number;
    public native function get numLines():int;
    public native function get textColor():uint;
    public native function set textColor(value:uint):void;
    public native function get backgroundColor():uint;
    public native function set backgroundColor(value:uint):void;
    public native function get borderColor():uint;
    public native function set borderColor(value:uint):void;
    public native function get maxChars():int;
    public native function set maxChars(value:int):void;
    public native function get restrict():String;
    public native function set restrict(value:String):void;
    public native function get condenseWhite():Boolean;
    public native function set condenseWhite(value:Boolean):void;
    public native function get scrollV():int;
    public native function set scrollV(value:int):void;
    public native function get maxScrollV():int;
    public native function get bottomScrollV():int;
    public native function get scrollH():int;
    public native function set scrollH(value:int):void;
    public native function get maxScrollH():int;
    public native function get selectionBeginIndex():int;
    public native function get selectionEndIndex():int;
    public native function get caretIndex():int;
    public native function setSelection(beginIndex:int, endIndex:int):void;
    public function replaceText(beginIndex:int, endIndex:int, newText:String):void {
      if (newText != null) refuseWithStyleSheet();
      replaceTextRange(beginIndex, endIndex, newText);
    }
    public function replaceSelectedText(value:String):void {
      if (value != null) refuseWithStyleSheet();
      replaceSelection(value);
    }
    private native function replaceTextRange(beginIndex:int, endIndex:int, newText:String):void;
    private native function replaceSelection(value:String):void;
    public native function getLineLength(lineIndex:int):int;
    public native function getLineOffset(lineIndex:int):int;
    public native function getLineText(lineIndex:int):String;
    public native function getLineIndexOfChar(charIndex:int):int;
    public native function getRawText():String;
    public native function getCharIndexAtPoint(x:Number, y:Number):int;
    public native function getCharIndexNearestPoint(x:Number, y:Number):int;
    public native function getLineIndexAtPoint(x:Number, y:Number):int;
    public native function getFirstCharInParagraph(charIndex:int):int;
    public native function getParagraphLength(charIndex:int):int;
    private native function charBox(charIndex:int):Array;
    private native function lineMetricValues(lineIndex:int):Array;
    private native function get autoSizeValue():int;
    private native function set autoSizeValue(value:int):void;
    private native function get fieldWidth():Number;
    private native function get fieldHeight():Number;
    private native function setFieldSize(width:Number, height:Number):void;
    private native function defaultFormatValues():Array;
    private native function applyDefaultFormat(values:Array):void;
    private native function rangeFormatValues(beginIndex:int, endIndex:int):Array;
    private native function applyRangeFormat(values:Array, beginIndex:int, endIndex:int):void;

    // A field's size is its frame, not a scale.
    override public function get width():Number { return fieldWidth; }
    override public function set width(value:Number):void { setFieldSize(value, -1); }
    override public function get height():Number { return fieldHeight; }
    override public function set height(value:Number):void { setFieldSize(-1, value); }

    // Values scripts keep on the field (the selection display, the style sheet), by index.
    private native function getSetting(index:int):Object;
    private native function setSetting(index:int, value:Object):void;
    private static const ALWAYS_SHOW_SELECTION:int = 0;
    private static const STYLE_SHEET:int = 1;
    private static const STYLE_READER:int = 2;

    // The rendering settings of the field's node, as its movie's text settings and scripts set
    // them and the renderer resolves them: an "advanced" field of a movie draws its embedded fonts
    // anti-aliased.
    private native function renderSetting(index:int):*;
    private native function setRenderSetting(index:int, value:*):void;
    private static const ANTI_ALIAS_TYPE:int = 0;
    private static const GRID_FIT_TYPE:int = 1;
    private static const SHARPNESS:int = 2;
    private static const THICKNESS:int = 3;

    public function get antiAliasType():String { return renderSetting(ANTI_ALIAS_TYPE); }
    public function set antiAliasType(value:String):void {
      if (value == null) Error.throwError(TypeError, 2007, "antiAliasType");
      setRenderSetting(ANTI_ALIAS_TYPE, value);
    }
    public function get gridFitType():String { return renderSetting(GRID_FIT_TYPE); }
    public function set gridFitType(value:String):void {
      if (value == null) Error.throwError(TypeError, 2007, "gridFitType");
      setRenderSetting(GRID_FIT_TYPE, value);
    }
    public function get sharpness():Number { return renderSetting(SHARPNESS); }
    public function set sharpness(value:Number):void { setRenderSetting(SHARPNESS, value); }
    public function get thickness():Number { return renderSetting(THICKNESS); }
    public function set thickness(value:Number):void { setRenderSetting(THICKNESS, value); }
    public function get alwaysShowSelection():Boolean { return Boolean(getSetting(ALWAYS_SHOW_SELECTION)); }
    public function set alwaysShowSelection(value:Boolean):void { setSetting(ALWAYS_SHOW_SELECTION, value); }
    public function get mouseWheelEnabled():Boolean { return false; }
    public function set mouseWheelEnabled(value:Boolean):void {}
    private native function get interactionMode():int;
    public function get textInteractionMode():String {
      var mode:int = interactionMode;
      return mode == 0 ? "normal" : mode == 1 ? "selection" : null;
    }
    // A field with a style sheet keeps the markup it is given and shows it through the sheet's
    // styles (read through the sheet's packedStyle); setting the sheet restyles the text.
    public function get styleSheet():StyleSheet { return getSetting(STYLE_SHEET) as StyleSheet; }
    public function set styleSheet(value:StyleSheet):void {
      var previous:StyleSheet = styleSheet;
      if (previous != null) previous.detachField(this);
      setSetting(STYLE_READER, value == null ? null : value.packedStyle);
      setSetting(STYLE_SHEET, value);
      if (value != null) value.attachField(this);
    }

    // Formats and text come from the style sheet while one is set.
    private function refuseWithStyleSheet():void {
      if (getSetting(STYLE_SHEET) != null) Error.throwError(IllegalOperationError, 2009);
    }

    public function get type():String { return getFlag(READ_ONLY) ? "dynamic" : "input"; }
    public function set type(value:String):void {
      if (value == null) Error.throwError(TypeError, 2007, "type");
      if (value != "dynamic" && value != "input") Error.throwError(ArgumentError, 2008, "type");
      setFlag(READ_ONLY, value == "dynamic");
    }
    public function get autoSize():String {
      var value:int = autoSizeValue;
      return value >= 1 && value <= 3 ? AUTO_SIZES[value] : "none";
    }
    public function set autoSize(value:String):void {
      if (value == null) Error.throwError(TypeError, 2007, "autoSize");
      var index:int = AUTO_SIZES.indexOf(value);
      if (index < 0) Error.throwError(ArgumentError, 2008, "autoSize");
      autoSizeValue = index;
    }
    public function get wordWrap():Boolean { return getFlag(WORD_WRAP); }
    public function set wordWrap(value:Boolean):void { setFlag(WORD_WRAP, value); }
    public function get multiline():Boolean { return getFlag(MULTILINE); }
    public function set multiline(value:Boolean):void { setFlag(MULTILINE, value); }
    public function get embedFonts():Boolean { return getFlag(EMBED_FONTS); }
    public function set embedFonts(value:Boolean):void { setFlag(EMBED_FONTS, value); }
    public function get displayAsPassword():Boolean { return getFlag(PASSWORD); }
    public function set displayAsPassword(value:Boolean):void { setFlag(PASSWORD, value); }
    public function get border():Boolean { return getFlag(BORDER); }
    public function set border(value:Boolean):void { setFlag(BORDER, value); }
    public function get background():Boolean { return getFlag(BACKGROUND); }
    public function set background(value:Boolean):void { setFlag(BACKGROUND, value); }
    public function get selectable():Boolean { return !getFlag(NO_SELECT); }
    public function set selectable(value:Boolean):void { setFlag(NO_SELECT, !value); }
    public function get useRichTextClipboard():Boolean { return getFlag(RICH_CLIPBOARD); }
    public function set useRichTextClipboard(value:Boolean):void { setFlag(RICH_CLIPBOARD, value); }

    public function get defaultTextFormat():TextFormat {
      var format:TextFormat = new TextFormat();
      format.unpack(defaultFormatValues());
      return format;
    }
    public function set defaultTextFormat(format:TextFormat):void {
      if (format == null) Error.throwError(TypeError, 2007, "format");
      refuseWithStyleSheet();
      applyDefaultFormat(format.pack());
    }
    public function getTextFormat(beginIndex:int = -1, endIndex:int = -1):TextFormat {
      var format:TextFormat = new TextFormat();
      format.unpack(rangeFormatValues(beginIndex, endIndex));
      return format;
    }
    public function setTextFormat(format:TextFormat, beginIndex:int = -1, endIndex:int = -1):void {
      if (format == null) Error.throwError(TypeError, 2007, "format");
      refuseWithStyleSheet();
      applyRangeFormat(format.pack(), beginIndex, endIndex);
    }
    public function getCharBoundaries(charIndex:int):Rectangle {
      var box:Array = charBox(charIndex);
      return box == null ? null : new Rectangle(box[0], box[1], box[2], box[3]);
    }
    public function getLineMetrics(lineIndex:int):TextLineMetrics {
      var m:Array = lineMetricValues(lineIndex);
      return new TextLineMetrics(m[0], m[1], m[2], m[3], m[4], m[5]);
    }
    // The runs of characters within [beginIndex, endIndex) that share their character and paragraph
    // formats, each with a format read over it.
    public function getTextRuns(beginIndex:int = 0, endIndex:int = 2147483647):Array {
      var end:int = Math.min(endIndex, length);
      var begin:int = Math.max(beginIndex, 0);
      if (begin > end) Error.throwError(ArgumentError, 2005, "0", "TextField");
      var bounds:Array = formatRunBounds(begin, end);
      var runs:Array = [];
      for (var i:int = 0; i < bounds.length; i += 2) {
        var format:TextFormat = new TextFormat();
        format.unpack(rangeFormatValues(bounds[i], bounds[i + 1]));
        runs.push(new TextRun(bounds[i], bounds[i + 1], format));
      }
      return runs;
    }
    private native function formatRunBounds(beginIndex:int, endIndex:int):Array;
    // The field's first child display object named id (an inline image), or null.
    public function getImageReference(id:String):DisplayObject {
      if (id == null) Error.throwError(TypeError, 2007, "name");
      return childNamed(id);
    }
    private native function childNamed(name:String):DisplayObject;
    // Whether a field can show the embedded font of that name and style: a classic font of the
    // calling movie (not one only the newer text engine draws).
    public static function isFontCompatible(fontName:String, fontStyle:String):Boolean {
      if (fontName == null || fontName == "") return false;
      var style:int = fontStyle == "bold" ? 1 : fontStyle == "italic" ? 2 : fontStyle == "boldItalic" ? 3 : 0;
      return hasClassicFont(fontName, style);
    }
    private static native function hasClassicFont(fontName:String, style:int):Boolean;
    public function appendText(newText:String):void {
      replaceText(length, length, newText);
    }
  }
}
