// Scene switching over the menu's level list, each step once the previous scene is up: a level by
// number, the next one (26 is followed by 28, the last stays), a number not in the list (27) keeps
// the previous scene, scenes 8 and 33 load the same collections, and ending a scene kills every
// tween and delayed call.
package {
  import com.glidekit.GlideMax;
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import quenby.utils.Console;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.LevelOneStandIn;

  public class scenes extends PondwickiOS {
    private var steps:Array;

    public function scenes() {
      Console.echo = true;
      // The stand-in in place of level 1: the test checks the shell, not the level.
      LevelScenes.classes["01vstavani"] = LevelOneStandIn;
      super();
      var app:AppBase = AppBase.instance;
      steps = [
        function():void { app.loadScene(26); },
        function():void { app.nextScene(); },
        function():void { app.loadScene(31); },
        function():void { app.nextScene(); },
        function():void { app.loadScene(27); },
        function():void { app.loadScene(8); },
        function():void { app.sRoot.sceneId = 33; app.createScene(); },
        function():void {
          GlideMax.to(app.sRoot, 10, {alpha: 0});
          GlideMax.delayedCall(5, trace, ["never"]);
          trace("tweens before", GlideMax.getAllTweens(true).length);
          app.endScene(false);
          trace("tweens after", GlideMax.getAllTweens(true).length);
        }];
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      var app:AppBase = AppBase.instance;
      if (steps.length == 0 || app.sRoot == null || app.sRoot.scene == null || !app.isTick) return;
      trace("=== scene " + app.sRoot.sceneId + " at position " + app.demoIndex + " of the list, menu at " +
            app.sRoot.pondwickMenu.demoLevelsIndex);
      steps.shift()();
    }
  }
}
