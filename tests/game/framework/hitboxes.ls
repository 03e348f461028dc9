// A level's hitboxes: the half sizes a declaration keeps, the strict circle and rectangle tests with
// fractional pointers truncated toward zero, the first declared box winning over later ones, inactive
// and unknown boxes and names whose record was deleted passed over; the pointer strings of presses
// and releases (a press on nothing keeps the press point, a release on nothing still dispatches, a
// release the menu took and any pointer event while the game does not tick change nothing); the
// cursor each move shows; the tables dropped at the end. Run once the root and its menu exist.
package {
  import lumio.events.Event;
  import pondwicksupport.ProbeScene;
  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.core.SRoot;
  import testsupport.show;

  public class hitboxes extends PondwickiOS {
    public function hitboxes() {
      super();
      var done:Boolean = false;
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var root:SRoot = AppBase.instance.sRoot;
        if (done || root == null || root.pondwickMenu == null) return;
        done = true;
        run(root);
      });
    }

    private function run(root:SRoot):void {
      var app:AppBase = AppBase.instance;
      app.isTick = true;
      var scene:ProbeScene = new ProbeScene();
      trace("before any table: hitboxes", scene.hitboxes, "names", scene.names);
      scene.press(10, 10);
      scene.release(10, 10);
      trace("handlers without tables dispatched", scene.dispatches, "times");
      scene.tables();
      var widths:Array = [[100, 100], [101, 51], [-3, -1], [1, 0], [0, 7]];
      for (var i:int = 0; i < widths.length; ++i) {
        scene.declare("size" + i, -5000, -5000, widths[i][0], widths[i][1]);
        var record:Object = scene.hitboxes["size" + i];
        trace("declared " + widths[i][0] + " x " + widths[i][1] + ": keeps w " + record.w + " h " + record.h);
      }
      for each (var value:int in [5, -5, 0, int.MIN_VALUE, int.MAX_VALUE]) trace("bitabs", value, scene.absolute(value));

      scene.clearTables();
      scene.declare("circle", 500, 500);
      scene.declare("rect", 1000, 500, 200, 100, "square", true, "kn");
      scene.declare("small", 300, 300, 40, 100, "circle", true, "ks");
      scene.declare("big", 300, 300, 400, 400, "square", true, "kr");
      scene.declare("off", 1500, 500, 200, 200, "circle", false);
      scene.declare("under", 1500, 500, 100, 100, "circle", true, "kz");
      scene.declare("odd", 1500, 900, 200, 200, "triangle");
      scene.declare("other", 1700, 200, 100, 100, "circle", true, "xx");
      trace("names", show(scene.names));
      var points:Array = [
        [549, 500], [550, 500], [500, 450], [500, 451], [535, 535], [536, 536], [549.9, 500], [450.1, 500.9],
        [1099, 549], [1100, 500], [1000, 550], [900.5, 450.5], [1099.99, 549.99], [900, 500],
        [300, 300], [319, 300], [320, 300], [499, 300], [500, 300],
        [1500, 500], [1549, 500], [1560, 500], [1500, 900], [10, 10]];
      for each (var point:Array in points) {
        scene.move(point[0], point[1]);
        trace("at (" + point[0] + ", " + point[1] + "): " + show(scene.found) + " cursor " + root.currentCursor);
      }
      var small:Object = scene.hitboxes["small"];
      delete scene.hitboxes["small"];
      scene.move(300, 300);
      trace("record of small deleted, at (300, 300): " + show(scene.found));
      scene.hitboxes["small"] = small;

      trace("presses and releases:");
      var gestures:Array = [
        ["press on rect", 1000, 500, true], ["release on rect", 1000, 500, false],
        ["press on rect", 1010, 505, true], ["release on rect", 1010, 505, false],
        ["press on circle", 500, 500, true], ["release on circle", 500, 500, false],
        ["press on rect", 1000, 500, true], ["press on nothing", 10, 10, true], ["release on nothing", 10, 10, false]];
      for each (var gesture:Array in gestures) {
        if (gesture[3]) scene.press(gesture[1], gesture[2]);
        else scene.release(gesture[1], gesture[2]);
        trace(gesture[0] + ": " + scene.pointer + " press point " + MouseManager.mDownMouseX + " " + MouseManager.mDownMouseY);
      }
      app.isMenuClick = true;
      scene.release(1000, 500);
      trace("release the menu took: " + scene.pointer + " dispatches " + scene.dispatches);
      app.isMenuClick = false;
      app.isTick = false;
      scene.press(500, 500);
      scene.release(500, 500);
      scene.move(500, 500);
      trace("while the game does not tick: " + scene.pointer + " dispatches " + scene.dispatches);
      app.isTick = true;

      trace("cursors:");
      var moves:Array = [
        ["onto rect (kn)", 1000, 500, false], ["onto small (ks)", 300, 300, false], ["onto big (kr)", 480, 300, false],
        ["onto under (kz)", 1500, 500, false], ["onto other (xx)", 1700, 200, false], ["onto circle (kr)", 500, 500, false],
        ["off, pressed", 10, 10, true], ["off, up", 10, 10, false]];
      for each (var move:Array in moves) {
        MouseManager.mDown = move[3];
        scene.move(move[1], move[2]);
        trace(move[0] + ": " + root.currentCursor + " sign " + root.isNesahat);
      }
      scene.end();
      trace("after end: hitboxes", scene.hitboxes, "names", scene.names, "init", scene.isInit);
    }
  }
}
