// Sign-in that fails twice in a row (the environment's game service cannot be reached) once the level
// is up: the entry class tries once more after the first failure and after the second stops there,
// signed out; the application has begun once and is not begun again.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import quenby.utils.Console;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.LevelOneStandIn;

  public class signin extends PondwickiOS {
    public function signin() {
      // The stand-in in place of level 1: the test checks the shell, not the level.
      LevelScenes.classes["01vstavani"] = LevelOneStandIn;
      super();
      var asked:Boolean = false;
      var frame:int = 0;
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        frame += 1;
        if (!asked && AppBase.instance.sRoot != null && AppBase.instance.sRoot.scene != null) {
          asked = true;
          Console.echo = true;
          initGC();
        }
        if (frame == 890) trace("attempts in a row " + gcConnectRetry + ", state " + rootCreated);
      });
    }
  }
}
