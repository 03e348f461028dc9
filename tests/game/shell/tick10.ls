// The fixed tick at a display rate of 10 frames a second: every frame runs six ticks of the level and
// adds its 100 milliseconds to the level's play time.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.LevelStandIn;
  import pondwick.core.PondwickSaveData;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.LevelOneStandIn;

  public class tick10 extends PondwickiOS {
    public function tick10() {
      // The stand-in in place of level 1: the test checks the shell, not the level.
      LevelScenes.classes["01vstavani"] = LevelOneStandIn;
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var app:AppBase = AppBase.instance;
        if (app.sRoot == null || app.sRoot.scene == null) return;
        trace("scene ticks " + LevelStandIn(app.sRoot.scene).ticks + " this frame " + app.ns + " play time " +
              PondwickSaveData.instance.getData("lvl", "time"));
      });
    }
  }
}
