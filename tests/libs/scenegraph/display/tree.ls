// Display objects in a tree: placement setters (angles kept in [-pi, pi], alpha clamped, width with a
// negative scale), child-index errors (swapChildrenAt with negative indices translated before any
// write), a stable sortChildren, touchGroup hits, bounds, powers of two up to 2^30, and the render
// walk on the GPU painter: frame 0 walks everything; an unchanged subtree is redrawn from the batch
// cache without being walked (its children keep older tokens, so the next change under it walks them
// all once); a node kept out of the cache is walked with its ancestors while its siblings come from
// the cache. Every frame is one draw call, and the pixels read back show each box where it is.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.Quad;
  import skylark.display.Sprite;
  import skylark.display.Stage;

  import skylark.rendering.Painter;
  import skylark.utils.MathUtil;

  import testsupport.attempt;
  import testsupport.hex;

  public class tree extends lumio.display.Sprite {
    private var _painter:Painter;
    private var _stage:Stage;
    private var _instance:Skylark;
    private var _row:skylark.display.Sprite;
    private var _frame:int = -1;

    public function tree() {
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(400, 300);
      _instance = Skylark.withPainter(_stage, _painter);
      var painter:Painter = _painter;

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

      // The render walk, once the context is there: one frame of the walk a player frame.
      for (i = 0; i < row.numChildren; ++i) row.getChildAt(i).x = 10 * i;
      _stage.addChild(row);
      _row = row;
      stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      _painter.context.configureBackBuffer(400, 300, 0, true);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    // Frame 0 walks, an unchanged frame comes from the cache, a change walks its chain.
    private function onFrame(event:Event):void {
      var row:skylark.display.Sprite = _row;
      // A node kept out of the cache during a frame is walked in the next one.
      var changes:Array = [function():void {}, function():void {},
                           function():void { row.getChildAt(2).y = 1; _painter.excludeFromCache(row.getChildAt(0)); },
                           function():void {}, function():void {}];
      if (++_frame >= changes.length) return;
      _painter.nextFrame();
      _painter.frameID = _instance.frameID = _frame;
      changes[_frame]();
      _painter.state.setProjectionMatrix(0, 0, 400, 300, 400, 300, _stage.cameraPosition);
      _painter.clear(0x000000, 1.0);
      Box.walked.length = 0;
      _stage.render(_painter);
      _painter.finishFrame();
      var pixels:BitmapData = new BitmapData(400, 300, true, 0);
      _painter.context.drawToBitmapData(pixels);
      _painter.present();
      var samples:Array = [];
      for (var i:int = 0; i < row.numChildren; ++i) {
        var box:DisplayObject = row.getChildAt(i);
        samples.push(box.name + " " + hex(pixels.getPixel32(row.x + box.x + 5, box.y + 5)));
      }
      trace("frame", _frame, "walked", Box.walked.join(" "), "draws", _painter.drawCount, "pixels", samples.join(", "));
    }

    private static function order(container:skylark.display.Sprite):String {
      var names:Array = [];
      for (var i:int = 0; i < container.numChildren; ++i) names.push(container.getChildAt(i).name);
      return names.join("");
    }
  }

  // A quad of w x h points, coloured by its rank, that notes each walk through it.
  class Box extends Quad {
    public static var walked:Array = [];
    private static const COLORS:Array = [0xff0000, 0x00ff00, 0x0000ff, 0xffff00];
    public var rank:int;

    public function Box(name:String, w:Number, h:Number, rank:int = 0) {
      super(w, h, COLORS[rank]);
      this.name = name;
      this.rank = rank;
    }

    override public function render(painter:Painter):void {
      walked.push(name);
      super.render(painter);
    }
  }
}
