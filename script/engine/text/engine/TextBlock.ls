// A paragraph of content elements and the settings its lines are made with. The settings live in
// the native record; the justifier and the tab stops are copied on the way in and out, so a block
// never shares them with scripts.
package lumio.text.engine {

  [native(cls="TextBlockClass", instance="TextBlockObject", methods="auto", create="instance")]
  public final class TextBlock {
    public var userData:*;

    public function TextBlock(content:ContentElement = null, tabStops:Vector.<TabStop> = null,
                              textJustifier:TextJustifier = null, lineRotation:String = "rotate0",
                              baselineZero:String = "roman", bidiLevel:int = 0,
                              applyNonLinearFontScaling:Boolean = true, baselineFontDescription:FontDescription = null,
                              baselineFontSize:Number = 12.0) {
      super();
      if (content != null) this.content = content;
      if (tabStops != null) this.tabStops = tabStops;
      if (textJustifier == null) textJustifier = TextJustifier.getJustifierForLocale("en");
      this.textJustifier = textJustifier;
      this.lineRotation = lineRotation;
      if (baselineZero != null && baselineZero != "") this.baselineZero = baselineZero;
      this.bidiLevel = bidiLevel;
      this.applyNonLinearFontScaling = applyNonLinearFontScaling;
      if (baselineFontDescription != null) {
        this.baselineFontDescription = baselineFontDescription;
        this.baselineFontSize = baselineFontSize;
      }
    }

    public native function get applyNonLinearFontScaling():Boolean;
    public native function set applyNonLinearFontScaling(value:Boolean):void;
    public native function get baselineFontDescription():FontDescription;
    public native function set baselineFontDescription(value:FontDescription):void;
    public native function get baselineFontSize():Number;
    public native function set baselineFontSize(value:Number):void;
    public native function get baselineZero():String;
    public native function set baselineZero(value:String):void;
    public native function get content():ContentElement;
    public native function set content(value:ContentElement):void;
    public native function get bidiLevel():int;
    public native function set bidiLevel(value:int):void;
    public native function get lineRotation():String;
    public native function set lineRotation(value:String):void;

    public native function get firstLine():TextLine;
    public native function get lastLine():TextLine;
    public native function get firstInvalidLine():TextLine;
    public native function get textLineCreationResult():String;

    public native function getTextLineAtCharIndex(charIndex:int):TextLine;
    public native function releaseLines(firstLine:TextLine, lastLine:TextLine):void;
    public native function releaseLineCreationData():void;
    // An XML description of the valid lines from the first.
    public native function dump():String;

    private native function DoCreateTextLine(previousLine:TextLine, width:Number, lineOffset:Number = 0.0,
                                             fitSomething:Boolean = false, reuseLine:TextLine = null):TextLine;

    private static const kInvalidParamError:uint = 2004;

    // The next line after previousLine (the first line without one), at most width pixels wide.
    public function createTextLine(previousLine:TextLine = null, width:Number = 1000000, lineOffset:Number = 0.0,
                                   fitSomething:Boolean = false):TextLine {
      if (content == null) return null;
      if (previousLine != null &&
          (previousLine.validity != TextLineValidity.VALID || previousLine.textBlock != this)) {
        Error.throwError(ArgumentError, kInvalidParamError);
      }
      checkLineWidth(width, fitSomething);
      if (!fitSomething && width == 0) return null;
      return DoCreateTextLine(previousLine, width, lineOffset, fitSomething, null);
    }

    // As createTextLine, composing into textLine, which first leaves the chain it is in.
    public function recreateTextLine(textLine:TextLine, previousLine:TextLine = null, width:Number = 1000000,
                                     lineOffset:Number = 0.0, fitSomething:Boolean = false):TextLine {
      if (textLine == null) Error.throwError(ArgumentError, kInvalidParamError);
      if (previousLine != null) {
        if (previousLine.validity != TextLineValidity.VALID) Error.throwError(ArgumentError, kInvalidParamError);
        if (previousLine.textBlock != this) Error.throwError(ArgumentError, kInvalidParamError);
        if (previousLine == textLine) Error.throwError(ArgumentError, kInvalidParamError);
      }
      checkLineWidth(width, fitSomething);
      textLine.userData = null;
      var made:TextLine = DoCreateTextLine(previousLine, width, lineOffset, fitSomething, textLine);
      if (textLine.takeRecomposed()) textLine.resetDisplay();
      return made;
    }

    // NaN passes both tests.
    private static function checkLineWidth(width:Number, fitSomething:Boolean):void {
      if ((width < 0 && !fitSomething) || width > TextLine.MAX_LINE_WIDTH) {
        Error.throwError(ArgumentError, kInvalidParamError);
      }
    }

    private native function getTextJustifier():TextJustifier;
    private native function setTextJustifier(value:TextJustifier):void;
    private native function getTabStops():Vector.<TabStop>;
    private native function setTabStops(value:Vector.<TabStop>):void;

    // A copy of the block's justifier (reading a block without one is a null reference).
    public function get textJustifier():TextJustifier {
      return getTextJustifier().clone();
    }

    public function set textJustifier(value:TextJustifier):void {
      setTextJustifier(value != null ? value.clone() : null);
    }

    public function get tabStops():Vector.<TabStop> {
      return copyTabStops(getTabStops());
    }

    public function set tabStops(value:Vector.<TabStop>):void {
      setTabStops(copyTabStops(value));
    }

    // New stops with the same settings (the length is read again after every stop).
    private static function copyTabStops(stops:Vector.<TabStop>):Vector.<TabStop> {
      if (stops == null) return null;
      var copy:Vector.<TabStop> = new Vector.<TabStop>();
      for (var i:int = 0; i < stops.length; ++i) {
        var stop:TabStop = stops[i];
        copy.push(new TabStop(stop.alignment, stop.position, stop.decimalAlignmentToken));
      }
      return copy;
    }
  }
}
