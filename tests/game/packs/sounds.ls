// Sound collections through the game's reader (assetgen's, and damaged ones the wrapper writes: a
// foreign tag after two sounds, a record past the end, a negative length, an empty file), then the
// sound manager's bookkeeping over them: loops and one-shots, noOverride, the swapped pan, stopped and
// never-used channels, the menu's slots, pause and resume (also of a channel the engine gave none),
// a delayed play and a fade, which the tweening library runs on later frames.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.media.Sound;
  import lumio.media.SoundChannel;

  import pondwick.core.DataSaverBin;
  import pondwick.core.SoundCollections;
  import pondwick.core.SoundManager;
  import quenby.utils.Console;

  public class sounds extends Sprite {
    private var manager:SoundManager;
    private var frames:int = 0;

    public function sounds() {
      Console.echo = true;
      DataSaverBin.instance.init();
      manager = SoundManager.instance;
      for each (var name:String in ["s00", "s90_tag2", "s91_truncated", "s92_negative", "s93_empty", "s99_missing"]) {
        SoundCollections.instance.loadSoundCollection(name);
      }
      var names:Array = [];
      for (var key:String in manager.sounds) names.push(key);
      names.sort();
      for each (key in names) trace("sound", key, "length", Sound(manager.sounds[key]).length);
      channels();
      addEventListener(Event.ENTER_FRAME, later);
    }

    private function show(channel:int):String {
      return "channel " + channel + ": state " + manager.channelsState[channel] + " playing " + manager.channelsPlaying[channel] +
             " volume " + manager.channelsVolume[channel] + " position " + manager.getPosition(channel) +
             " has " + manager.hasChannel(channel);
    }

    private function channels():void {
      trace("never used:", show(7));
      manager.playSoundLoop("00loop", 3, 1000000000, 0, 0.5);
      var first:SoundChannel = manager.channels[3];
      trace("loop:", show(3), "volume", manager.getVolume(3));
      manager.playSoundLoop("00loop", 3, 1000000000, 0, 0.5, 0, 0, true);
      trace("noOverride keeps the channel", manager.channels[3] == first);
      manager.playSoundLoop("00loop", 3, 1000000000, 0, 0.5);
      trace("a second start replaces it", manager.channels[3] != first);
      manager.playSoundOnce("00click", 4, 0, SoundManager.d, 1, -3);
      var swapped:SoundChannel = manager.channels[4];
      trace("swapped sides:", swapped.soundTransform.leftToLeft, swapped.soundTransform.leftToRight,
            swapped.soundTransform.rightToLeft, swapped.soundTransform.rightToRight);
      manager.playSoundOnce("00click", 4, 0, SoundManager.d, 1, 0);
      trace("centred again:", manager.channels[4].soundTransform.leftToRight, manager.channels[4].soundTransform.pan);
      manager.playSoundLoop("no such sound", 8);
      trace("a missing sound is given up:", show(8));
      manager.stopChannel(5);
      trace("stopped never-used:", show(5));
      var slots:Array = [];
      for (var i:int = 0; i < 6; ++i) {
        slots.push(manager.menuChannelIndex);
        manager.playSoundMenu("00click");
      }
      trace("menu slots", slots.join(" "), "then", manager.menuChannelIndex);
      manager.stopSoundAchi();
      trace("stopSoundAchi before any loop:", "'" + manager.isMenuPlaying + "'");
      // A loop the engine gave no channel: pause and resume pass over it.
      manager.channels[9] = null;
      manager.channelsState[9] = SoundManager.LOOP;
      manager.channelsPlaying[9] = "00loop";
      manager.channelsVolume[9] = 1;
      manager.pause();
      trace("paused:", show(3), "|", show(4), "| state 9", manager.channelsState[9]);
      manager.pause();
      trace("paused twice:", manager.channelsState[3], manager.channelsState[4]);
      manager.resume();
      trace("resumed:", show(3), "|", show(4), "| state 9", manager.channelsState[9]);
      manager.playSoundLoop("00loop", 6, 1000000000, 0, 1, 0, 2);
      trace("delayed:", show(6));
      manager.fadeTo(0.5, 3, 0);
    }

    private function later(event:Event):void {
      frames += 1;
      if (frames == 24) trace("after a second: volume 3", manager.getVolume(3), show(3));
      if (frames == 60) {
        trace("after 2.5 seconds:", show(6));
        manager.playSoundAchi("00loop");
        manager.stopSoundAchi();
        manager.stopAll();
        trace("stopAll:", show(3), "sounds kept", manager.sounds["00click"] != null, "menu slot 1 kept", manager.menuChannels[1] != null);
      }
    }
  }
}
