// Coordinate queries through scroll rectangles: points to and from the stage, point hit tests with and
// without the shape flag and the objects under a point find content where the scroll rectangles show
// it, moved by their origins and cut to their sizes, nested, under a scaled parent, under a turned one
// and on a node drawn in 3D; a scrolled node measures as its rectangle.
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
      removeChild(lifted);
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
