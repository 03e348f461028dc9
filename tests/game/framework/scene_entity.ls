// A minigame's own hitboxes against the level's rules: handlers before its tables do nothing; a
// second addInteraction registers nothing more; a release on nothing keeps the click before; every
// hit (and no miss) sends the light haptic pulse; moving off everything shows the normal cursor even
// while pressed, and an unknown cursor name leaves the cursor as it was; the tables go at the end,
// the handlers stay until removed.
package {
  import lumio.events.Event;
  import pondwicksupport.ProbeScene;
  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.core.SRoot;
  import pondwick.core.entities.SceneEntity;
  import quenby.utils.Console;

  public class scene_entity extends PondwickiOS {
    public function scene_entity() {
      super();
      var done:Boolean = false;
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var root:SRoot = AppBase.instance.sRoot;
        if (done || root == null || root.pondwickMenu == null) return;
        done = true;
        run(root);
      });
    }

    private static function handlers():String {
      var input:MouseManager = MouseManager.instance;
      return "handlers " + input.touchBeginHandlers.length + " " + input.touchEndHandlers.length + " " +
             input.touchMoveHandlers.length;
    }

    private function run(root:SRoot):void {
      var app:AppBase = AppBase.instance;
      app.isTick = true;
      var level:ProbeScene = new ProbeScene();
      var game:ProbeEntity = new ProbeEntity(level);
      trace("entity of its level:", game.levelScene == level, "children", game.numChildren);
      game.release(10, 10);
      game.move(10, 10);
      trace("before its tables:", game.pointer, "dispatches", game.dispatches);
      game.tables();
      game.declare("a", 500, 500);
      game.declare("b", 900, 500, 100, 100, "square", true, "kz");
      game.declare("c", 1300, 500, 100, 100, "circle", true, "kn");
      Console.echo = true;
      game.interactionOn();
      game.interactionOn();
      Console.echo = false;
      trace("after two addInteraction:", handlers());
      app.IS_IOS_HAPTIC = 1;
      Console.echo = true;
      var gestures:Array = [["a", 500, 500], ["b", 900, 500], ["nothing", 10, 10], ["b", 920, 520]];
      for each (var gesture:Array in gestures) {
        game.press(gesture[1], gesture[2]);
        game.release(gesture[1], gesture[2]);
        trace("click on " + gesture[0] + ": " + game.pointer);
      }
      Console.echo = false;
      app.IS_IOS_HAPTIC = 0;
      var moves:Array = [["onto c (kn)", 1300, 500, false], ["onto b (kz)", 900, 500, false], ["onto a (kr)", 500, 500, false],
                         ["off, pressed", 10, 10, true], ["onto a", 500, 500, false], ["off, up", 10, 10, false]];
      for each (var move:Array in moves) {
        MouseManager.mDown = move[3];
        game.move(move[1], move[2]);
        trace(move[0] + ": " + root.currentCursor);
      }
      MouseManager.mDown = false;
      game.end();
      trace("after end: hitboxes", game.hitboxes, "names", game.hitnames, handlers());
      Console.echo = true;
      game.interactionOff();
      game.interactionOff();
      Console.echo = false;
      trace("after removeInteraction twice:", handlers(), "cursor", root.currentCursor);
    }
  }

  // The minigame base opened to the test, tracing each dispatch.
  class ProbeEntity extends SceneEntity {
    public var dispatches:int = 0;

    public function ProbeEntity(targetScene:ProbeScene) { super(targetScene); }

    public function tables():void { addHitboxes(); }
    public function declare(name:String, x:int, y:int, w:int = 100, h:int = 100, type:String = "circle",
                            active:Boolean = true, cursor:String = "kr"):void {
      addHitbox(name, x, y, w, h, type, active, cursor);
    }
    public function interactionOn():void { addInteraction(); }
    public function interactionOff():void { removeInteraction(); }
    public function press(x:Number, y:Number):void {
      ProbeScene.pointAt(x, y);
      hitboxDownHandler();
    }
    public function release(x:Number, y:Number):void {
      ProbeScene.pointAt(x, y);
      hitboxClickHandler();
    }
    public function move(x:Number, y:Number):void {
      ProbeScene.pointAt(x, y);
      hitboxMoveHandler();
    }
    public function get pointer():String {
      return "isIn " + isIn + " clickTarget " + clickTarget + " previousClickTarget " + previousClickTarget;
    }
    override protected function processHitboxClick():void {
      dispatches += 1;
      super.processHitboxClick();
    }
  }
}
