// Display objects in a tree: placement setters (angles kept in [-pi, pi], alpha clamped, width with a
// negative scale), child-index errors (swapChildrenAt with negative indices translated before any
// write), a stable sortChildren, touchGroup hits, bounds, powers of two up to 2^30, and the render
// walk against the recording painter: frame 0 draws everything; an unchanged subtree is replayed whole
// (its children keep older tokens, so the next change under it draws them all afresh once); a node
// kept out of the cache is drawn afresh with its ancestors while its siblings are replayed.
package {
  import lumio.display.Sprite;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.Sprite;
  import skylark.display.Stage;
  import lumio.geom.Matrix;

  import skylark.rendering.Painter;
  import skylark.utils.MathUtil;

  import testsupport.attempt;

  public class tree extends lumio.display.Sprite {
    public function tree() {
      var painter:Painter = new Painter();
      var stage:Stage = new Stage(400, 300);
      var instance:Skylark = new Skylark(stage, painter);

      var box:Box = new Box("box", 50, 20);
      box.rotation = 3 * Math.PI / 2;
      box.skewX = -4;
      trace("angles", box.rotation.toFixed(6), box.skewX.toFixed(6));
      box.skewX = 0;
      box.rotation = 0;
      box.alpha = 1.5;
      trace("alpha", box.alpha);
      box.alpha = -0.2;
      trace("alpha", box.alpha);
      box.alpha = 1;
      box.scaleX = -1;
      box.width = 100;
      trace("width with scaleX -1", box.scaleX, box.width);
      box.scaleX = 1;

      var row:skylark.display.Sprite = new skylark.display.Sprite();
      var names:Array = ["a", "b", "c", "d"];
      for (var i:int = 0; i < names.length; ++i) row.addChild(new Box(names[i], 10, 10, i % 2));
      attempt("getChildAt(-1)", function():* { return row.getChildAt(-1).name; });
      attempt("getChildAt(-5)", function():* { return row.getChildAt(-5); });
      attempt("addChildAt(x, 5)", function():* { return row.addChildAt(new Box("x", 1, 1), 5); });
      attempt("addChild(row)", function():* { return row.addChild(row); });
      attempt("setChildIndex(stranger)", function():* { row.setChildIndex(new Box("s", 1, 1), 0); });
      attempt("swapChildrenAt(-1, 0)", function():* { row.swapChildrenAt(-1, 0); return order(row); });
      attempt("swapChildrenAt(-9, 0)", function():* { row.swapChildrenAt(-9, 0); return order(row); });
      row.sortChildren(function(p:Box, q:Box):Number { return p.rank - q.rank; });
      trace("sorted by rank, stable", order(row));

      row.x = 10;
      var hit:DisplayObject = row.hitTest(new Point(5, 5));
      trace("hit", hit ? hit.name : null);
      trace("edge", row.getChildAt(0).hitTest(new Point(10, 5)), row.getChildAt(0).hitTest(new Point(0, 0)).name);
      row.touchGroup = true;
      trace("touch group hit is the row", row.hitTest(new Point(5, 5)) == row, row.hitTest(new Point(50, 50)));
      trace("bounds", row.getBounds(null), new skylark.display.Sprite().getBounds(null));

      for each (var n:Number in [0, -5, 1, 3, 2.5, 1024, 1024.0000000005, 1073741824, 1073741825]) {
        attempt("getNextPowerOfTwo " + n, function():* { return MathUtil.getNextPowerOfTwo(n); });
      }

      // The render walk: frame 0 draws, an unchanged frame replays, a change redraws its chain.
      stage.addChild(row);
      var frames:Array = [function():void {}, function():void {}, function():void { Box(row.getChildAt(2)).y = 1; },
                          function():void { painter.excludeFromCache(row.getChildAt(0)); }, function():void {}];
      for (var frame:int = 0; frame < frames.length; ++frame) {
        if (frame > 0) painter.nextFrame();
        instance.frameID = painter.frameID;
        frames[frame]();
        stage.render(painter);
        trace("frame", frame, painter.takeLines().join(", "));
      }
    }

    private static function order(container:skylark.display.Sprite):String {
      var names:Array = [];
      for (var i:int = 0; i < container.numChildren; ++i) names.push(container.getChildAt(i).name);
      return names.join("");
    }
  }

  // A leaf of w x h points that draws one mesh.
  class Box extends DisplayObject {
    public var rank:int;
    private var w:Number;
    private var h:Number;

    public function Box(name:String, w:Number, h:Number, rank:int = 0) {
      this.name = name;
      this.w = w;
      this.h = h;
      this.rank = rank;
    }

    override public function getBounds(targetSpace:DisplayObject, out:Rectangle = null):Rectangle {
      var m:lumio.geom.Matrix = getTransformationMatrix(targetSpace);
      var xs:Array = [m.tx, m.a * w + m.tx, m.c * h + m.tx, m.a * w + m.c * h + m.tx];
      var ys:Array = [m.ty, m.b * w + m.ty, m.d * h + m.ty, m.b * w + m.d * h + m.ty];
      var left:Number = Math.min.apply(null, xs), top:Number = Math.min.apply(null, ys);
      if (out == null) out = new Rectangle();
      out.setTo(left, top, Math.max.apply(null, xs) - left, Math.max.apply(null, ys) - top);
      return out;
    }

    override public function render(painter:Painter):void {
      painter.drawMesh(name);
    }
  }
}
