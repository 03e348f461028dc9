// The vector drawer's state: one Shape, clipped to the drawer's rectangle, whose Graphics receives
// every figure as path commands (through VPP_BoundedPath, which keeps them within the renderer's
// range). Outlines are stroked in the public drawer's `thickness`; filled figures have an invisible
// stroke. The background colour only feeds the channels the walks read.
package vpp_vodi.util {
  import lumio.display.DisplayObject;
  import lumio.display.Graphics;
  import lumio.display.Shape;
  import lumio.geom.Rectangle;

  import vodi.util.ShapeDebug;

  import vpp_vodi.geom.VPP_AABB;

  public class VPP_ShapeDebug extends VPP_Debug {
    public var shape:Shape = null;
    public var graphics:Graphics = null;
    public var outer_zn:ShapeDebug = null;
    // Every figure's path commands, kept within the renderer's range.
    public var path:VPP_BoundedPath = null;

    public function VPP_ShapeDebug(width:int, height:int) {
      super(width, height);
      shape = new Shape();
      shape.scrollRect = new Rectangle(0, 0, width, height);
      graphics = shape.graphics;
      path = new VPP_BoundedPath(graphics, width, height);
    }

    override public function display_object():DisplayObject {
      return shape;
    }

    // The stroke of the outlines that follow; the top byte of the colour is ignored.
    override public function fig_colour(colour:int):void {
      graphics.lineStyle(outer_zn.thickness, colour & 0xFFFFFF, 1.0, false, "normal", null, null, 3.0);
      path.margin = outer_zn.thickness + 1;
      path.forget();
    }

    // A filled figure follows, closed by `endFill`: an invisible stroke and the fill.
    public function begin_fill(colour:int):void {
      graphics.lineStyle(0.0, 0, 0.0, false, "normal", null, null, 3.0);
      graphics.beginFill(colour & 0xFFFFFF, 1.0);
      path.forget();
    }

    public function end_fill():void {
      graphics.endFill();
      path.forget();
    }

    public function clear():void {
      graphics.clear();
      path.forget();
    }

    override public function fig_move(x:Number, y:Number):void {
      path.move(x, y);
    }

    override public function fig_line(x:Number, y:Number):void {
      path.line(x, y);
    }

    override public function fig_circle(x:Number, y:Number, radius:Number):void {
      path.circle(x, y, radius, false);
    }

    override public function fig_mark(x:Number, y:Number, radius:Number):void {
      path.circle(x, y, radius, false);
    }

    override public function fig_rect(box:VPP_AABB):void {
      path.rect(box.minx, box.miny, box.maxx - box.minx, box.maxy - box.miny);
    }

    // From the first vertex round and back to it; a fill has no visible stroke.
    override public function fig_polygon(count:int, colour:int, filled:Boolean):void {
      if (filled) {
        begin_fill(colour);
        path.fill(poly_x, poly_y, count);
        end_fill();
      } else {
        fig_colour(colour);
        if (count == 0) return;
        path.move(poly_x[0], poly_y[0]);
        for (var i:int = 1; i < count; ++i) path.line(poly_x[i], poly_y[i]);
        path.line(poly_x[0], poly_y[0]);
      }
    }
  }
}
