// The sound manager as it is heard: a sox tone (encoded by lame, packed by assetgen) looped on a game
// channel at full volume, at half volume, panned left, paused, resumed, faded out; then a menu
// effect. One step a second; the wrapper measures each second of the player's sound with numpy.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import pondwick.core.DataSaverBin;
  import pondwick.core.SoundCollections;
  import pondwick.core.SoundManager;
  import quenby.utils.Console;

  public class levels extends Sprite {
    private var manager:SoundManager;
    private var frames:int = 0;

    public function levels() {
      Console.echo = true;
      DataSaverBin.instance.init();
      SoundCollections.instance.loadSoundCollection("s80_tones");
      manager = SoundManager.instance;
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      var second:int = frames / 24;
      if (frames % 24 == 0) {
        switch (second) {
          case 0: manager.playSoundLoop("tone", 0, 1000); break;
          case 1: manager.setVolume(0, 0.5); break;
          case 2: manager.setPan(0, -1); break;
          case 3: manager.pause(); break;
          case 4: manager.resume(); break;
          case 5: manager.fadeTo(0.5, 0, 0); break;
          case 6: manager.stopAll(); manager.playSoundMenu("tone"); break;
        }
        trace("second", second, "state", manager.channelsState[0]);
      }
      frames += 1;
    }
  }
}
