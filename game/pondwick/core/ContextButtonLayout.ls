// Where a set of one to four context buttons stands: an arc just above the pointer, its buttons 220
// pixels apart and the middle ones 40 pixels higher than the outer ones, then shifted as a whole so
// that it stays 120 pixels inside the left, right and top edges of the design screen and its first
// button no lower than 960.
package pondwick.core {
  public class ContextButtonLayout {
    private static const GAP:Number = 220;
    private static const VGAP:Number = 100;
    private static const MARGIN:int = 120;
    private static const RIGHT_LIMIT:int = 1800;
    private static const LOWEST:int = 960;

    // Per set size, each button's offset from the pointer as [across in gaps, up from the arc's line].
    private static const ARCS:Array = [
      [[0, 20]],
      [[-0.5, 0], [0.5, 0]],
      [[-1, -20], [0, 20], [1, -20]],
      [[-1.5, -20], [-0.5, 20], [0.5, 20], [1.5, -20]]];

    // Places the first `count` buttons about the pointer (mx, my), then inside the screen's margins.
    public static function place(buttons:Array, count:int, mx:Number, my:Number):void {
      var arc:Array = ARCS[count - 1];
      for (var i:int = 0; i < count; ++i) {
        buttons[i].x = mx + arc[i][0] * GAP;
        buttons[i].y = my - VGAP - arc[i][1];
      }
      keepInside(buttons, count);
    }

    // Shifts the set by whole pixels: right past the left margin unless that pushes its rightmost
    // button past the right one (the right edge wins), down below the top margin unless its first
    // button would then sit lower than allowed (the lowest position wins).
    public static function keepInside(buttons:Array, count:int):void {
      var offX:int = 0;
      var offY:int = 0;
      if (buttons[0].x < MARGIN) offX = int(MARGIN - buttons[0].x);
      var rightmost:Object = buttons[count - 1];
      if (rightmost.x > RIGHT_LIMIT) offX = int(RIGHT_LIMIT - rightmost.x);
      var top:Object = buttons[count >= 3 ? 1 : 0];
      if (top.y < MARGIN) offY = int(MARGIN - top.y);
      if (buttons[0].y > LOWEST) offY = int(LOWEST - buttons[0].y);
      for (var i:int = 0; i < count; ++i) {
        buttons[i].x += offX;
        buttons[i].y += offY;
      }
    }
  }
}
