// Trees of content elements: text lengths and raw text, begin indexes inside groups, formats locked by
// their elements, rotations refused between groups and their text, text replacement, inline graphics
// in their holders, and every group edit with its errors.
package {
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.events.EventDispatcher;
  import lumio.text.engine.ContentElement;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.GraphicElement;
  import lumio.text.engine.GroupElement;
  import lumio.text.engine.TextElement;
  import vexcore.getQualifiedClassName;

  public class content_elements extends MovieClip {
    public function content_elements() {
      table("elements", [
        ["ContentElement itself", function():* { new ContentElement(); }],
        ["text element", function():* {
          var t:TextElement = new TextElement("abc");
          var before:Boolean = t.userData === undefined;
          t.userData = {n: 5};
          return [t.text, t.rawText, t.textRotation, t.elementFormat, t.groupElement, t.textBlock,
                  t.textBlockBeginIndex, before, t.userData.n];
        }],
        ["graphic element", function():* {
          var g:GraphicElement = new GraphicElement();
          return ["[" + g.text + "]", g.rawText.charCodeAt(0) == ContentElement.GRAPHIC_ELEMENT, g.rawText.length,
                  g.elementWidth, g.elementHeight, g.graphic];
        }],
        ["a format locks when an element takes it", function():* {
          var f:ElementFormat = new ElementFormat();
          var before:Boolean = f.locked;
          var t:TextElement = new TextElement("x", f);
          return [before, f.locked, t.elementFormat == f];
        }],
        ["event mirror", function():* {
          var d:EventDispatcher = new EventDispatcher();
          return new TextElement("x", null, d).eventMirror == d;
        }],
        ["group text and raw text", function():* {
          var g:GroupElement = group([new TextElement("ab"), new GraphicElement(), new TextElement(""),
                                      new TextElement(), new TextElement("cd")]);
          return [g.text, escape(g.rawText), g.elementCount];
        }],
        ["begin indexes outside a block", function():* {
          var g:GroupElement = group([new TextElement("ab"), new GraphicElement(), new TextElement("cd")]);
          return [g.textBlockBeginIndex, g.getElementAt(2).textBlockBeginIndex];
        }],
        ["children know their group", function():* {
          var t:TextElement = new TextElement("ab");
          var g:GroupElement = group([t]);
          return [t.groupElement == g, g.getElementIndex(t), g.getElementIndex(new TextElement("x"))];
        }]
      ]);

      table("rotations", [
        ["rotate90 reads back", function():* { return new TextElement("x", null, null, "rotate90").textRotation; }],
        ["auto", function():* { new TextElement("x", null, null, "auto"); }],
        ["null", function():* { new TextElement("x").textRotation = null; }],
        ["text in a rotated group", function():* {
          var t:TextElement = new TextElement("x");
          var g:GroupElement = group([t]);
          g.textRotation = "rotate180";
          t.textRotation = "rotate90";
        }],
        ["refused before the value is looked at", function():* {
          var t:TextElement = new TextElement("x");
          group([t]).textRotation = "rotate180";
          t.textRotation = "sideways";
        }],
        ["group over rotated text", function():* {
          group([new TextElement("x", null, null, "rotate270")]).textRotation = "rotate90";
        }],
        ["graphics are not looked at", function():* {
          var g:GroupElement = group([new GraphicElement(null, 15, 15, null, null, "rotate90")]);
          g.textRotation = "rotate90";
          return g.textRotation;
        }],
        ["rotated text joins a rotated group", function():* {
          var g:GroupElement = group([]);
          g.textRotation = "rotate90";
          g.setElements(vector([new TextElement("x", null, null, "rotate90")]));
        }]
      ]);

      table("text", [
        ["replace into null text", function():* { var t:TextElement = new TextElement(); t.replaceText(0, 0, "x"); return t.text; }],
        ["replace at 1 in null text", function():* { new TextElement().replaceText(1, 1, "x"); }],
        ["empty replacement changes nothing", function():* { var t:TextElement = new TextElement("abc"); t.replaceText(1, 1, ""); return t.text; }],
        ["end below begin", function():* { var t:TextElement = new TextElement("abcdef"); t.replaceText(3, 1, ""); return t.text; }],
        ["middle", function():* { var t:TextElement = new TextElement("abcdef"); t.replaceText(1, 4, "XY"); return t.text; }],
        ["past the end", function():* { new TextElement("abc").replaceText(2, 4, "x"); }],
        ["set null", function():* { var t:TextElement = new TextElement("abc"); t.text = null; return [t.text, t.rawText]; }]
      ]);

      table("graphics", [
        ["the holder shows the graphic", function():* {
          var s:Shape = new Shape();
          var g:GraphicElement = new GraphicElement(s, 20, 30);
          var first:Boolean = s.parent != null;
          var other:Shape = new Shape();
          g.graphic = other;
          return [first, s.parent == null, other.parent != null, g.graphic == other,
                  g.elementWidth, g.elementHeight];
        }],
        ["sizes are stored unchecked", function():* {
          var g:GraphicElement = new GraphicElement();
          g.elementWidth = -4;
          g.elementHeight = NaN;
          return [g.elementWidth, g.elementHeight];
        }]
      ]);

      table("groups", [
        ["element at char index", function():* {
          var g:GroupElement = group([new TextElement("ab"), new GraphicElement(), new TextElement("cd")]);
          return [kind(g.getElementAtCharIndex(0)), kind(g.getElementAtCharIndex(2)), g.getElementAtCharIndex(4).text];
        }],
        ["char index skips empty text", function():* {
          return group([new TextElement(""), new TextElement("x")]).getElementAtCharIndex(0).text;
        }],
        ["char index past the end", function():* { group([new TextElement("ab")]).getElementAtCharIndex(2); }],
        ["char index of an empty group", function():* { new GroupElement().getElementAtCharIndex(0); }],
        ["element at -1", function():* { group([new TextElement("ab")]).getElementAt(-1); }],
        ["element at 1 of one", function():* { group([new TextElement("ab")]).getElementAt(1); }],
        ["set empty keeps, null removes", function():* {
          var g:GroupElement = group([new TextElement("a")]);
          g.setElements(new Vector.<ContentElement>());
          var kept:int = g.elementCount;
          g.setElements(null);
          return [kept, g.elementCount];
        }],
        ["set one element twice", function():* { var t:TextElement = new TextElement("a"); group([t, t]); }],
        ["set the group itself", function():* { var g:GroupElement = group([]); g.setElements(vector([g])); }],
        ["set an element of another group", function():* { var t:TextElement = new TextElement("a"); group([t]); group([t]); }],
        ["set a null entry", function():* { group([null]); }],
        ["group 1 to 1", function():* {
          var g:GroupElement = group([new TextElement("a"), new TextElement("b"), new TextElement("c")]);
          var inner:GroupElement = g.groupElements(1, 1);
          return [g.elementCount, g.getElementAt(1) == inner, inner.elementCount, inner.groupElement == g];
        }],
        ["group 0 to 2", function():* {
          var a:TextElement = new TextElement("a");
          var g:GroupElement = group([a, new TextElement("b"), new TextElement("c")]);
          var inner:GroupElement = g.groupElements(0, 2);
          return [g.elementCount, inner.text, a.groupElement == inner, g.text, g.getElementAt(1).text];
        }],
        ["group 2 to 1", function():* { group([new TextElement("a"), new TextElement("b")]).groupElements(2, 1); }],
        ["group 0 to 3 of two", function():* { group([new TextElement("a"), new TextElement("b")]).groupElements(0, 3); }],
        ["ungroup", function():* {
          var b:TextElement = new TextElement("b");
          var inner:GroupElement = group([b, new TextElement("c")]);
          var g:GroupElement = group([new TextElement("a"), inner, new TextElement("d")]);
          g.ungroupElements(1);
          return [g.elementCount, g.text, b.groupElement == g, inner.groupElement];
        }],
        ["ungroup an empty group", function():* {
          var g:GroupElement = group([new TextElement("a"), new GroupElement()]);
          g.ungroupElements(1);
          return g.elementCount;
        }],
        ["ungroup a text element", function():* { group([new TextElement("a")]).ungroupElements(0); }],
        ["ungroup at 1 of one", function():* { group([new TextElement("a")]).ungroupElements(1); }],
        ["merge 0 to 2 of ab, empty, c", function():* {
          var ab:TextElement = new TextElement("ab");
          var empty:TextElement = new TextElement("");
          var g:GroupElement = group([ab, empty, new TextElement("c")]);
          var merged:TextElement = g.mergeTextElements(0, 2);
          return [merged == ab, g.elementCount, ab.text, empty.groupElement, g.getElementAt(1).text];
        }],
        ["merge 0 to 3", function():* {
          var g:GroupElement = group([new TextElement("ab"), new TextElement("c"), new TextElement("d")]);
          return [g.mergeTextElements(0, 3).text, g.elementCount];
        }],
        ["merge 1 to 1 answers the element", function():* {
          var c:TextElement = new TextElement("c");
          return group([new TextElement("ab"), c]).mergeTextElements(1, 1) == c;
        }],
        ["merge 2 to 1", function():* { group([new TextElement("a"), new TextElement("b")]).mergeTextElements(2, 1); }],
        ["merge over a graphic changes nothing", function():* {
          var a:TextElement = new TextElement("a");
          var g:GroupElement = group([a, new GraphicElement(), new TextElement("b")]);
          try { g.mergeTextElements(0, 3); } catch (e:Error) { return [e.errorID, g.elementCount, a.text]; }
        }],
        ["split at 0", function():* {
          var t:TextElement = new TextElement("abc");
          var g:GroupElement = group([t]);
          var back:TextElement = g.splitTextElement(0, 0);
          return [back == t, g.elementCount, "[" + g.getElementAt(0).text + "]", t.text];
        }],
        ["split at 2 keeps the format", function():* {
          var f:ElementFormat = new ElementFormat();
          var t:TextElement = new TextElement("abcd", f);
          var g:GroupElement = group([t]);
          var back:TextElement = g.splitTextElement(0, 2);
          return [back == t, g.getElementAt(0).text, t.text, g.getElementAt(0).elementFormat == f,
                  g.getElementAt(0).groupElement == g, g.getElementIndex(t)];
        }],
        ["split at the length", function():* { group([new TextElement("abc")]).splitTextElement(0, 3); }],
        ["split a graphic", function():* { group([new GraphicElement()]).splitTextElement(0, 0); }],
        ["replace 1 to 2", function():* {
          var b:TextElement = new TextElement("b");
          var g:GroupElement = group([new TextElement("a"), b, new TextElement("c")]);
          var removed:Vector.<ContentElement> = g.replaceElements(1, 2, vector([new TextElement("X"), new TextElement("Y")]));
          return [g.text, removed.length, removed[0] == b, b.groupElement];
        }],
        ["replace into an empty group", function():* {
          var g:GroupElement = new GroupElement();
          var removed:Vector.<ContentElement> = g.replaceElements(0, 0, vector([new TextElement("x")]));
          return [removed, g.text];
        }],
        ["replace 1 to 1 of an empty group", function():* { new GroupElement().replaceElements(1, 1, null); }],
        ["replace with nothing", function():* { return group([new TextElement("a")]).replaceElements(1, 1, null); }],
        ["replace 1 to 0", function():* { group([new TextElement("a")]).replaceElements(1, 0, vector([new TextElement("x")])); }],
        ["replace with an element twice", function():* {
          var x:TextElement = new TextElement("x");
          group([new TextElement("a")]).replaceElements(0, 1, vector([x, x]));
        }]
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

    private static function kind(e:ContentElement):String {
      return getQualifiedClassName(e).split("::").pop();
    }

    private static function table(title:String, rows:Array):void {
      trace("== " + title);
      for each (var row:Array in rows) {
        try {
          var result:* = row[1]();
          trace(row[0] + ": " + (result === undefined ? "ok" : result));
        } catch (e:Error) {
          trace(row[0] + ": " + getQualifiedClassName(e).split("::").pop() + " " + e.errorID + " " + e.message);
        }
      }
    }
  }
}
