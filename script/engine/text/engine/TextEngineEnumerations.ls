// The string enumerations of the composed-text engine. The property natives compare against the
// same texts (case-sensitive) and refuse anything else with ArgumentError 2008.
package lumio.text.engine {
  // Where lines may break.
  public final class BreakOpportunity {
    public static const AUTO:String = "auto";
    public static const ANY:String = "any";
    public static const NONE:String = "none";
    public static const ALL:String = "all";

    public function BreakOpportunity() {
      super();
    }
  }

  // How glyphs of embedded CFF fonts are hinted.
  public final class CFFHinting {
    public static const NONE:String = "none";
    public static const HORIZONTAL_STEM:String = "horizontalStem";

    public function CFFHinting() {
      super();
    }
  }

  // The case of digits.
  public final class DigitCase {
    public static const DEFAULT:String = "default";
    public static const LINING:String = "lining";
    public static const OLD_STYLE:String = "oldStyle";

    public function DigitCase() {
      super();
    }
  }

  // The width of digits.
  public final class DigitWidth {
    public static const DEFAULT:String = "default";
    public static const PROPORTIONAL:String = "proportional";
    public static const TABULAR:String = "tabular";

    public function DigitWidth() {
      super();
    }
  }

  // Where a font description's font is looked up.
  public final class FontLookup {
    public static const DEVICE:String = "device";
    public static const EMBEDDED_CFF:String = "embeddedCFF";

    public function FontLookup() {
      super();
    }
  }

  // The posture of a font.
  public final class FontPosture {
    public static const NORMAL:String = "normal";
    public static const ITALIC:String = "italic";

    public function FontPosture() {
      super();
    }
  }

  // The weight of a font.
  public final class FontWeight {
    public static const NORMAL:String = "normal";
    public static const BOLD:String = "bold";

    public function FontWeight() {
      super();
    }
  }

  // How East Asian justification squeezes and stretches a line.
  public final class JustificationStyle {
    public static const PUSH_IN_KINSOKU:String = "pushInKinsoku";
    public static const PUSH_OUT_ONLY:String = "pushOutOnly";
    public static const PRIORITIZE_LEAST_ADJUSTMENT:String = "prioritizeLeastAdjustment";

    public function JustificationStyle() {
      super();
    }
  }

  // Whether pairs of glyphs are kerned.
  public final class Kerning {
    public static const ON:String = "on";
    public static const OFF:String = "off";
    public static const AUTO:String = "auto";

    public function Kerning() {
      super();
    }
  }

  // Which ligatures are formed.
  public final class LigatureLevel {
    public static const NONE:String = "none";
    public static const MINIMUM:String = "minimum";
    public static const COMMON:String = "common";
    public static const UNCOMMON:String = "uncommon";
    public static const EXOTIC:String = "exotic";

    public function LigatureLevel() {
      super();
    }
  }

  // Which lines of a block are justified.
  public final class LineJustification {
    public static const UNJUSTIFIED:String = "unjustified";
    public static const ALL_BUT_LAST:String = "allButLast";
    public static const ALL_INCLUDING_LAST:String = "allIncludingLast";
    public static const ALL_BUT_MANDATORY_BREAK:String = "allButMandatoryBreak";

    public function LineJustification() {
      super();
    }
  }

  // How glyphs of embedded fonts are rendered.
  public final class RenderingMode {
    public static const NORMAL:String = "normal";
    public static const CFF:String = "cff";

    public function RenderingMode() {
      super();
    }
  }

  // How text aligns at a tab stop.
  public final class TabAlignment {
    public static const START:String = "start";
    public static const CENTER:String = "center";
    public static const END:String = "end";
    public static const DECIMAL:String = "decimal";

    public function TabAlignment() {
      super();
    }
  }

  // The baselines of a line.
  public final class TextBaseline {
    public static const ROMAN:String = "roman";
    public static const ASCENT:String = "ascent";
    public static const DESCENT:String = "descent";
    public static const IDEOGRAPHIC_TOP:String = "ideographicTop";
    public static const IDEOGRAPHIC_CENTER:String = "ideographicCenter";
    public static const IDEOGRAPHIC_BOTTOM:String = "ideographicBottom";
    public static const USE_DOMINANT_BASELINE:String = "useDominantBaseline";

    public function TextBaseline() {
      super();
    }
  }

  // How the last line creation of a block ended.
  public final class TextLineCreationResult {
    public static const SUCCESS:String = "success";
    public static const EMERGENCY:String = "emergency";
    public static const COMPLETE:String = "complete";
    public static const INSUFFICIENT_WIDTH:String = "insufficientWidth";

    public function TextLineCreationResult() {
      super();
    }
  }

  // Whether a line still shows its block's content.
  public final class TextLineValidity {
    public static const VALID:String = "valid";
    public static const POSSIBLY_INVALID:String = "possiblyInvalid";
    public static const INVALID:String = "invalid";
    public static const STATIC:String = "static";

    public function TextLineValidity() {
      super();
    }
  }

  // The rotation of glyphs or lines, in quarter turns.
  public final class TextRotation {
    public static const ROTATE_0:String = "rotate0";
    public static const ROTATE_90:String = "rotate90";
    public static const ROTATE_180:String = "rotate180";
    public static const ROTATE_270:String = "rotate270";
    public static const AUTO:String = "auto";

    public function TextRotation() {
      super();
    }
  }

  // The case glyphs are drawn in.
  public final class TypographicCase {
    public static const DEFAULT:String = "default";
    public static const TITLE:String = "title";
    public static const CAPS:String = "caps";
    public static const SMALL_CAPS:String = "smallCaps";
    public static const UPPERCASE:String = "uppercase";
    public static const LOWERCASE:String = "lowercase";
    public static const CAPS_AND_SMALL_CAPS:String = "capsAndSmallCaps";

    public function TypographicCase() {
      super();
    }
  }
}
