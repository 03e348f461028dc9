// Text formats and text fields with the built-in mini font on the headless GPU: format defaults and
// "change" events, the bitmap-font registry (case-folded names, "mini" made once, unregistering with
// and without disposal), the mini font's description, hasChars, and the field's box: borders, hit
// areas, width under scale and auto size.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.DisplayObjectContainer;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.rendering.Painter;
  import skylark.text.BitmapFont;
  import skylark.text.TextField;
  import skylark.text.TextFieldAutoSize;
  import skylark.text.TextFormat;
  import skylark.text.TextOptions;

  import testsupport.attempt;

  public class fields extends Sprite {
    private var _painter:Painter;

    public function fields() {
      formats();
      _painter = new Painter(stage.stage3Ds[0]);
      Skylark.withPainter(new Stage(64, 64), _painter);
      stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      registry();
      miniFont();
      box();
      autoSize();
    }

    private static function describe(format:TextFormat):String {
      return [format.font, format.size, format.color, format.bold, format.italic, format.underline,
              format.horizontalAlign, format.verticalAlign, format.kerning, format.leading].join(" ");
    }

    private function formats():void {
      var format:TextFormat = new TextFormat();
      trace("format defaults", describe(format));
      var changes:int = 0;
      format.addEventListener("change", function (event:Object):void { ++changes; });
      format.size = 12;
      format.color = 0;
      trace("equal values send", changes);
      format.size = NaN;
      format.size = NaN;
      format.leading = NaN;
      trace("NaN sizes and leading send", changes);
      changes = 0;
      format.font = "mini";
      format.bold = true;
      format.kerning = false;
      format.horizontalAlign = "left";
      format.verticalAlign = "bottom";
      trace("five changes send", changes);
      attempt("horizontal top", function ():* { format.horizontalAlign = "top"; });
      attempt("vertical left", function ():* { format.verticalAlign = "left"; });
      trace("after refusals", changes, format.horizontalAlign, format.verticalAlign);
      changes = 0;
      format.setTo("x", 3, 7, "middle", "nowhere");
      trace("setTo stores unchecked", describe(format), "changes", changes);
      var copy:TextFormat = format.clone();
      changes = 0;
      format.copyFrom(copy);
      trace("copyFrom of equal values sends", changes, describe(copy));
      format.setTo("Verdana", 20, 0xff0000, "right", "top");
      format.underline = true;
      var native:Object = format.toNativeFormat();
      trace("native", native.font, native.size, native.color, native.underline, native.align, native.kerning);
      attempt("TextFieldAutoSize()", function ():* { return new TextFieldAutoSize(); });
      var options:TextOptions = new TextOptions(false, true);
      options.isHtmlText = true;
      var optionsCopy:TextOptions = options.clone();
      trace("options", optionsCopy.wordWrap, optionsCopy.autoScale, optionsCopy.isHtmlText,
            optionsCopy.textureScale, optionsCopy.textureFormat);
    }

    private function registry():void {
      trace("mini before any field", TextField.getBitmapFont("mini"));
      var first:TextField = new TextField(100, 20, "A", new TextFormat("mini"));
      first.textBounds;
      var mini:BitmapFont = TextField.getBitmapFont("MINI");
      var second:TextField = new TextField(100, 20, "A", new TextFormat("mini"));
      second.textBounds;
      trace("mini made once", mini != null && TextField.getBitmapFont("mini") == mini);

      var font:BitmapFont = new RecordingFont();
      trace("register returns", TextField.registerBitmapFont(font, "MyFont"));
      trace("found lower-case", TextField.getBitmapFont("myfont") == font, "upper-case",
            TextField.getBitmapFont("MYFONT") == font);
      TextField.unregisterBitmapFont("never registered");
      TextField.unregisterBitmapFont("MyFont", false);
      trace("after unregistering without disposal", TextField.getBitmapFont("myfont"));
      TextField.registerBitmapFont(font);
      trace("registered under its own name", TextField.getBitmapFont("mini") == font);
      TextField.unregisterBitmapFont("mini");
      trace("after unregistering with disposal", TextField.getBitmapFont("mini"));
      attempt("texture without a description", function ():* { return new BitmapFont(mini.texture); });
    }

    private function miniFont():void {
      var font:BitmapFont = new BitmapFont();
      var ids:Vector.<int> = font.getCharIDs();
      ids.sort(Array.NUMERIC);
      trace("mini", font.name, font.size, font.lineHeight, font.baseline, font.smoothing, "glyphs", ids.length,
            "first", ids[0], "last", ids[ids.length - 1]);
      for each (var id:int in [32, 65, 97, 195]) {
        var char:Object = font.getChar(id);
        trace("glyph", id, char.width, char.height, char.xOffset, char.yOffset, char.xAdvance);
      }
      trace("getChar(300)", font.getChar(300));
      for each (var text:String in [null, "a b", "\t\r\n ", "a\u012cb", "\u20ac"]) {
        trace("hasChars", text == null ? "null" : escape(text), font.hasChars(text));
      }
      font.dispose();
    }

    private static function hit(field:TextField, x:Number, y:Number):String {
      return field.hitTest(new Point(x, y)) == field ? "field" : "null";
    }

    private function box():void {
      var field:TextField = new TextField(100, 20);
      trace("field defaults", escape(field.text), describe(field.format), field.autoSize, field.wordWrap,
            field.autoScale, field.isHtmlText, "children", field.numChildren, field.width, field.height);
      field.text = null;
      trace("null text reads", escape(field.text));

      var passed:TextFormat = new TextFormat("mini", 8);
      var mine:TextField = new TextField(100, 20, "AA", passed);
      passed.size = 16;
      trace("passed format kept apart", mine.format.size, mine.format != passed);
      mine.autoSize = TextFieldAutoSize.HORIZONTAL;
      trace("auto width at 8", mine.width);
      mine.format.size = 16;
      trace("auto width after format.size 16", mine.width);
      var own:TextFormat = mine.format;
      mine.format = new TextFormat("mini", 8);
      trace("assigned format copied", mine.format == own, mine.format.size, "auto width", mine.width);
      attempt("format = null", function ():* { mine.format = null; });

      trace("hit inside", hit(field, 50, 10), "right edge", hit(field, 100, 10), "bottom edge", hit(field, 50, 20),
            "outside", hit(field, 150, 5), "origin", hit(field, 0, 0));
      field.touchable = false;
      trace("untouchable", hit(field, 50, 10));
      field.touchable = true;
      field.visible = false;
      trace("invisible", hit(field, 50, 10));
      field.visible = true;

      field.scaleX = 2;
      field.width = 100;
      trace("width 100 at scaleX 2", field.getBounds(field).width, field.width);
      field.scaleX = 0;
      field.width = 70;
      trace("width 70 at scaleX 0", field.getBounds(field).width);
      field.scaleX = 1;

      field.format.color = 0x336699;
      field.border = true;
      field.border = true;
      var border:DisplayObjectContainer = field.getChildAt(1) as DisplayObjectContainer;
      trace("border", field.border, "children", field.numChildren, "lines", border.numChildren);
      field.textBounds;
      for (var i:int = 0; i < 4; ++i) {
        var line:Quad = border.getChildAt(i) as Quad;
        trace("line", i, line.x, line.y, line.width, line.height, line.color.toString(16));
      }
      field.border = false;
      trace("border off", field.border, "children", field.numChildren, "line disposed", border.parent);
    }

    private function autoSize():void {
      var plain:TextField = new TextField(20, 40, "AA AA", new TextFormat("mini", 8));
      var html:TextField = new TextField(20, 40, "AA AA", new TextFormat("mini", 8));
      html.isHtmlText = true;
      for each (var field:TextField in [plain, html]) {
        field.autoSize = TextFieldAutoSize.HORIZONTAL;
        var bounds:Rectangle = field.textBounds;
        trace("horizontal auto size, html", field.isHtmlText, "width", field.width, "height", field.height,
              "text", bounds.x, bounds.width);
      }
      var both:TextField = new TextField(10, 10, "AAA\nA", new TextFormat("mini", 8, 0, "right", "bottom"));
      both.autoSize = TextFieldAutoSize.BOTH_DIRECTIONS;
      trace("both directions", both.width, both.height, both.textBounds);
      var none:TextField = new TextField(30, 30, "A", new TextFormat("mini", 8, 0, "left", "top"));
      trace("no auto size", none.width, none.height, "text", none.textBounds);
    }
  }
}

import skylark.text.BitmapFont;

// The mini font, telling when it is disposed.
class RecordingFont extends BitmapFont {
  override public function dispose():void {
    trace("font disposed");
    super.dispose();
  }
}
