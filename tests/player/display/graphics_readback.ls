// Drawings read back through readGraphicsData: what would be drawn, as fill and stroke objects each
// followed by its path (pixels, the owner's space) and closed by an end fill or an empty stroke; and
// drawings made from such objects by drawGraphicsData, read back and drawn again.
package {
  import lumio.display.BitmapData;
  import lumio.display.Graphics;
  import lumio.display.GraphicsBitmapFill;
  import lumio.display.GraphicsEndFill;
  import lumio.display.GraphicsGradientFill;
  import lumio.display.GraphicsPath;
  import lumio.display.GraphicsSolidFill;
  import lumio.display.GraphicsStroke;
  import lumio.display.GraphicsTrianglePath;
  import lumio.display.IGraphicsData;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.geom.Matrix;

  public class graphics_readback extends MovieClip {
    public function graphics_readback() {
      show("a filled rectangle", function(g:Graphics):void {
        g.beginFill(0x336699, 0.5);
        g.drawRect(1, 2, 10, 5);
        g.endFill();
      });
      show("a stroked line", function(g:Graphics):void {
        g.lineStyle(4, 0xFF0000, 1, false, "none");
        g.moveTo(0, 0);
        g.lineTo(10, 0);
      });
      show("a curve, filled and stroked", function(g:Graphics):void {
        g.lineStyle(2, 0x00FF00);
        g.beginFill(0xFF);
        g.moveTo(0, 0);
        g.curveTo(10, 0, 10, 10);
        g.lineTo(0, 0);
        g.endFill();
      });
      show("a linear gradient", function(g:Graphics):void {
        var m:Matrix = new Matrix();
        m.createGradientBox(20, 10, 0, 5, 0);
        g.beginGradientFill("linear", [0xFF0000, 0xFF], [1, 0.2], [0, 255], m, "reflect", "linearRGB");
        g.drawRect(5, 0, 20, 10);
      });
      show("a radial gradient", function(g:Graphics):void {
        g.beginGradientFill("radial", [0xFF00, 0xFF], [0.4, 1], [10, 200], null, "repeat", "rgb", 0.5);
        g.drawRect(0, 0, 4, 4);
      });
      var pixels:BitmapData = new BitmapData(2, 2, true, 0x80FF0000);
      show("a bitmap fill", function(g:Graphics):void {
        g.beginBitmapFill(pixels, new Matrix(2, 0, 0, 2, 3, 4), false, true);
        g.drawRect(3, 4, 4, 4);
      });
      // Textured triangles have no fill object to come back as: their group is left out, and what
      // follows it still reads back.
      show("textured triangles, then a rectangle", function(g:Graphics):void {
        g.beginBitmapFill(pixels);
        g.drawTriangles(Vector.<Number>([0, 0, 4, 0, 0, 4]), null, Vector.<Number>([0, 0, 1, 0, 0, 1]));
        g.beginFill(0x555555);
        g.drawRect(10, 10, 1, 1);
      });

      // Drawings given as data objects: a null item is skipped, a stroke whose fill is an end fill keeps
      // the line style before it, and a stroke without a fill ends the lines.
      var path:GraphicsPath = new GraphicsPath();
      path.moveTo(0, 0);
      path.lineTo(20, 0);
      path.curveTo(20, 10, 10, 10);
      path.lineTo(0, 0);
      var red:GraphicsStroke = new GraphicsStroke(2, false, "normal", "round", "round", 3, new GraphicsSolidFill(0xFF0000));
      var keepsRed:GraphicsStroke = new GraphicsStroke(5, false, "normal", "none", "miter", 3, new GraphicsEndFill());
      var triangles:GraphicsTrianglePath = new GraphicsTrianglePath(Vector.<Number>([30, 0, 40, 0, 30, 10]));
      var data:Vector.<IGraphicsData> = Vector.<IGraphicsData>([
        new GraphicsSolidFill(0x123456, 0.5), red, null, keepsRed, path, new GraphicsEndFill(), new GraphicsStroke(),
        new GraphicsGradientFill("radial", [0xFF, 0xFF00], [1, 1], [0, 255]), triangles, new GraphicsEndFill()]);
      var fromData:Shape = new Shape();
      fromData.graphics.drawGraphicsData(data);
      var read:Vector.<IGraphicsData> = fromData.graphics.readGraphicsData();
      trace("== drawn from data objects");
      trace(describe(read));
      // What comes back draws the same drawing again (a filled outline may start at another of its edges).
      var redrawn:Shape = new Shape();
      redrawn.graphics.drawGraphicsData(read);
      trace("== drawn again from what was read");
      trace(describe(redrawn.graphics.readGraphicsData()));
      show("a circle and an ellipse", function(g:Graphics):void {
        g.beginFill(0x808080);
        g.drawCircle(0, 0, 10);
        g.drawEllipse(30, 0, 20, 10);
      });
      var circle:Shape = new Shape(), roundRect:Shape = new Shape();
      circle.graphics.beginFill(0);
      circle.graphics.drawCircle(0, 0, 10);
      roundRect.graphics.beginFill(0);
      roundRect.graphics.drawRoundRect(-10, -10, 20, 20, 20, 20);
      trace("== the circle is the round rectangle: " +
            (describe(circle.graphics.readGraphicsData()) == describe(roundRect.graphics.readGraphicsData())));

      var parent:Sprite = new Sprite();
      parent.graphics.beginFill(0x111111);
      parent.graphics.drawRect(0, 0, 2, 2);
      var child:Shape = new Shape();
      child.graphics.beginFill(0x222222);
      child.graphics.drawRect(0, 0, 1, 1);
      child.x = 10;
      child.scaleX = 2;
      parent.addChild(child);
      var hidden:Shape = new Shape();
      hidden.graphics.beginFill(0x333333);
      hidden.graphics.drawRect(0, 0, 1, 1);
      hidden.visible = false;
      parent.addChild(hidden);
      trace("== recurse false");
      trace(describe(parent.graphics.readGraphicsData(false)));
      trace("== recurse true (the hidden child left out)");
      trace(describe(parent.graphics.readGraphicsData()));
      trace("== nothing drawn: " + new Shape().graphics.readGraphicsData().length);

      // Stroke scale modes are ignored: the child's unscaled line comes back at the scale it is under.
      var holder:Sprite = new Sprite();
      var scaled:Shape = new Shape();
      scaled.graphics.lineStyle(2, 0x444444, 1, false, "none");
      scaled.graphics.moveTo(0, 0);
      scaled.graphics.lineTo(0, 5);
      scaled.scaleX = scaled.scaleY = 3;
      holder.addChild(scaled);
      trace("== a scaled child's line");
      trace(describe(holder.graphics.readGraphicsData()));

      // A shape placed from the timeline, its no-scale line at the scale it is under, and a static
      // text's glyph ("T") in its colour.
      trace("== the timeline's shape and static text");
      trace(describe(graphics.readGraphicsData()));
    }

    private static function show(title:String, draw:Function):void {
      var shape:Shape = new Shape();
      draw(shape.graphics);
      trace("== " + title);
      trace(describe(shape.graphics.readGraphicsData()));
    }

    private static function describe(data:Vector.<IGraphicsData>):String {
      var lines:Array = [];
      for each (var item:IGraphicsData in data) lines.push(itemText(item));
      return lines.join("\n");
    }

    private static function itemText(item:Object):String {
      if (item is GraphicsSolidFill) {
        return "solid fill " + GraphicsSolidFill(item).color.toString(16) + " alpha " + rounded(GraphicsSolidFill(item).alpha);
      }
      if (item is GraphicsGradientFill) {
        var g:GraphicsGradientFill = GraphicsGradientFill(item);
        var colors:Array = g.colors.map(function(c:uint, ...rest):String { return c.toString(16); });
        var alphas:Array = g.alphas.map(function(a:Number, ...rest):Number { return rounded(a); });
        return "gradient fill " + g.type + " colors " + colors + " alphas " + alphas + " ratios " + g.ratios +
               " " + g.spreadMethod + " " + g.interpolationMethod + " focal " + rounded(g.focalPointRatio) +
               " matrix " + matrixText(g.matrix);
      }
      if (item is GraphicsBitmapFill) {
        var b:GraphicsBitmapFill = GraphicsBitmapFill(item);
        return "bitmap fill " + b.bitmapData.width + "x" + b.bitmapData.height + " " +
               b.bitmapData.getPixel32(1, 1).toString(16) + " repeat " + b.repeat + " smooth " + b.smooth +
               " matrix " + matrixText(b.matrix);
      }
      if (item is GraphicsStroke) {
        var s:GraphicsStroke = GraphicsStroke(item);
        return s.fill == null ? "empty stroke" : "stroke " + s.thickness + " of " + itemText(s.fill);
      }
      if (item is GraphicsPath) {
        var p:GraphicsPath = GraphicsPath(item);
        return "path " + p.winding + " commands " + p.commands + " data " + p.data;
      }
      if (item is GraphicsEndFill) return "end fill";
      return "unexpected " + item;
    }

    private static function matrixText(m:Matrix):String {
      return "(" + [rounded(m.a), rounded(m.b), rounded(m.c), rounded(m.d), rounded(m.tx), rounded(m.ty)] + ")";
    }

    private static function rounded(value:Number):Number {
      return Math.round(value * 1000) / 1000;
    }
  }
}
