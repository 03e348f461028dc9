// The string enumerations of text fields and fonts.
package lumio.text {
  // The anti-aliasing of a text field.
  public final class AntiAliasType {
    public static const NORMAL:String = "normal";
    public static const ADVANCED:String = "advanced";

    public function AntiAliasType() {
      super();
    }
  }

  // The style of a font.
  public final class FontStyle {
    public static const REGULAR:String = "regular";
    public static const BOLD:String = "bold";
    public static const ITALIC:String = "italic";
    public static const BOLD_ITALIC:String = "boldItalic";

    public function FontStyle() {
      super();
    }
  }

  // Where a font comes from.
  public final class FontType {
    public static const EMBEDDED:String = "embedded";
    public static const EMBEDDED_CFF:String = "embeddedCFF";
    public static const DEVICE:String = "device";

    public function FontType() {
      super();
    }
  }

  // How glyphs of a text field fit the pixel grid.
  public final class GridFitType {
    public static const NONE:String = "none";
    public static const PIXEL:String = "pixel";
    public static const SUBPIXEL:String = "subpixel";

    public function GridFitType() {
      super();
    }
  }

  // The colour of text that anti-aliasing is tuned for.
  public final class TextColorType {
    public static const DARK_COLOR:String = "dark";
    public static const LIGHT_COLOR:String = "light";

    public function TextColorType() {
      super();
    }
  }

  // The display that anti-aliasing is tuned for.
  public final class TextDisplayMode {
    public static const LCD:String = "lcd";
    public static const CRT:String = "crt";
    public static const DEFAULT:String = "default";

    public function TextDisplayMode() {
      super();
    }
  }

  // How a text field sizes itself to its text.
  public final class TextFieldAutoSize {
    public static const NONE:String = "none";
    public static const LEFT:String = "left";
    public static const CENTER:String = "center";
    public static const RIGHT:String = "right";

    public function TextFieldAutoSize() {
      super();
    }
  }

  // Whether a text field takes input.
  public final class TextFieldType {
    public static const INPUT:String = "input";
    public static const DYNAMIC:String = "dynamic";

    public function TextFieldType() {
      super();
    }
  }

  // The alignment of a paragraph.
  public final class TextFormatAlign {
    public static const LEFT:String = "left";
    public static const CENTER:String = "center";
    public static const RIGHT:String = "right";
    public static const JUSTIFY:String = "justify";
    public static const START:String = "start";
    public static const END:String = "end";

    public function TextFormatAlign() {
      super();
    }
  }

  // Whether a format starts a block.
  public final class TextFormatDisplay {
    public static const INLINE:String = "inline";
    public static const BLOCK:String = "block";

    public function TextFormatDisplay() {
      super();
    }
  }

  // How a text field takes pointer input.
  public final class TextInteractionMode {
    public static const NORMAL:String = "normal";
    public static const SELECTION:String = "selection";

    public function TextInteractionMode() {
      super();
    }
  }
}
