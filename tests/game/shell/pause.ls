// Pausing and resuming the running level: the application resigning and becoming active, and the P
// key, each stop the scene's ticks and restart them without catch-up ticks for the paused time; the
// M key lowers full volume to half, then alternates between silence and half. Traced per frame
// from the first frame the level ticks: the ticks the scene has run, the global volume and the
// level's play time (milliseconds, counted only while the game ticks).
package {
  import lumio.events.Event;
  import lumio.media.SoundMixer;
  import pondwick.core.AppBase;
  import pondwick.core.LevelStandIn;
  import pondwick.core.PondwickSaveData;
  import quenby.utils.Console;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.LevelOneStandIn;

  public class pause extends PondwickiOS {
    private var frame:int = 0;

    public function pause() {
      Console.echo = true;
      // The stand-in in place of level 1: the test checks the shell, not the level.
      LevelScenes.classes["01vstavani"] = LevelOneStandIn;
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        frame += 1;
        var app:AppBase = AppBase.instance;
        if (app.sRoot == null || app.sRoot.scene == null) return;
        trace("frame " + frame + ": scene ticks " + LevelStandIn(app.sRoot.scene).ticks + " this frame " + app.ns +
              " volume " + SoundMixer.soundTransform.volume +
              " play time " + PondwickSaveData.instance.getData("lvl", "time"));
      });
    }
  }
}
