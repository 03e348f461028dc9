// The value objects that describe how composed text looks. Their properties live in the native
// records, whose setters check, convert and lock; the constructors only feed every argument through
// those setters in a fixed order, so construction fails exactly as a later assignment would, and
// clone rebuilds an equal, unlocked object.
package lumio.text.engine {
  import lumio.geom.Rectangle;

  // The font of an element format: a name (or a comma-separated list of names), its style, where it
  // is looked up and how embedded glyphs are rendered. Locked once an element format holds it.
  [native(cls="FontDescriptionClass", instance="FontDescriptionObject", methods="auto", create="instance")]
  public final class FontDescription {
    public function FontDescription(fontName:String = "_serif", fontWeight:String = "normal",
                                    fontPosture:String = "normal", fontLookup:String = "device",
                                    renderingMode:String = "cff", cffHinting:String = "horizontalStem") {
      super();
      this.fontName = fontName;
      this.fontWeight = fontWeight;
      this.fontPosture = fontPosture;
      this.fontLookup = fontLookup;
      this.renderingMode = renderingMode;
      this.cffHinting = cffHinting;
    }

    public native function get renderingMode():String;
    public native function set renderingMode(value:String):void;
    public native function get fontLookup():String;
    public native function set fontLookup(value:String):void;
    public native function get fontName():String;
    public native function set fontName(value:String):void;
    public native function get fontPosture():String;
    public native function set fontPosture(value:String):void;
    public native function get fontWeight():String;
    public native function set fontWeight(value:String):void;
    public native function get cffHinting():String;
    public native function set cffHinting(value:String):void;
    public native function get locked():Boolean;
    public native function set locked(value:Boolean):void;

    // Whether the calling movie embeds a CFF font of exactly this name and style.
    public static native function isFontCompatible(fontName:String, fontWeight:String, fontPosture:String):Boolean;
    // Whether an installed font answers the name (weight and posture are only checked).
    public static native function isDeviceFontCompatible(fontName:String, fontWeight:String,
                                                         fontPosture:String):Boolean;

    public function clone():FontDescription {
      return new FontDescription(fontName, fontWeight, fontPosture, fontLookup, renderingMode, cffHinting);
    }
  }

  // The character format of a text element. Locked once an element holds it.
  [native(cls="ElementFormatClass", instance="ElementFormatObject", methods="auto", create="instance")]
  public final class ElementFormat {
    public function ElementFormat(fontDescription:FontDescription = null, fontSize:Number = 12.0, color:uint = 0,
                                  alpha:Number = 1.0, textRotation:String = "auto",
                                  dominantBaseline:String = "roman",
                                  alignmentBaseline:String = "useDominantBaseline", baselineShift:Number = 0.0,
                                  kerning:String = "on", trackingRight:Number = 0.0, trackingLeft:Number = 0.0,
                                  locale:String = "en", breakOpportunity:String = "auto",
                                  digitCase:String = "default", digitWidth:String = "default",
                                  ligatureLevel:String = "common", typographicCase:String = "default") {
      super();
      // Every format gets a description of its own: setting it locks it.
      if (fontDescription == null) {
        fontDescription = new FontDescription("_serif", "normal", "normal", "device", "cff", "horizontalStem");
      }
      this.fontDescription = fontDescription;
      this.fontSize = fontSize;
      this.color = color;
      this.alpha = alpha;
      this.textRotation = textRotation;
      this.dominantBaseline = dominantBaseline;
      this.alignmentBaseline = alignmentBaseline;
      this.baselineShift = baselineShift;
      this.kerning = kerning;
      this.trackingRight = trackingRight;
      this.trackingLeft = trackingLeft;
      this.locale = locale;
      this.breakOpportunity = breakOpportunity;
      this.digitCase = digitCase;
      this.digitWidth = digitWidth;
      this.ligatureLevel = ligatureLevel;
      this.typographicCase = typographicCase;
    }

    public native function get alignmentBaseline():String;
    public native function set alignmentBaseline(value:String):void;
    public native function get alpha():Number;
    public native function set alpha(value:Number):void;
    public native function get baselineShift():Number;
    public native function set baselineShift(value:Number):void;
    public native function get breakOpportunity():String;
    public native function set breakOpportunity(value:String):void;
    public native function get color():uint;
    public native function set color(value:uint):void;
    public native function get dominantBaseline():String;
    public native function set dominantBaseline(value:String):void;
    public native function get fontDescription():FontDescription;
    public native function set fontDescription(value:FontDescription):void;
    public native function get digitCase():String;
    public native function set digitCase(value:String):void;
    public native function get digitWidth():String;
    public native function set digitWidth(value:String):void;
    public native function get ligatureLevel():String;
    public native function set ligatureLevel(value:String):void;
    public native function get fontSize():Number;
    public native function set fontSize(value:Number):void;
    public native function get kerning():String;
    public native function set kerning(value:String):void;
    public native function get locale():String;
    public native function set locale(value:String):void;
    public native function get textRotation():String;
    public native function set textRotation(value:String):void;
    public native function get trackingRight():Number;
    public native function set trackingRight(value:Number):void;
    public native function get trackingLeft():Number;
    public native function set trackingLeft(value:Number):void;
    public native function get typographicCase():String;
    public native function set typographicCase(value:String):void;
    public native function get locked():Boolean;
    public native function set locked(value:Boolean):void;

    // The metrics of the format's font at its size.
    public native function getFontMetrics():FontMetrics;

    // An unlocked copy with a copy of the font description.
    public function clone():ElementFormat {
      var description:FontDescription = fontDescription != null ? fontDescription.clone() : null;
      return new ElementFormat(description, fontSize, color, alpha, textRotation, dominantBaseline, alignmentBaseline,
                               baselineShift, kerning, trackingRight, trackingLeft, locale, breakOpportunity,
                               digitCase, digitWidth, ligatureLevel, typographicCase);
    }
  }

  // The measures of a font at a size, in pixels; the sub- and superscript values are fractions of the em.
  public final class FontMetrics {
    public var emBox:Rectangle;
    public var strikethroughOffset:Number;
    public var strikethroughThickness:Number;
    public var underlineOffset:Number;
    public var underlineThickness:Number;
    public var subscriptOffset:Number;
    public var subscriptScale:Number;
    public var superscriptOffset:Number;
    public var superscriptScale:Number;
    public var lineGap:Number;

    public function FontMetrics(emBox:Rectangle, strikethroughOffset:Number, strikethroughThickness:Number,
                                underlineOffset:Number, underlineThickness:Number, subscriptOffset:Number,
                                subscriptScale:Number, superscriptOffset:Number, superscriptScale:Number,
                                lineGap:Number = 0.0) {
      super();
      this.emBox = emBox;
      this.strikethroughOffset = strikethroughOffset;
      this.strikethroughThickness = strikethroughThickness;
      this.underlineOffset = underlineOffset;
      this.underlineThickness = underlineThickness;
      this.subscriptOffset = subscriptOffset;
      this.subscriptScale = subscriptScale;
      this.superscriptOffset = superscriptOffset;
      this.superscriptScale = superscriptScale;
      this.lineGap = lineGap;
    }
  }

  // A tab stop of a text block: its alignment, its position in pixels and, for decimal stops, the
  // text the stop aligns on.
  [native(cls="TabStopClass", instance="TabStopObject", methods="auto", create="instance")]
  public final class TabStop {
    public function TabStop(alignment:String = "start", position:Number = 0.0, decimalAlignmentToken:String = "") {
      super();
      this.alignment = alignment;
      this.position = position;
      this.decimalAlignmentToken = decimalAlignmentToken;
    }

    public native function get alignment():String;
    public native function set alignment(value:String):void;
    public native function get position():Number;
    public native function set position(value:Number):void;
    public native function get decimalAlignmentToken():String;
    public native function set decimalAlignmentToken(value:String):void;
  }
}
