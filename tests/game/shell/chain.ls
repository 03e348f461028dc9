// The start-up chain through the entry class, echoed: Skylark's root, the application's begin, the
// slots one second later, the white fade, six frames to the load splash, six more to the autosaved
// level's scene. Each frame on which the screen's state changes is traced with its number.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import quenby.utils.Console;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.LevelOneStandIn;

  public class chain extends PondwickiOS {
    private var frame:int = 0;
    private var seen:String = "";

    public function chain() {
      Console.echo = true;
      // The stand-in in place of level 1: the test checks the shell, not the level.
      LevelScenes.classes["01vstavani"] = LevelOneStandIn;
      super();
      addEventListener(Event.ENTER_FRAME, watch);
    }

    private function watch(event:Event):void {
      frame += 1;
      var app:AppBase = AppBase.instance;
      if (app.sRoot == null || app.sRoot.pondwickMenu == null) return;
      var state:String = "fade layers " + app.sRoot.stmivackaLayer.numChildren + " scene " + app.sRoot.scene +
                         " ticking " + app.isTick;
      if (state == seen) return;
      seen = state;
      trace("frame " + frame + ": " + state);
    }
  }
}
