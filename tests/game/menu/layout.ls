// The bar's placement and the frame for every screen-shape class and every count of bar buttons, and
// the black bands of a framed layout with bands above and below and with bands beside the picture;
// layout.py works out the same table (layout.out is its output). Each moved button's click area must
// stand where the button stands. Run once the root and its menu exist.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.PondwickMenuDemo;
  import pondwick.core.SRoot;
  import skylark.display.DisplayObject;
  import skylark.display.Sprite;

  public class layout extends PondwickiOS {
    public function layout() {
      super();
      var done:Boolean = false;
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var root:SRoot = AppBase.instance.sRoot;
        if (done || root == null || root.pondwickMenu == null) return;
        done = true;
        run(root.pondwickMenu);
      });
    }

    private static function at(x:Number, y:Number):String { return Math.round(x) + "," + Math.round(y); }
    private static function fixed(value:Number):String { return String(Math.round(value * 10000) / 10000); }

    private function run(menu:PondwickMenuDemo):void {
      var app:AppBase = AppBase.instance;
      var flags:Array = [[0, 0, 0], [1, 0, 0], [1, 1, 0], [1, 1, 1]];
      for (var ratio:int = 0; ratio <= 6; ratio++) {
        for each (var set:Array in flags) {
          app.IS_EXIT = set[0];
          app.IS_MAX = set[1];
          app.IS_OBB = set[2];
          menu.IS_RATIO = ratio;
          menu.positionButtons();
          var steps:Array = ["load", "ach", "about"];
          if (set[2] != 0) steps.push("gpSignIn");
          if (set[1] != 0) steps.push("min", "max");
          if (set[0] != 0) steps.push("close");
          var parts:Array = [];
          var matching:Boolean = true;
          for each (var name:String in ["star", "clue", "back"].concat(steps)) {
            var button:Sprite = menu.mbData[name].sprite;
            var box:Object = menu.hitboxes[name == "min" || name == "max" ? "minmax" : name];
            matching = matching && box.x == button.x && box.y == button.y;
            parts.push(name + " " + at(button.x, button.y));
          }
          var zisk:Object = menu.hitboxes["achZisk"];
          trace("ratio " + ratio + " length " + menu.buttonLength + ": " + parts.join(" ") + " achZisk " + at(zisk.x, zisk.y) +
                " nesahat " + at(menu.nesahat.x, menu.nesahat.y) + " areas " + (matching ? "match" : "DIFFER"));
        }
      }
      app.IS_EXIT = app.IS_MAX = app.IS_OBB = 0;
      // 2048x1536 (bands above and below), 2160x1080 (beside), 1920x1200, then 16:9 again.
      var screens:Array = [[2, 2048, 1536, 2048, 1152, 0, 192], [5, 2160, 1080, 1920, 1080, 120, 0],
                           [1, 1920, 1200, 1920, 1080, 0, 60], [0, 1920, 1080, 1920, 1080, 0, 0]];
      for each (var screen:Array in screens) {
        menu.IS_RATIO = screen[0];
        menu.updateBorders(screen[1], screen[2], screen[3], screen[4], screen[5], screen[6]);
        var pieces:Array = [];
        for (var i:int = 0; i < menu.borderSprite.numChildren; i++) {
          var piece:DisplayObject = menu.borderSprite.getChildAt(i);
          pieces.push(piece.name + " " + at(piece.x, piece.y) + " " + fixed(piece.scaleX) + " " + fixed(piece.scaleY));
        }
        trace("borders " + screen.slice(1).join(" ") + " ratio " + menu.IS_RATIO + ": " + pieces.length + " pieces " +
              pieces.slice(0, 2).join(" | ") + " shown " + menu.borderSprite.visible);
      }
    }
  }
}
