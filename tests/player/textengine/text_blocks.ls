// Text blocks without lines: the constructor's order and defaults, the settings' checks, content
// roots and the begin indexes of their elements, and the justifier and tab stops copied in and out.
package {
  import lumio.display.MovieClip;
  import lumio.text.engine.ContentElement;
  import lumio.text.engine.EastAsianJustifier;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.GraphicElement;
  import lumio.text.engine.GroupElement;
  import lumio.text.engine.SpaceJustifier;
  import lumio.text.engine.TabStop;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import vexcore.getQualifiedClassName;

  public class text_blocks extends MovieClip {
    public function text_blocks() {
      table("settings", [
        ["defaults", function():* {
          var b:TextBlock = new TextBlock();
          return [b.content, b.tabStops, kind(b.textJustifier), b.textJustifier.locale, b.lineRotation, b.baselineZero,
                  b.bidiLevel, b.applyNonLinearFontScaling, b.baselineFontDescription, b.baselineFontSize, b.userData];
        }],
        ["baselineZero empty keeps roman", function():* { return new TextBlock(null, null, null, "rotate0", "").baselineZero; }],
        ["baselineZero ideographicBottom", function():* { return new TextBlock(null, null, null, "rotate0", "ideographicBottom").baselineZero; }],
        ["baselineZero useDominantBaseline", function():* { new TextBlock().baselineZero = "useDominantBaseline"; }],
        ["baselineZero null", function():* { new TextBlock().baselineZero = null; }],
        ["lineRotation rotate270", function():* { return new TextBlock(null, null, null, "rotate270").lineRotation; }],
        ["lineRotation auto", function():* { new TextBlock().lineRotation = "auto"; }],
        ["bidiLevel -1", function():* { new TextBlock().bidiLevel = -1; }],
        ["baselineFontSize -1", function():* { new TextBlock().baselineFontSize = -1; }],
        ["size without a description is ignored", function():* {
          return new TextBlock(null, null, null, "rotate0", "roman", 0, true, null, -5).baselineFontSize;
        }],
        ["size with a description", function():* {
          var d:FontDescription = new FontDescription("Verdana");
          var b:TextBlock = new TextBlock(null, null, null, "rotate0", "roman", 1, false, d, 30);
          return [b.baselineFontDescription == d, b.baselineFontSize, b.bidiLevel, b.applyNonLinearFontScaling];
        }]
      ]);

      table("content", [
        ["root and children learn the block", function():* {
          var c:TextElement = new TextElement("cd");
          var g:GroupElement = group([new TextElement("ab"), new GraphicElement(), c]);
          var b:TextBlock = new TextBlock(g);
          return [b.content == g, g.textBlock == b, c.textBlock == b, g.textBlockBeginIndex, c.textBlockBeginIndex];
        }],
        ["a new root frees the old one", function():* {
          var old:TextElement = new TextElement("a");
          var b:TextBlock = new TextBlock(old);
          b.content = new TextElement("b");
          return [old.textBlock, old.textBlockBeginIndex, b.content.textBlockBeginIndex];
        }],
        ["null content", function():* { var b:TextBlock = new TextBlock(new TextElement("a")); b.content = null; return b.content; }],
        ["content inside a group", function():* { var t:TextElement = new TextElement("a"); group([t]); new TextBlock(t); }],
        ["a block's root cannot join a group", function():* { var t:TextElement = new TextElement("a"); new TextBlock(t); group([t]); }],
        ["an element joining a group in a block", function():* {
          var g:GroupElement = group([new TextElement("ab")]);
          new TextBlock(g);
          var t:TextElement = new TextElement("xyz");
          g.replaceElements(1, 1, vector([t]));
          return [t.textBlock == g.textBlock, t.textBlockBeginIndex];
        }],
        ["a removed element leaves the block", function():* {
          var t:TextElement = new TextElement("ab");
          var b:TextBlock = new TextBlock(group([t, new TextElement("c")]));
          GroupElement(b.content).replaceElements(0, 1, null);
          return [t.textBlock, t.textBlockBeginIndex, GroupElement(b.content).getElementAt(0).textBlockBeginIndex];
        }]
      ]);

      table("justifier and tab stops", [
        ["the justifier is copied in and out", function():* {
          var j:EastAsianJustifier = new EastAsianJustifier("ja", "allIncludingLast", "pushOutOnly");
          var b:TextBlock = new TextBlock(null, null, j);
          var first:EastAsianJustifier = EastAsianJustifier(b.textJustifier);
          return [first != j, b.textJustifier != first, first.lineJustification, first.justificationStyle];
        }],
        ["justifier null", function():* { new TextBlock().textJustifier = null; }],
        ["tab stops are copied", function():* {
          var stops:Vector.<TabStop> = new Vector.<TabStop>();
          stops.push(new TabStop("start", 10), new TabStop("decimal", 10, "."), new TabStop("end", 20));
          var b:TextBlock = new TextBlock(null, stops);
          stops[0].position = 99;
          var read:Vector.<TabStop> = b.tabStops;
          return [read != b.tabStops, read.length, read[0].position, read[1].alignment, read[1].decimalAlignmentToken];
        }],
        ["tab stops 10, 5", function():* { new TextBlock(null, Vector.<TabStop>([new TabStop("start", 10), new TabStop("start", 5)])); }],
        ["tab stops empty", function():* { return new TextBlock(null, new Vector.<TabStop>()).tabStops.length; }],
        ["tab stops with null", function():* { new TextBlock(null, Vector.<TabStop>([new TabStop(), null])); }],
        ["tab stops null", function():* { var b:TextBlock = new TextBlock(); b.tabStops = null; return b.tabStops; }]
      ]);
    }

    private static function vector(elements:Array):Vector.<ContentElement> {
      var v:Vector.<ContentElement> = new Vector.<ContentElement>();
      for each (var e:ContentElement in elements) v.push(e);
      return v;
    }

    private static function group(elements:Array):GroupElement {
      return new GroupElement(vector(elements));
    }

    private static function kind(value:Object):String {
      return getQualifiedClassName(value).split("::").pop();
    }

    private static function table(title:String, rows:Array):void {
      trace("== " + title);
      for each (var row:Array in rows) {
        try {
          var result:* = row[1]();
          trace(row[0] + ": " + (result === undefined ? "ok" : result));
        } catch (e:Error) {
          trace(row[0] + ": " + kind(e) + " " + e.errorID + " " + e.message);
        }
      }
    }
  }
}
