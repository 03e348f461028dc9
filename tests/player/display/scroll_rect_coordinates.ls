// Coordinate queries through scroll rectangles: points to and from the stage, point hit tests with and
// without the shape flag and the objects under a point find content where the scroll rectangles show
// it, moved by their origins and cut to their sizes, nested, under a scaled parent, under a turned one,
// on a node drawn in 3D (flat and turned) and on 3D nodes nested in a scrolled 3D one; a scrolled node
// measures as its rectangle; shape hits below a 3D node ignore its ancestors' visibility and masks;
// a 3D node inside a scrolled 2D one answers as the same node left 2D, and turned it still hits where
// its points convert to.
// view: a sprite at (10, 10) scaled by 2, scroll rectangle (50, 40, 30, 20), holding far (10 x 10 at
// (50, 40)), wide (40 x 10 at (72, 40), cut at the rectangle's right edge) and inner (a sprite at (60, 50)
// with scroll rectangle (5, 5, 10, 10) holding dot, 20 x 20 at (5, 5), cut to its first 10 x 10).
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  public class scroll_rect_coordinates extends MovieClip {
    private var view:Sprite = new Sprite();
    private var inner:Sprite = new Sprite();
    private var far:Sprite = box("far", 50, 40, 10, 10);
    private var wide:Sprite = box("wide", 72, 40, 40, 10);
    private var dot:Sprite = box("dot", 5, 5, 20, 20);

    public function scroll_rect_coordinates() {
      view.name = "view";
      view.x = 10;
      view.y = 10;
      view.scaleX = 2;
      view.scaleY = 2;
      view.addChild(far);
      view.addChild(wide);
      inner.name = "inner";
      inner.x = 60;
      inner.y = 50;
      inner.addChild(dot);
      inner.scrollRect = new Rectangle(5, 5, 10, 10);
      view.addChild(inner);
      view.scrollRect = new Rectangle(50, 40, 30, 20);
      addChild(view);
      points();
      hits([[far, 20, 20], [far, 115, 95], [wide, 60, 20], [wide, 90, 20], [dot, 40, 40], [dot, 150, 130], [view, 60, 20],
            [view, 80, 20], [view, 55, 35]]);
      under([[20, 20], [40, 40], [60, 20], [80, 20], [55, 35], [115, 95]]);
      view.scrollRect = new Rectangle(40, 30, 30, 20);
      trace("-- view scrolled from (40, 30)");
      points();
      hits([[far, 40, 40], [far, 20, 20]]);
      view.scrollRect = null;
      trace("-- no scroll rectangle on view");
      points();
      hits([[far, 115, 95], [wide, 200, 100]]);
      turned();
      projected();
      nested();
      hidden();
      liftedInPlain();
    }

    // frame: a 2D sprite at (100, 300) with scroll rectangle (30, 0, 100, 100) holding card (a sprite at
    // (50, 10), 2D then 3D) holding tile (20 x 20 at (0, 0)) and cut (20 x 20 at (90, 0), beyond the
    // rectangle's right edge): frame's origin moves card 30 px left, both ways alike.
    private function liftedInPlain():void {
      var frame:Sprite = new Sprite();
      frame.name = "frame";
      frame.x = 100;
      frame.y = 300;
      frame.scrollRect = new Rectangle(30, 0, 100, 100);
      addChild(frame);
      for each (var lifted:Boolean in [false, true]) {
        var card:Sprite = new Sprite();
        card.name = "card";
        card.x = 50;
        card.y = 10;
        if (lifted) card.z = 0;
        var tile:Sprite = box("tile", 0, 0, 20, 20);
        var cut:Sprite = box("cut", 90, 0, 20, 20);
        card.addChild(tile);
        card.addChild(cut);
        frame.addChild(card);
        trace("-- in a scrolled 2D node, 3D " + lifted);
        trace("tile.localToGlobal(0, 0)", text(tile.localToGlobal(new Point(0, 0))));
        trace("tile.globalToLocal(125, 315)", text(tile.globalToLocal(new Point(125, 315))));
        bounds("card", card, this);
        hits([[tile, 125, 315], [cut, 215, 315], [card, 125, 315]]);
        under([[125, 315], [215, 315]]);
        if (lifted) {
          card.rotationY = 40;
          var inside:Point = tile.localToGlobal(new Point(10, 10));
          trace("turned: tile.globalToLocal(tile.localToGlobal(10, 10))", text(tile.globalToLocal(inside)));
          hits([[tile, Math.round(inside.x), Math.round(inside.y)]]);
          under([[Math.round(inside.x), Math.round(inside.y)]]);
        }
        frame.removeChild(card);
      }
      removeChild(frame);
    }

    // lifted: a sprite at (100, 100) made 3D (z = 0, in the focal plane, so the projection leaves it
    // 1:1) with scroll rectangle (20, 10, 40, 30) holding plate (60 x 30 at (20, 10), cut at 40).
    private function projected():void {
      var lifted:Sprite = new Sprite();
      lifted.name = "lifted";
      lifted.x = 100;
      lifted.y = 100;
      lifted.z = 0;
      lifted.scrollRect = new Rectangle(20, 10, 40, 30);
      var plate:Sprite = box("plate", 20, 10, 60, 30);
      lifted.addChild(plate);
      addChild(lifted);
      trace("-- on a 3D node");
      trace("lifted.localToGlobal(20, 10)", text(lifted.localToGlobal(new Point(20, 10))));
      trace("lifted.globalToLocal(110, 105)", text(lifted.globalToLocal(new Point(110, 105))));
      trace("plate.localToGlobal(0, 0)", text(plate.localToGlobal(new Point(0, 0))));
      trace("plate.globalToLocal(110, 105)", text(plate.globalToLocal(new Point(110, 105))));
      bounds("lifted", lifted, this);
      hits([[plate, 105, 105], [plate, 135, 125], [plate, 145, 105], [lifted, 105, 105], [lifted, 145, 105]]);
      under([[105, 105], [145, 105]]);
      // Turned and pushed back: the rectangle's columns shrink towards the far edge.
      lifted.z = 200;
      lifted.rotationY = 50;
      lifted.scaleX = 1.5;
      trace("-- on a turned 3D node");
      trace("plate.localToGlobal(0, 0)", text(plate.localToGlobal(new Point(0, 0))));
      trace("plate.localToGlobal(30, 20)", text(plate.localToGlobal(new Point(30, 20))));
      trace("plate.globalToLocal(plate.localToGlobal(30, 20))",
            text(plate.globalToLocal(plate.localToGlobal(new Point(30, 20)))));
      var inside:Point = plate.localToGlobal(new Point(30, 20));
      var beyond:Point = plate.localToGlobal(new Point(50, 20));
      hits([[plate, Math.round(inside.x), Math.round(inside.y)], [plate, Math.round(beyond.x), Math.round(beyond.y)]]);
      under([[Math.round(inside.x), Math.round(inside.y)], [Math.round(beyond.x), Math.round(beyond.y)]]);
      removeChild(lifted);
    }

    // outer: a 3D sprite at (300, 100) with scroll rectangle (30, 0, 150, 100) holding inner (a 3D sprite
    // at (60, 0)) holding cell (20 x 20 at (0, 10)), deep (20 x 20 at (0, 80), at the rectangle's foot)
    // and low (20 x 20 at (0, 120), below the rectangle): outer's origin moves inner and cell to
    // (330, 110); turned about x, deep and low are cut by outer's turned rectangle, not its flat one.
    private function nested():void {
      var outer:Sprite = new Sprite();
      outer.name = "outer";
      outer.x = 300;
      outer.y = 100;
      outer.z = 0;
      outer.scrollRect = new Rectangle(30, 0, 150, 100);
      var inner:Sprite = new Sprite();
      inner.name = "inner";
      inner.x = 60;
      inner.z = 0;
      var cell:Sprite = box("cell", 0, 10, 20, 20);
      var low:Sprite = box("low", 0, 120, 20, 20);
      var deep:Sprite = box("deep", 0, 80, 20, 20);
      inner.addChild(cell);
      inner.addChild(deep);
      inner.addChild(low);
      outer.addChild(inner);
      addChild(outer);
      trace("-- 3D nodes in a scrolled 3D node");
      trace("cell.localToGlobal(0, 0)", text(cell.localToGlobal(new Point(0, 0))));
      trace("cell.globalToLocal(335, 115)", text(cell.globalToLocal(new Point(335, 115))));
      hits([[cell, 335, 115], [cell, 365, 115], [low, 335, 225]]);
      under([[335, 115], [365, 115], [335, 225]]);
      outer.rotationX = 60;
      trace("-- turned about x");
      var lowTop:Point = low.localToGlobal(new Point(5, 5));
      var deepFoot:Point = deep.localToGlobal(new Point(5, 15));
      trace("low.localToGlobal(5, 5)", text(lowTop), "deep.localToGlobal(5, 15)", text(deepFoot));
      hits([[low, Math.round(lowTop.x), Math.round(lowTop.y)], [deep, Math.round(deepFoot.x), Math.round(deepFoot.y)]]);
      under([[Math.round(lowTop.x), Math.round(lowTop.y)], [Math.round(deepFoot.x), Math.round(deepFoot.y)]]);
      removeChild(outer);
    }

    // holder: a sprite at (100, 100) holding mid holding b (20 x 20): a shape hit on b looks at b's own
    // subtree, whether holder is 2D or 3D, hidden or masked, and whether mid is hidden.
    private function hidden():void {
      var holder:Sprite = new Sprite();
      holder.name = "holder";
      holder.x = 100;
      holder.y = 100;
      var mid:Sprite = new Sprite();
      mid.name = "mid";
      var b:Sprite = box("b", 0, 0, 20, 20);
      mid.addChild(b);
      holder.addChild(mid);
      addChild(holder);
      var m:Sprite = box("m", 300, 300, 5, 5);
      addChild(m);
      trace("-- below hidden and masked ancestors");
      for each (var lifted:Boolean in [false, true]) {
        if (lifted) holder.z = 0;
        holder.visible = false;
        trace("3D " + lifted + ", holder hidden: b.hitTestPoint(105, 105)", b.hitTestPoint(105, 105, true));
        holder.visible = true;
        mid.visible = false;
        trace("3D " + lifted + ", mid hidden: b.hitTestPoint(105, 105)", b.hitTestPoint(105, 105, true));
        mid.visible = true;
        holder.mask = m;
        trace("3D " + lifted + ", holder masked: b.hitTestPoint(105, 105)", b.hitTestPoint(105, 105, true));
        holder.mask = null;
      }
      removeChild(holder);
      removeChild(m);
    }

    private function bounds(label:String, o:DisplayObject, space:DisplayObject):void {
      var b:Rectangle = o.getBounds(space);
      trace(label + ".getBounds(" + space.name + ")", b.x, b.y, b.width, b.height);
    }

    // turn: a sprite at (100, 100) turned by 90 degrees holding spin, a sprite with scroll rectangle
    // (50, 40, 30, 20) holding spot (20 x 20 at (60, 50), cut to its first 10 rows): spot's origin
    // shows at (90, 110), its columns run down the stage and its rows leftwards.
    private function turned():void {
      var turn:Sprite = new Sprite();
      turn.name = "turn";
      turn.x = 100;
      turn.y = 100;
      turn.rotation = 90;
      var spin:Sprite = new Sprite();
      spin.name = "spin";
      spin.scrollRect = new Rectangle(50, 40, 30, 20);
      var spot:Sprite = box("spot", 60, 50, 20, 20);
      spin.addChild(spot);
      turn.addChild(spin);
      addChild(turn);
      trace("-- under a turned parent");
      trace("spot.localToGlobal(0, 0)", text(spot.localToGlobal(new Point(0, 0))));
      trace("spot.localToGlobal(5, 5)", text(spot.localToGlobal(new Point(5, 5))));
      trace("spot.globalToLocal(85, 115)", text(spot.globalToLocal(new Point(85, 115))));
      trace("spin.localToGlobal(50, 40)", text(spin.localToGlobal(new Point(50, 40))));
      hits([[spot, 85, 115], [spot, 75, 115]]);
      under([[85, 115], [75, 115]]);
      removeChild(turn);
    }

    private static function box(name:String, x:int, y:int, width:int, height:int):Sprite {
      var s:Sprite = new Sprite();
      s.name = name;
      s.graphics.beginFill(0x336699);
      s.graphics.drawRect(0, 0, width, height);
      s.graphics.endFill();
      s.x = x;
      s.y = y;
      return s;
    }

    private static function text(p:Point):String {
      return "(" + p.x + ", " + p.y + ")";
    }

    private function points():void {
      trace("far.localToGlobal(0, 0)", text(far.localToGlobal(new Point(0, 0))));
      trace("far.localToGlobal(5, 5)", text(far.localToGlobal(new Point(5, 5))));
      trace("far.globalToLocal(20, 20)", text(far.globalToLocal(new Point(20, 20))));
      trace("view.localToGlobal(50, 40)", text(view.localToGlobal(new Point(50, 40))));
      trace("view.globalToLocal(10, 10)", text(view.globalToLocal(new Point(10, 10))));
      trace("dot.localToGlobal(0, 0)", text(dot.localToGlobal(new Point(0, 0))));
      trace("dot.globalToLocal(40, 40)", text(dot.globalToLocal(new Point(40, 40))));
      bounds("far", far, this);
      bounds("view", view, this);
      bounds("view", view, view);
      bounds("inner", inner, view);
      trace("view.width", view.width, "height", view.height);
    }

    private function hits(rows:Array):void {
      for each (var row:Array in rows) {
        var target:DisplayObject = row[0];
        trace(target.name + ".hitTestPoint(" + row[1] + ", " + row[2] + ")", target.hitTestPoint(row[1], row[2]),
              "shape", target.hitTestPoint(row[1], row[2], true));
      }
    }

    private function under(rows:Array):void {
      for each (var row:Array in rows) {
        var names:Array = [];
        for each (var o:DisplayObject in getObjectsUnderPoint(new Point(row[0], row[1]))) names.push(o.name);
        trace("under (" + row[0] + ", " + row[1] + ")", "[" + names.join(", ") + "]");
      }
    }
  }
}
