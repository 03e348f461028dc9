// Script-made text fields over the device-font stand-in: text and markup round trips, formats
// over ranges, the default format, autoSize, word wrap, line queries, errors, and the shrink-to-fit
// loop of the game's 2D framework; an image of the markup loaded beside the text by a Loader.
package {
  import lumio.display.BitmapData;
  import lumio.display.DisplayObject;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.text.TextField;
  import lumio.text.TextFormat;
  import lumio.text.TextRun;

  public class text_field extends MovieClip {
    public function text_field() {
      checkText();
      checkFormats();
      checkLayout();
      checkErrors();
      checkShrinkToFit();
      checkRunsAndQueries();
      checkImages();
    }

    private function errorOf(f:Function):String {
      try {
        f();
      } catch (e:Error) {
        return e.name + " " + e.errorID;
      }
      return "none";
    }

    private function checkText():void {
      var field:TextField = new TextField();
      trace("size", field.width, field.height, field.type, field.autoSize, field.selectable);
      field.backgroundColor = 0x12345678;
      trace("settings", field.antiAliasType, field.gridFitType, field.sharpness, field.alwaysShowSelection,
            field.styleSheet, field.mouseWheelEnabled, field.textInteractionMode);
      field.antiAliasType = "advanced";
      field.gridFitType = "odd";
      field.sharpness = 1000;
      trace("settings", field.antiAliasType, field.gridFitType, field.sharpness);
      trace("colors", field.backgroundColor.toString(16), field.borderColor.toString(16), field.textColor.toString(16));
      field.text = "one\ntwo";
      trace("text", escape(field.text), field.length, field.numLines);
      field.appendText("!");
      trace("append", escape(field.text), field.getLineText(1), field.getLineOffset(1), field.getLineLength(0));
      field.replaceText(0, 3, "ONE");
      trace("replace", escape(field.getRawText()));
      var units:TextField = new TextField();
      units.replaceText(0, 0, "\u00e9\ud83d\ude00\ud800");
      units.restrict = "a-z\u00e9\udc00";
      trace("units", escape(units.getRawText()), escape(units.text), escape(units.restrict));
      var html:TextField = new TextField();
      html.multiline = true;
      html.htmlText = "<p align='center'>a &amp; <b>b</b></p><p>c</p>";
      trace("plain", escape(html.text));
      trace("html", html.htmlText);
      var again:TextField = new TextField();
      again.multiline = true;
      again.htmlText = html.htmlText;
      trace("round trip", again.htmlText == html.htmlText);
    }

    private function checkFormats():void {
      var field:TextField = new TextField();
      var format:TextFormat = new TextFormat("Verdana", 20, 0xFF0000, true);
      field.defaultTextFormat = format;
      field.text = "abcdef";
      var whole:TextFormat = field.getTextFormat();
      trace("default", whole.font, whole.size, whole.color.toString(16), whole.bold, whole.italic, whole.align);
      var bold:TextFormat = new TextFormat();
      bold.bold = false;
      bold.size = 10.5;
      field.setTextFormat(bold, 2, 4);
      var mixed:TextFormat = field.getTextFormat();
      trace("mixed", mixed.font, mixed.size, mixed.bold, mixed.color.toString(16));
      var part:TextFormat = field.getTextFormat(2, 4);
      trace("part", part.size, part.bold);
      var one:TextFormat = field.getTextFormat(5);
      trace("one", one.size, one.bold);
      var empty:TextFormat = new TextFormat();
      trace("unset", empty.font, empty.size, empty.display, empty.tabStops);
      empty.tabStops = [10.5, 11.5, "20"];
      trace("stops", empty.tabStops);
      empty.size = 1e12;
      empty.indent = -1e12;
      empty.leading = NaN;
      trace("saturated", empty.size, empty.indent, empty.leading);
      field.textColor = 0x00FF00;
      trace("color", field.textColor.toString(16), field.getTextFormat(0, 1).color.toString(16));
    }

    private function checkLayout():void {
      var field:TextField = new TextField();
      field.defaultTextFormat = new TextFormat("Verdana", 12);
      field.text = "wide";
      var oneLine:Number = field.textHeight;
      trace("one line", field.textWidth > 0, oneLine > 0);
      field.autoSize = "left";
      trace("autoSize", field.width >= field.textWidth + 4, field.width < field.textWidth + 12, field.height == field.textHeight + 4);
      field.autoSize = "none";
      field.width = 60;
      field.wordWrap = true;
      field.multiline = true;
      field.text = "the quick brown fox jumps over the lazy dog";
      var lines:int = field.numLines;
      // A line's hanging space (a whole pixel or so) may pass the 56-pixel text area.
      trace("wrap", lines > 2, field.textWidth <= 61, field.textHeight == lines * oneLine);
      var starts:Array = [];
      for (var i:int = 0; i < lines; i++) starts.push(field.getLineText(i).charAt(0) != " ");
      trace("no line starts with a space", starts.indexOf(false) < 0);
      trace("line of char", field.getLineIndexOfChar(0), field.getLineIndexOfChar(-1), field.getLineIndexOfChar(999));
      var box:Object = field.getCharBoundaries(0);
      trace("char box", box.x, box.y, box.width > 0, box.height > 0);
      trace("char at point", field.getCharIndexAtPoint(box.x + 1, box.y + 2), field.getCharIndexAtPoint(-10, 0),
            field.getLineIndexAtPoint(box.x + 1, box.y + 2));
      var metrics:Object = field.getLineMetrics(0);
      trace("line metrics", metrics.x, metrics.height == oneLine, metrics.ascent + metrics.descent == metrics.height,
            metrics.leading);
      trace("paragraph", field.getFirstCharInParagraph(10), field.getParagraphLength(10), field.length);
      field.height = 30;
      trace("scroll", field.scrollV, field.maxScrollV > 1, field.bottomScrollV < lines + 1);
      field.scrollV = 2;
      trace("scrolled", field.scrollV);
      field.setSelection(4, 2);
      trace("selection", field.selectionBeginIndex, field.selectionEndIndex, field.caretIndex);
    }

    private function checkErrors():void {
      var field:TextField = new TextField();
      trace("null text", errorOf(function():void { field.text = null; }));
      trace("null html", errorOf(function():void { field.htmlText = null; }));
      trace("autoSize", errorOf(function():void { field.autoSize = "top"; }));
      trace("type", errorOf(function():void { field.type = "static"; }));
      trace("line", errorOf(function():void { field.getLineLength(5); }));
      trace("line metrics", errorOf(function():void { field.getLineMetrics(-1); }));
      trace("format range", errorOf(function():void { field.text = "ab"; field.getTextFormat(3); }));
      trace("null format", errorOf(function():void { field.setTextFormat(null); }));
      trace("align", errorOf(function():void { new TextFormat().align = "middle"; }));
      trace("display", errorOf(function():void { new TextFormat().display = null; }));
    }

    // Format runs, the nearest character, image references, font compatibility, the default
    // tabEnabled of input and dynamic fields, and "scroll" once per change of the scroll position,
    // heard by capture listeners above the field, and never from a field on no display list.
    private function checkRunsAndQueries():void {
      var field:TextField = new TextField();
      field.defaultTextFormat = new TextFormat("Verdana", 12);
      field.htmlText = "ab<b>cd</b>e";
      var runs:Array = field.getTextRuns();
      trace("runs", runs.map(function(r:TextRun, ...rest):String {
        return r.beginIndex + "-" + r.endIndex + (r.textFormat.bold ? " bold" : "");
      }).join(", "));
      trace("runs clamped", field.getTextRuns(-10, 1000000).length, field.getTextRuns(3, 3).length,
            errorOf(function():void { field.getTextRuns(5, 3); }));
      var box:Object = field.getCharBoundaries(1);
      trace("nearest", field.getCharIndexNearestPoint(box.x + 1, box.y + 2), field.getCharIndexNearestPoint(90, box.y + 2),
            field.getCharIndexAtPoint(90, box.y + 2), field.getCharIndexNearestPoint(-5, -5));
      trace("image", field.getImageReference("none"), errorOf(function():void { field.getImageReference(null); }));
      trace("font", TextField.isFontCompatible("Verdana", "regular"), TextField.isFontCompatible("", null),
            TextField.isFontCompatible(null, "bold"));
      field.type = "input";
      trace("tabEnabled", field.type, field.tabEnabled, field.textInteractionMode);
      field.type = "dynamic";
      trace("dynamic tabEnabled", field.tabEnabled);
      field.tabEnabled = false;
      trace("written tabEnabled", field.tabEnabled);
      var lines:TextField = new TextField();
      lines.multiline = true;
      lines.height = 30;
      lines.text = "1\n2\n3\n4\n5\n6";
      addChild(lines);
      var scrolls:int = 0;
      lines.addEventListener(Event.SCROLL, function(e:Event):void {
        scrolls++;
        trace("scroll event", lines.scrollV, e.bubbles, e.cancelable);
      });
      var captured:Function = function(e:Event):void { trace("scroll captured", e.eventPhase, e.target == lines); };
      addEventListener(Event.SCROLL, captured, true);
      lines.textColor = 0xff0000;
      lines.scrollV = 3;
      lines.scrollV = 3;
      lines.scrollV = 1;
      removeEventListener(Event.SCROLL, captured, true);
      removeChild(lines);
      lines.scrollV = 2;
      trace("scrolls", scrolls);
    }

    // An image tag: a Loader child of the field named by its id, floating left beside the first lines
    // (the text starts after its width and both spaces), the markup given back, the image loaded, and
    // gone with its text.
    private function checkImages():void {
      var field:TextField = new TextField();
      field.width = 200;
      field.height = 100;
      field.multiline = true;
      field.wordWrap = true;
      field.htmlText = "<img src='inline_image.png' width='20' height='10' id='pic' hspace='4'>beside";
      addChild(field);
      var image:DisplayObject = field.getImageReference("pic");
      trace("image", image is Loader, image.name, image.x, image.y, image.parent == field);
      trace("image text", field.text.length, Math.round(field.getCharBoundaries(1).x));
      trace("image markup", field.htmlText);
      checkUnsizedImage();
      var loader:Loader = Loader(image);
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("image loaded", loader.content.width, loader.content.height, image.x, image.y);
        // Drawn with the field, at its place on a grey bitmap: inside the image its colour, beside it the
        // bitmap (the white clip is not drawn).
        var drawn:BitmapData = new BitmapData(60, 30, false, 0x808080);
        drawn.draw(field);
        trace("image drawn", drawn.getPixel(16, 15).toString(16), drawn.getPixel(7, 11).toString(16),
              drawn.getPixel(5, 15).toString(16), drawn.getPixel(16, 21).toString(16));
        // A field shorter than the image clips it to its text area.
        field.height = 14;
        drawn.fillRect(drawn.rect, 0x808080);
        drawn.draw(field);
        trace("image clipped", drawn.getPixel(16, 10).toString(16), drawn.getPixel(16, 12).toString(16));
        field.htmlText = "plain";
        trace("image gone", field.getImageReference("pic"), image.parent);
      });
    }

    // An image without a size waits for its content: then it takes the content's size, the text is laid
    // out again beside it with "change", and a field sized to its text grows to hold it. An image with a
    // size shows its content scaled to it.
    private function checkUnsizedImage():void {
      var field:TextField = new TextField();
      field.width = 200;
      field.multiline = true;
      field.wordWrap = true;
      field.autoSize = "left";
      field.htmlText = "<img src='inline_image.png' id='free' vspace='20'>beside<img src='inline_image.png' id='scaled' " +
                       "width='40' height='5' align='right'>";
      addChild(field);
      var free:DisplayObject = field.getImageReference("free");
      var scaled:DisplayObject = field.getImageReference("scaled");
      var state:Function = function():Array {
        return [free.x, free.y, Math.round(field.getCharBoundaries(1).x), field.height];
      };
      trace("unsized image", state());
      field.addEventListener(Event.CHANGE, function(e:Event):void { trace("unsized image change", state()); });
      Loader(scaled).contentLoaderInfo.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("sized image loaded", scaled.x, scaled.y, scaled.scaleX, scaled.scaleY);
      });
    }

    // The framework's loop: a field per text in "Verdana", markup, the size lowered until the text
    // fits its box.
    private function checkShrinkToFit():void {
      var field:TextField = new TextField();
      field.width = 120;
      field.height = 40;
      field.wordWrap = true;
      field.multiline = true;
      var format:TextFormat = new TextFormat("Verdana", 30);
      field.defaultTextFormat = format;
      field.htmlText = "Shrink <b>this</b> text";
      var size:int = 30;
      while ((field.textWidth > field.width - 4 || field.textHeight > field.height - 4) && size > 6) {
        size--;
        format.size = size;
        field.setTextFormat(format);
      }
      trace("shrink", size, field.textWidth <= 116, field.textHeight <= 36, field.getTextFormat().size);
      // Then drawn into a bitmap, as the framework does.
      var bitmap:BitmapData = new BitmapData(120, 40, false, 0xFFFFFF);
      bitmap.draw(field);
      var dark:int = 0;
      for (var y:int = 0; y < 40; y++) {
        for (var x:int = 0; x < 120; x++) {
          if ((bitmap.getPixel(x, y) & 0xFF) < 128) dark++;
        }
      }
      trace("drawn", dark > 100, (bitmap.getPixel(1, 1) & 0xFF) == 0xFF);
    }
  }
}
