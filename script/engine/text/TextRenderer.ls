// The settings of the anti-aliased glyph renderer: the movie-wide anti-aliasing switch, the quality
// level, the display mode and the custom anti-aliasing tables of fonts. The root movie keeps the
// switch and the level; a table goes to the movie of the calling code.
package lumio.text {
  [native(cls="TextRendererClass", methods="auto")]
  public final class TextRenderer {
    public function TextRenderer() {
      super();
    }

    // The switch as the root movie stores it: 1 on, 0 off, 999 each field decides.
    private static native function get antiAliasSwitch():int;
    private static native function set antiAliasSwitch(value:int):void;

    public static function get antiAliasType():String {
      var value:int = antiAliasSwitch;
      return value == 1 ? "on" : value == 999 ? "default" : "off";
    }
    public static function set antiAliasType(value:String):void {
      if (value == null) Error.throwError(TypeError, 2007, "antialiasType");
      antiAliasSwitch = value == "on" ? 1 : value == "default" ? 999 : 0;
    }

    // 3, 4 or 7; other values are ignored.
    public static native function get maxLevel():int;
    public static native function set maxLevel(value:int):void;

    public static function get displayMode():String { return "crt"; }
    public static function set displayMode(value:String):void {}

    // The rows (CSMSettings) of the table of a font name and style for dark or light text; the
    // movie's text is drawn again with it.
    public static function setAdvancedAntiAliasingTable(fontName:String, fontStyle:String, colorType:String,
                                                        advancedAntiAliasingTable:Array):void {
      if (fontName == null) Error.throwError(TypeError, 2007, "fontName");
      if (fontStyle == null) Error.throwError(TypeError, 2007, "fontStyle");
      if (colorType == null) Error.throwError(TypeError, 2007, "colorType");
      var style:int = fontStyle == "bold" ? 1 : fontStyle == "italic" ? 2 : fontStyle == "boldItalic" ? 3 : 0;
      var rows:Array = [];
      if (advancedAntiAliasingTable != null) {
        for (var i:int = 0; i < advancedAntiAliasingTable.length; i++) {
          var row:CSMSettings = advancedAntiAliasingTable[i] as CSMSettings;
          if (row == null) Error.throwError(TypeError, 2005, "4", "CSMSettings");
          rows.push(row.fontSize, row.insideCutoff, row.outsideCutoff);
        }
      }
      storeTable(fontName, style, colorType == "light", rows);
    }

    // Stores the rows (size, inside cutoff, outside cutoff, flattened) and draws all text again.
    private static native function storeTable(fontName:String, style:int, light:Boolean, rows:Array):void;
  }

  // One row of a custom anti-aliasing table: the cutoffs of text of one size.
  public final class CSMSettings {
    public var fontSize:Number;
    public var insideCutoff:Number;
    public var outsideCutoff:Number;

    public function CSMSettings(fontSize:Number, insideCutoff:Number, outsideCutoff:Number) {
      super();
      this.fontSize = fontSize;
      this.insideCutoff = insideCutoff;
      this.outsideCutoff = outsideCutoff;
    }
  }
}
