// The justification settings of a text block. The properties live in the native records; the line
// composer asks a justifier for its engine rules, built once from these settings on first use.
package lumio.text.engine {
  import vexcore.getQualifiedClassName;

  // The base of the two justifiers; it cannot be made itself.
  [native(cls="TextJustifierClass", instance="TextJustifierObject", methods="auto", create="instance")]
  public class TextJustifier {
    public function TextJustifier(locale:String, lineJustification:String) {
      super();
      if (getQualifiedClassName(this) == "lumio.text.engine::TextJustifier") {
        Error.throwError(ArgumentError, 2012, "TextJustifier");
      }
      setLocale(locale);
      this.lineJustification = lineJustification;
    }

    public native function get locale():String;
    protected native function setLocale(value:String):void;
    public native function get lineJustification():String;
    public native function set lineJustification(value:String):void;

    public function clone():TextJustifier {
      return null;
    }

    // The East Asian justifier for Chinese, Japanese and Korean locales (by their first two
    // characters, case-sensitive), else the space justifier.
    public static function getJustifierForLocale(locale:String):TextJustifier {
      if (locale == null || locale.length < 2) Error.throwError(ArgumentError, 2004);
      var language:String = locale.substr(0, 2);
      if (language == "zh" || language == "ja" || language == "ko") {
        return new EastAsianJustifier(locale, "allButLast", "pushInKinsoku");
      }
      return new SpaceJustifier(locale, "unjustified", false);
    }
  }

  // Justifies by widening or narrowing the spaces between words (and, with letterSpacing, the gaps
  // between letters); the spacings are fractions of a space's normal width.
  [native(cls="SpaceJustifierClass", instance="SpaceJustifierObject", methods="auto", create="instance")]
  public final class SpaceJustifier extends TextJustifier {
    public function SpaceJustifier(locale:String = "en", lineJustification:String = "unjustified",
                                   letterSpacing:Boolean = false) {
      super(locale, lineJustification);
      this.letterSpacing = letterSpacing;
    }

    public native function get letterSpacing():Boolean;
    public native function set letterSpacing(value:Boolean):void;
    public native function get minimumSpacing():Number;
    public native function set minimumSpacing(value:Number):void;
    public native function get optimumSpacing():Number;
    public native function set optimumSpacing(value:Number):void;
    public native function get maximumSpacing():Number;
    public native function set maximumSpacing(value:Number):void;
    // Copies the three spacings of another space justifier, past the setters' order checks.
    private native function cloneSpacing(source:SpaceJustifier):void;

    override public function clone():TextJustifier {
      var copy:SpaceJustifier = new SpaceJustifier(locale, lineJustification, letterSpacing);
      copy.cloneSpacing(this);
      return copy;
    }
  }

  // Justifies by the rules of Japanese text.
  [native(cls="EastAsianJustifierClass", instance="EastAsianJustifierObject", methods="auto", create="instance")]
  public final class EastAsianJustifier extends TextJustifier {
    public function EastAsianJustifier(locale:String = "ja", lineJustification:String = "allButLast",
                                       justificationStyle:String = "pushInKinsoku") {
      super(locale, lineJustification);
      this.justificationStyle = justificationStyle;
    }

    public native function get justificationStyle():String;
    public native function set justificationStyle(value:String):void;
    public native function get composeTrailingIdeographicSpaces():Boolean;
    public native function set composeTrailingIdeographicSpaces(value:Boolean):void;

    override public function clone():TextJustifier {
      var copy:EastAsianJustifier = new EastAsianJustifier(locale, lineJustification, justificationStyle);
      copy.composeTrailingIdeographicSpaces = composeTrailingIdeographicSpaces;
      return copy;
    }
  }
}
