// Graphics inside composed lines: each takes one atom as wide as its element, shows its display
// object in the element's holder, placed on the line by its format's baselines and turned with the
// line; lines break around it and reach over it in their totals and atom boxes.
package {
  import lumio.display.BitmapData;
  import lumio.display.DisplayObject;
  import lumio.display.DisplayObjectContainer;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.events.EventDispatcher;
  import lumio.filters.BlurFilter;
  import lumio.geom.Matrix;
  import lumio.geom.Rectangle;
  import lumio.system.System;
  import lumio.text.engine.ContentElement;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.GraphicElement;
  import lumio.text.engine.GroupElement;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import lumio.text.engine.TextRotation;

  public class inline_graphics extends MovieClip {
    private var format:ElementFormat = new ElementFormat(new FontDescription("Free CFF", "normal", "normal", "embeddedCFF"), 20);

    public function inline_graphics() {
      // "ab", a 30 x 40 graphic at half alpha, "cd": the graphic's atom and its holder. It starts at
      // 22.04, the advances hb-shape gives "ab" in FreeSans at 20 pixels; the holder sits on whole
      // twips.
      var square:Shape = box(0xFF0000, 30, 40);
      var graphicFormat:ElementFormat = format.clone();
      graphicFormat.alpha = 0.5;
      var line:TextLine = lineOf([new TextElement("ab", format), new GraphicElement(square, 30, 40, graphicFormat),
                                  new TextElement("cd", format)], 1000);
      var bounds:Rectangle = line.getAtomBounds(2);
      trace("atoms: " + [line.atomCount, line.hasGraphicElement, line.getAtomGraphic(2) == square, line.getAtomGraphic(0),
                         line.getAtomTextBlockBeginIndex(2), rounded(line.getAtomBounds(1).right) == rounded(bounds.x)]);
      trace("graphic atom: " + [rounded(bounds.x), bounds.y, bounds.width, rounded(bounds.height - line.descent)]);
      trace("metrics: " + [rounded(line.ascent), rounded(line.totalAscent), rounded(line.totalDescent - line.descent),
                           rounded(line.totalHeight - line.totalAscent - line.totalDescent)]);
      var holder:DisplayObject = line.getChildAt(0);
      trace("holder: " + [line.numChildren, square.parent == holder, holder.x, holder.y,
                          holder.rotation, holder.alpha]);
      trace("hit above the text: " + [line.getAtomIndexAtPoint(bounds.x + 15, -35), line.getAtomIndexAtPoint(bounds.x - 2, -35)]);
      trace("drawn: " + colours(line, [[bounds.x + 15, -20], [bounds.x + 15, -45]]).join(" "));
      // The dump lists the graphic after the header, the line, its elements and the glyphs of "a" and
      // "b", at line 5.
      var dumped:Array = line.dump().split("\n");
      for (var d:int = 0; d < dumped.length; ++d) {
        if (dumped[d].indexOf("<graphic") >= 0) trace("dump: " + [d, dumped[d].replace(/^ +/, "")]);
      }
      // A new size makes the line over the graphic invalid.
      GraphicElement(GroupElement(line.textBlock.content).getElementAt(1)).elementWidth = 31;
      trace("resized: " + line.validity);
      line.validity = "static";
      trace("static: " + [line.numChildren, line.getChildAt(0) == holder, holder.y]);

      // A graphic hung from the ideographic top lies below the baseline; one turned a quarter
      // turns its box.
      var hanging:ElementFormat = format.clone();
      hanging.dominantBaseline = "ideographicTop";
      var low:TextLine = lineOf([new TextElement("ab", format), new GraphicElement(box(0x0000FF, 10, 50), 10, 50, hanging)], 1000);
      trace("hanging: " + [rounded(low.totalAscent) == rounded(low.ascent), rounded(low.totalDescent), low.getChildAt(0).y]);
      var turned:TextLine = lineOf([new TextElement("ab", format),
                                    new GraphicElement(box(0x0000FF, 10, 50), 10, 50, format, null, TextRotation.ROTATE_90)], 1000);
      trace("turned graphic: " + [rounded(turned.totalAscent), turned.getChildAt(0).rotation, turned.getChildAt(0).y]);
      var shifted:ElementFormat = format.clone();
      shifted.baselineShift = 5;
      var down:TextLine = lineOf([new GraphicElement(box(0x0000FF, 10, 20), 10, 20, shifted)], 1000);
      trace("shifted: " + [down.getChildAt(0).y, rounded(down.totalDescent)]);
      // Text shifts alike.
      var shiftedText:String = lineOf([new TextElement("x", shifted), new GraphicElement(box(0, 10, 20), 10, 20, shifted)], 1000).dump();
      trace("shifted text: " + shiftedText.match(/<glyph [^>]* y='[^']*'/)[0].match(/ y='[^']*'/)[0] + " and" +
            shiftedText.match(/<graphic [^>]* y='[^']*'/)[0].match(/ y='[^']*'/)[0]);

      // Lines break before a graphic that does not fit and after one that does.
      var block:TextBlock = new TextBlock(new GroupElement(new <ContentElement>[
        new TextElement("ab", format), new GraphicElement(box(0x00FF00, 30, 10), 30, 10, format),
        new TextElement("cd", format)]));
      var narrow:Array = [];
      for (var l:TextLine = block.createTextLine(null, 40); l != null; l = block.createTextLine(l, 40)) {
        narrow.push(l.textBlockBeginIndex + "+" + l.rawTextLength + (l.hasGraphicElement ? "g" : ""));
      }
      trace("narrow: " + narrow.join(" "));

      // A line turned a quarter places its graphic along it, turned with it.
      var down90:TextBlock = new TextBlock(new GroupElement(new <ContentElement>[
        new TextElement("ab", format), new GraphicElement(box(0x00FF00, 30, 10), 30, 10, format)]));
      down90.lineRotation = TextRotation.ROTATE_90;
      var vertical:TextLine = down90.createTextLine(null, 1000);
      var turnedHolder:DisplayObject = vertical.getChildAt(0);
      trace("turned line: " + [turnedHolder.rotation, turnedHolder.x, turnedHolder.y, rounded(vertical.getAtomBounds(2).y)]);

      // A mirrored graphic's region is its atom's box on whole twips.
      var mirrored:GraphicElement = new GraphicElement(box(0, 12, 30), 12, 30, format, new EventDispatcher());
      var withMirror:TextLine = lineOf([new TextElement("ab", format), mirrored], 1000);
      var region:Rectangle = withMirror.mirrorRegions[0].bounds;
      trace("mirrored graphic: " + [withMirror.mirrorRegions.length, withMirror.mirrorRegions[0].element == mirrored,
                                    region.x, region.y, rounded(region.width), rounded(region.height - withMirror.descent)]);

      // A graphic without a display object takes no place; one with no format cannot be composed.
      trace("empty graphic: " + lineOf([new TextElement("ab", format), new GraphicElement(null, 30, 40, format)], 1000).atomCount);
      var unformatted:TextLine = lineOf([new TextElement("ab", format), new GraphicElement(box(0, 5, 5), 5, 5)], 1000);
      trace("unformatted: " + unformatted);

      // Composing again moves the holder into the new line.
      var again:TextBlock = new TextBlock(new GroupElement(new <ContentElement>[new GraphicElement(box(0, 5, 5), 5, 5, format)]));
      var first:TextLine = again.createTextLine(null, 100);
      var second:TextLine = again.recreateTextLine(new TextLine(), null, 100);
      trace("recomposed: " + [first.numChildren, second.numChildren]);
      // A line composed again starts over as a fresh display object, keeping only its graphics.
      second.addChild(new Shape());
      second.mask = new Shape();
      second.filters = [new BlurFilter()];
      second.alpha = 0.25;
      second.x = 7;
      second.rotation = 30;
      second.blendMode = "multiply";
      second.visible = false;
      second.addEventListener("click", function(e:*):void {});
      var reused:TextLine = again.recreateTextLine(second, null, 100);
      trace("reset: " + [reused == second, second.numChildren, second.getChildAt(0).x, second.mask, second.filters.length,
                         second.alpha, second.x, second.rotation, second.blendMode, second.visible,
                         second.hasEventListener("click"), second.validity]);
      // A block with nothing more to compose leaves the line as it was.
      var spare:TextLine = new TextLine();
      spare.alpha = 0.5;
      trace("nothing to compose: " + [again.recreateTextLine(spare, second, 100), again.textLineCreationResult, spare.alpha]);
      placing();
    }

    // Sizes and formats are measured again, placing stops when a listener composes the line again, and a holder
    // that holds the line stays where it is.
    private function placing():void {
      var sized:GraphicElement = new GraphicElement(box(0, 30, 40), 30, 40, format);
      var sizedBlock:TextBlock = new TextBlock(new GroupElement(new <ContentElement>[
        new TextElement("ab", format), sized, new TextElement("cd", format)]));
      var sizedLine:TextLine = sizedBlock.createTextLine(null, 1000);
      sized.elementWidth = 100;
      sizedLine = sizedBlock.recreateTextLine(sizedLine, null, 1000);
      trace("resized and composed: " + [sizedLine.getAtomBounds(2).width,
                                        rounded(sizedLine.getAtomBounds(3).x - sizedLine.getAtomBounds(2).x)]);
      // So is text given a new format.
      var reformatted:TextElement = new TextElement("ab", format);
      var reformatBlock:TextBlock = new TextBlock(reformatted);
      var reformatLine:TextLine = reformatBlock.createTextLine(null, 1000);
      var narrowWidth:Number = reformatLine.textWidth;
      var larger:ElementFormat = format.clone();
      larger.fontSize = 40;
      reformatted.elementFormat = larger;
      trace("reformatted and composed: " + rounded(reformatBlock.recreateTextLine(reformatLine, null, 1000).textWidth / narrowWidth));

      // The first holder's listener gives the block new content and composes the line again: the
      // line shows the new content's graphic alone.
      var first:GraphicElement = new GraphicElement(box(0, 5, 5), 5, 5, format);
      var newGraphic:Shape = box(0, 7, 7);
      var busy:TextBlock = new TextBlock(new GroupElement(new <ContentElement>[new TextElement("a", format), first,
        new TextElement("b", format), new GraphicElement(box(0, 6, 6), 6, 6, format)]));
      var once:Boolean = true;
      first.graphic.parent.addEventListener("added", function(e:*):void {
        if (e.target != e.currentTarget || !once) return;
        once = false;
        busy.content = new GroupElement(new <ContentElement>[new TextElement("c", format),
                                                             new GraphicElement(newGraphic, 7, 7, format)]);
        busy.recreateTextLine(TextLine(e.currentTarget.parent), null, 1000);
        System.gc();
      });
      var busyLine:TextLine = busy.createTextLine(null, 1000);
      trace("composed while placed: " + [busyLine.numChildren, busyLine.atomCount,
                                         DisplayObjectContainer(busyLine.getChildAt(0)).getChildAt(0) == newGraphic,
                                         busyLine.getChildAt(0).x == rounded20(busyLine.getAtomBounds(1).x),
                                         busyLine.dump().split("<graphic").length - 1]);

      var host:Sprite = new Sprite();
      var hosting:TextLine = lineOf([new TextElement("ab", format), new GraphicElement(host, 10, 10, format)], 1000);
      var hostHolder:DisplayObject = host.parent;
      var elsewhere:Sprite = new Sprite();
      elsewhere.addChild(hostHolder);
      host.addChild(hosting);
      hosting.validity = "static";
      trace("holder holding the line: " + [hostHolder.parent == elsewhere, hosting.parent == host]);

      // A 30 x 40 graphic after "b" in a group turned a quarter (reading down) after "a": the group
      // is as long along the line as the graphic stands above its baseline and the text below it,
      // the holder turns with the group, and the graphic is drawn there.
      var turnedBox:Shape = box(0xFF0000, 30, 40);
      var turnedGroup:GroupElement = new GroupElement(new <ContentElement>[new TextElement("b", format),
        new GraphicElement(turnedBox, 30, 40, format)], null, null, TextRotation.ROTATE_90);
      var crossing:TextLine = lineOf([new TextElement("a", format), turnedGroup], 1000);
      var turnedHolder:DisplayObject = turnedBox.parent;
      var graphicAtom:Rectangle = crossing.getAtomBounds(2);
      trace("in a turned group: " + [crossing.atomCount, crossing.getAtomGraphic(2) == turnedBox,
                                     crossing.getAtomTextRotation(2), turnedHolder.parent == crossing,
                                     turnedHolder.rotation, rounded(turnedHolder.x), rounded(turnedHolder.y),
                                     rounded(crossing.textWidth), [rounded(graphicAtom.x), rounded(graphicAtom.y),
                                     graphicAtom.width, graphicAtom.height].join(",")]);
      // The dump writes the graphic inside the run, after its glyph.
      trace("dumped in a turned group: " + crossing.dump().match(/<(embeddedRun|\/embeddedRun|glyph|graphic)/g).join(""));
      var inside:Rectangle = turnedHolder.getBounds(crossing);
      trace("drawn in a turned group: " + colours(crossing, [[inside.x + inside.width / 2, inside.y + inside.height / 2],
                                                             [inside.x - 3, inside.y + inside.height / 2]]).join(" "));
      // A turned group holding only a graphic sets no text: its format's size (100) leaves the
      // line's ascent and descent those of "A" at 20, as the graphic does standing by itself.
      var large:ElementFormat = new ElementFormat(format.fontDescription, 100);
      var extents:Array = [];
      for each (var graphicTurn:String in [TextRotation.ROTATE_0, TextRotation.ROTATE_90]) {
        var lone:GroupElement = new GroupElement(new <ContentElement>[new GraphicElement(box(0xFF0000, 10, 10), 10, 10, large)],
                                                 null, null, graphicTurn);
        var withLone:TextLine = lineOf([new TextElement("A", format), lone], 1000);
        extents.push(rounded(withLone.ascent) + "/" + rounded(withLone.descent));
      }
      trace("a graphic alone unturned and in a turned group, ascent/descent: " + extents.join(" "));
      // Two turned groups side by side, the second holding only a graphic: each run dumps its own.
      var second:GroupElement = new GroupElement(new <ContentElement>[new GraphicElement(box(0xFF0000, 10, 10), 10, 10, format)],
                                                 null, null, TextRotation.ROTATE_90);
      var twoRuns:TextLine = lineOf([new TextElement("A", format),
        new GroupElement(new <ContentElement>[new TextElement("BC", format)], null, null, TextRotation.ROTATE_90), second,
        new TextElement("D", format)], 1000);
      trace("dumped in two turned groups: " + twoRuns.dump().match(/<(embeddedRun|\/embeddedRun|glyph|graphic)/g).join(""));
    }

    private static function rounded20(value:Number):Number { return Math.round(value * 20) / 20; }

    private function lineOf(elements:Array, width:Number):TextLine {
      return new TextBlock(new GroupElement(Vector.<ContentElement>(elements))).createTextLine(null, width);
    }

    private static function box(colour:uint, width:Number, height:Number):Shape {
      var s:Shape = new Shape();
      s.graphics.beginFill(colour);
      s.graphics.drawRect(0, 0, width, height);
      s.graphics.endFill();
      return s;
    }

    private static function rounded(value:Number):Number { return Math.round(value * 100) / 100; }

    // The colours of the line's pixels at points of its frame, drawn on white.
    private static function colours(line:TextLine, points:Array):Array {
      var data:BitmapData = new BitmapData(200, 100, false, 0xFFFFFF);
      data.draw(line, new Matrix(1, 0, 0, 1, 0, 60));
      var out:Array = [];
      for each (var p:Array in points) out.push(data.getPixel(Math.floor(p[0]), Math.floor(p[1]) + 60).toString(16));
      return out;
    }
  }
}
