// A font scripts can use: one embedded in a movie, a font class registered with registerFont, or a
// device font. A font made from an embedded font class fills its name, style and type on first read.
package lumio.text {

  [native(cls="FontClass", instance="FontObject", methods="auto", create="instance")]
  public class Font {
    // The registered fonts by key, classic and CFF apart; a class registered again replaces its entry.
    private static var registeredEmbeddedFonts:Object = {};
    private static var registeredCffFonts:Object = {};

    public function Font() {
      super();
    }

    public native function get fontName():String;
    public native function get fontStyle():String;
    public native function get fontType():String;
    private native function get key():String;
    // Whether the font has a glyph for every character of the text.
    public native function hasGlyphs(str:String):Boolean;

    // The fonts of the calling movie and the movies it imports from, filled from their characters.
    private static native function movieFonts():Array;
    // A "regular" device font for every family of the device; none when the player hides device fonts
    // from the calling code.
    private static native function deviceFonts():Array;
    // ArgumentError 1508 unless a loaded movie binds the class to a font character.
    private static native function checkFontClass(font:Class):void;
    // Makes the font's character one that movies' text finds by the font's name and style.
    private static native function addRegisteredFont(font:Font, cff:Boolean):void;

    // Every font, sorted by name ignoring case.
    public static function enumerateFonts(enumerateDeviceFonts:Boolean = false):Array {
      var result:Array = movieFonts();
      var name:String;
      for (name in registeredEmbeddedFonts) result.push(registeredEmbeddedFonts[name]);
      for (name in registeredCffFonts) result.push(registeredCffFonts[name]);
      if (enumerateDeviceFonts) result = result.concat(deviceFonts());
      result.sortOn("fontName", Array.CASEINSENSITIVE);
      return result;
    }

    public static function registerFont(font:Class):void {
      if (font == null) Error.throwError(TypeError, 2007, "font");
      checkFontClass(font);
      // A font of a bound class fills itself from the class's character on its first read.
      var registered:Font = new font();
      var table:Object = registered.fontType == "embeddedCFF" ? registeredCffFonts : registeredEmbeddedFonts;
      table[registered.key] = registered;
      addRegisteredFont(registered, table == registeredCffFonts);
    }
  }
}
