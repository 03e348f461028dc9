// Context buttons on the game's tween clock (60 frames a second): the arc of one to four buttons above
// the pointer and its shifts inside the screen's margins; a set growing in (a second request ignored
// meanwhile); hover growing a button to 1.1 and leaving shrinking it back; the set hiding 3 s after the
// pointer left it, or after it was shown when never hovered; presses 100 and 99 pixels from a button;
// a request while a set is shown rebuilding it 0.1 s later where the pointer is then; hiding at once;
// new hitbox tables hiding a shown set at once; the scene's end taking a shown set off at once.
// It starts once the start-up has opened its level (opening a scene ends every tween).
package {
  import lumio.events.Event;
  import pondwicksupport.ProbeScene;
  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.core.SRoot;
  import skylark.display.Sprite;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.LevelOneStandIn;

  public class context_buttons extends PondwickiOS {
    private var scene:ProbeScene;
    private var started:int = -1;
    private var frame:int = 0;
    private var steps:Array;

    public function context_buttons() {
      // The stand-in in place of level 1: the test checks the shell, not the level.
      LevelScenes.classes["01vstavani"] = LevelOneStandIn;
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        frame += 1;
        var root:SRoot = AppBase.instance.sRoot;
        if (started < 0) {
          if (root == null || root.scene == null || !AppBase.instance.isTick) return;
          started = frame;
          setUp();
        }
        while (steps.length > 0 && steps[0][0] <= frame - started) steps.shift()[1]();
      });
    }

    private static function image(name:String):Sprite {
      var button:Sprite = new Sprite();
      button.name = name;
      return button;
    }

    private function pressed(name:String):Function {
      return function():void { trace("  function of " + name + " ran, this is the scene: " + (this == scene)); };
    }

    private function data(count:int):Array {
      var keys:Array = ["a", "b", "c", "d"];
      var pairs:Array = [];
      for (var i:int = 0; i < count; ++i) pairs.push(keys[i], pressed(keys[i]));
      return pairs;
    }

    private function report(label:String):void {
      var parts:Array = [];
      for each (var button:Sprite in scene.shownButtons) {
        if (button == null) continue;
        parts.push(button.name + " (" + button.x + ", " + button.y + ") scale " + Math.round(button.scaleX * 1000) / 1000 +
                   (button.visible ? " shown" : " hidden"));
      }
      trace("t " + (frame - started) + " " + label + ": set " + scene.shown + " hiding " + scene.hidingPending + " | " +
            parts.join(" | "));
    }

    private function setUp():void {
      AppBase.instance.isTick = true;
      scene = new ProbeScene();
      scene.tables();
      scene.setButtons({a: image("a"), b: image("b"), c: image("c"), d: image("d")});
      steps = [
        [0, function():void {
          var rows:Array = [[1, 960, 540], [2, 960, 540], [3, 960, 540], [4, 960, 540], [2, 60, 600], [3, 960, 100],
                            [4, 100, 50], [4, 1900, 1075], [1, 1919, 0]];
          for each (var row:Array in rows) {
            ProbeScene.pointAt(row[1], row[2]);
            scene.show(data(row[0]));
            report(row[0] + " at (" + row[1] + ", " + row[2] + ")");
            scene.hide(true);
          }
          report("hidden at once");
        }],
        [1, function():void { ProbeScene.pointAt(960, 600); scene.show(data(2)); report("shown"); }],
        [2, function():void { ProbeScene.pointAt(100, 100); scene.show(data(4)); report("asked again while growing"); }],
        [20, function():void { report("grown"); }],
        [21, function():void {
          scene.move(850, 500);
          report("hover on a, found " + scene.found + " cursor " + AppBase.instance.sRoot.currentCursor);
        }],
        [40, function():void { report("hovered"); }],
        [41, function():void { scene.move(960, 800); report("left"); }],
        [60, function():void { report("left"); }],
        [218, function():void { report("almost 3 s after leaving"); }],
        [232, function():void { report("3 s after leaving"); }],
        [240, function():void { ProbeScene.pointAt(960, 600); scene.show(data(3)); }],
        [270, function():void {
          scene.pressButtons(740, 620);
          report("pressed 100 from a");
          trace("  begin handlers " + MouseManager.instance.touchBeginHandlers.length);
        }],
        [271, function():void {
          scene.pressButtons(740, 619);
          report("pressed 99 from a");
          trace("  begin handlers " + MouseManager.instance.touchBeginHandlers.length);
        }],
        [290, function():void { report("after the press"); }],
        [300, function():void { ProbeScene.pointAt(960, 600); scene.show(data(1)); }],
        [477, function():void { report("never hovered, almost 3 s"); }],
        [490, function():void { report("never hovered, 3 s"); }],
        [500, function():void { ProbeScene.pointAt(500, 500); scene.show(data(2)); }],
        [530, function():void { ProbeScene.pointAt(1500, 700); scene.show(data(1)); report("asked while shown"); }],
        [532, function():void { report("shrinking"); }],
        [538, function():void { report("0.1 s later"); }],
        [560, function():void { scene.move(1500, 580); report("hover"); scene.hide(true); report("hidden at once"); }],
        [570, function():void { ProbeScene.pointAt(960, 600); scene.show(data(2)); }],
        [590, function():void {
          scene.tables();
          report("new hitbox tables while shown");
          trace("  begin handlers " + MouseManager.instance.touchBeginHandlers.length);
        }],
        [600, function():void { ProbeScene.pointAt(960, 600); scene.show(data(3)); }],
        [620, function():void {
          scene.end();
          report("ended while shown");
          trace("  begin handlers " + MouseManager.instance.touchBeginHandlers.length + ", buttons on their layer " +
                scene.buttonLayer.numChildren + ", layers on the scene " + scene.numChildren);
        }]];
    }
  }
}
