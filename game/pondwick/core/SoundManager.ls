// The game's one sound service: the decoded sounds by name, sixteen numbered game channels with their
// bookkeeping (what plays, loop or one-shot, the volume asked for, the position a pause kept), fades
// and delayed plays through the tweening library, the pause and resume of every game channel, and the
// menu's slots: slot 0 the achievements window's loop, slots 1 to 5 the menu's effects in turn.
package pondwick.core {
  import lumio.media.Sound;
  import lumio.media.SoundChannel;
  import lumio.media.SoundMixer;
  import lumio.media.SoundTransform;
  import lumio.utils.ByteArray;

  import com.glidekit.GlideMax;

  public class SoundManager {
    private static var _instance:SoundManager;
    // The start offset in milliseconds of the menu's sounds, which callers pass to the plays too.
    public static var d:int = 15;
    private static const GAME_CHANNELS:int = 16;
    private static const MENU_EFFECT_SLOTS:int = 5;
    private static const ENDLESS:Number = 10000000000;

    // Channel states.
    public static const LOOP:int = 1;
    public static const ONCE:int = 2;
    public static const LOOP_PAUSED:int = 3;
    public static const ONCE_PAUSED:int = 4;

    public var menuChannelIndex:int;
    public var sounds:Array;
    public var channels:Array;
    public var channelsState:Array;
    public var channelsPosition:Array;
    public var channelsPlaying:Array;
    public var channelsVolume:Array;
    public var menuChannels:Array;
    // The one working transform every play sets and passes; a channel takes a copy of its values.
    public var mTransform:SoundTransform;
    public var mTransformNull:SoundTransform;
    public var isMenuPlaying:String;

    public function SoundManager() {
      menuChannelIndex = 1;
      isMenuPlaying = "";
      channels = [];
      channelsState = [];
      channelsPosition = [];
      channelsPlaying = [];
      channelsVolume = [];
      menuChannels = [];
      mTransform = new SoundTransform(1, 0);
      mTransformNull = new SoundTransform(0, 0);
      reset(true);
    }

    public static function get instance():SoundManager {
      if (_instance == null) _instance = new SoundManager();
      return _instance;
    }

    private static function loopsOff():Boolean { return AppBase.instance.IS_LOOP_SOUND_OFF != 0; }

    // The first sound loaded under a name stays; the sound copies the MP3 bytes before it returns.
    public function loadSound(name:String, buffer:ByteArray, soundByteLength:int):void {
      if (sounds[name]) return;
      var sound:Sound = new Sound();
      sounds[name] = sound;
      sound.loadCompressedDataFromByteArray(buffer, soundByteLength);
    }

    public function playSoundLoop(index:String, channel:int, loops:int = 0, startTime:int = 0, volume:Number = 1,
                                  pan:Number = 0, delay:Number = 0, noOverride:Boolean = false,
                                  noOverrideFade:Boolean = false):void {
      try {
        if (delay) {
          GlideMax.delayedCall(delay, playSoundLoop, [index, channel, loops, startTime, volume, pan, 0, noOverride, noOverrideFade]);
          return;
        }
        mTransform.volume = volume;
        mTransform.pan = pan;
        var current:SoundChannel = channels[channel];
        if (current) {
          if (keepsPlaying(channel, index, noOverride)) {
            current.soundTransform = mTransform;
            if (!noOverrideFade) fadeTo(0.3, channel, volume, pan, 0);
            return;
          }
          GlideMax.killTweensOf(current);
          current.stop();
        }
        start(index, channel, startTime, loops, LOOP, volume);
      } catch (ignored:Error) {
        // A sound missing from the table, say: the call is given up.
      }
    }

    public function playSoundOnce(index:String, channel:int, loops:int = 0, startTime:int = 15, volume:Number = 1,
                                  pan:Number = 0, delay:Number = 0, noOverride:Boolean = false):void {
      try {
        if (delay) {
          GlideMax.delayedCall(delay, playSoundOnce, [index, channel, loops, startTime, volume, pan, 0, noOverride]);
          return;
        }
        mTransform.volume = volume;
        if (pan == -3) {
          // The stereo sides swapped.
          mTransform.leftToLeft = 0;
          mTransform.leftToRight = 1;
          mTransform.rightToLeft = 1;
          mTransform.rightToRight = 0;
        } else {
          mTransform.pan = pan;
        }
        var current:SoundChannel = channels[channel];
        if (current) {
          if (keepsPlaying(channel, index, noOverride)) {
            fadeTo(0.3, channel, volume, 0, 0);
            return;
          }
          GlideMax.killTweensOf(current);
          current.stop();
        } else {
          GlideMax.killTweensOf(current);
        }
        start(index, channel, startTime, loops, ONCE, volume);
      } catch (ignored:Error) {
        // A sound missing from the table, say: the call is given up.
      }
    }

    // With noOverride, a channel already playing this sound, not yet at its end, goes on.
    private function keepsPlaying(channel:int, index:String, noOverride:Boolean):Boolean {
      if (!noOverride || channelsPlaying[channel] != index) return false;
      var current:SoundChannel = channels[channel];
      return current.position != Sound(sounds[index]).length;
    }

    private function start(index:String, channel:int, startTime:Number, loops:int, state:int, volume:Number):void {
      channels[channel] = Sound(sounds[index]).play(startTime, loops, mTransform);
      channelsState[channel] = state;
      channelsPlaying[channel] = index;
      channelsVolume[channel] = volume;
    }

    public function fadeTo(fadeTime:Number, channel:int, volume:Number, pan:Number = 0, delay:Number = 0):void {
      if (delay) {
        GlideMax.delayedCall(delay, fadeTo, [fadeTime, channel, volume, pan]);
        return;
      }
      var current:SoundChannel = channels[channel];
      if (!current) return;
      GlideMax.killTweensOf(current);
      channelsVolume[channel] = volume;
      if (pan) {
        // The tween library moves a channel's volume only; the pan follows the same progress, so
        // killing the channel's tweens stops both.
        var fromPan:Number = current.soundTransform.pan;
        var fade:GlideMax = null;
        fade = GlideMax.to(current, fadeTime, {volume: volume, onUpdate: function():void {
          var transform:SoundTransform = current.soundTransform;
          transform.pan = fromPan + (pan - fromPan) * (fade == null ? 1 : fade.ratio);
          current.soundTransform = transform;
        }});
      } else {
        GlideMax.to(current, fadeTime, {volume: volume});
      }
    }

    public function setVolume(channel:int, volume:Number):void { setTransform(channel, volume, 0, true); }

    public function setPan(channel:int, pan:Number):void { setTransform(channel, NaN, pan, false); }

    public function setVolPan(channel:int, volume:Number, pan:Number):void { setTransform(channel, volume, pan, true); }

    // A new transform of the stored volume (after storing `volume` when asked) and `pan`; the pan is
    // never stored, so a later setVolume centres the channel again.
    private function setTransform(channel:int, volume:Number, pan:Number, storesVolume:Boolean):void {
      var current:SoundChannel = channels[channel];
      if (!current) return;
      GlideMax.killTweensOf(current);
      if (storesVolume) channelsVolume[channel] = volume;
      current.soundTransform = new SoundTransform(Number(channelsVolume[channel]), pan);
    }

    public function getVolume(channel:int):Number { return SoundChannel(channels[channel]).soundTransform.volume; }

    public function getPan(channel:int):Number { return SoundChannel(channels[channel]).soundTransform.pan; }

    public function getPosition(channel:int):Number {
      var current:SoundChannel = channels[channel];
      return current ? current.position : -1;
    }

    // The second argument is accepted and not consulted.
    public function hasChannel(channel:int, incVolume:Boolean = true):Boolean {
      if (!channels[channel] || !channelsState[channel] || !channelsVolume[channel]) return false;
      var remaining:Number = Sound(sounds[channelsPlaying[channel]]).length - SoundChannel(channels[channel]).position;
      return remaining >= 0.01;
    }

    public function stopChannel(channel:int):void {
      var current:SoundChannel = channels[channel];
      if (current) {
        GlideMax.killTweensOf(current);
        current.stop();
      }
      channelsState[channel] = 0;
      channelsPlaying[channel] = 0;
      channelsVolume[channel] = 0;
      channelsPosition[channel] = 0;
    }

    // Stops every game channel and forgets their bookkeeping; the sounds and menu slots stay.
    public function stopAll():void {
      for (var i:int = 0; i < GAME_CHANNELS; ++i) stopChannel(i);
      reset(false);
    }

    public function reset(init:Boolean = false):void {
      if (init) sounds = [];
      channels = [];
      channelsState = [];
      channelsPosition = [];
      channelsPlaying = [];
      channelsVolume = [];
    }

    // Loops keep their position and stop (or play on muted where loops stay on); one-shots keep their
    // position and stop. A second pause leaves paused channels as they are.
    public function pause():void {
      for (var i:int = 0; i < GAME_CHANNELS; ++i) {
        var state:int = channelsState[i];
        if (state == LOOP) {
          channelsPosition[i] = getPosition(i);
          if (channelsPosition[i] != -1) channelsState[i] = LOOP_PAUSED;
          if (!loopsOff()) {
            // A loop started while the engine could give no channel has nothing to mute.
            if (channels[i]) SoundChannel(channels[i]).soundTransform = mTransformNull;
            continue;
          }
        } else if (state == ONCE) {
          channelsPosition[i] = getPosition(i);
          if (channelsPosition[i] != -1) channelsState[i] = ONCE_PAUSED;
        } else {
          continue;
        }
        if (channels[i]) SoundChannel(channels[i]).stop();
      }
      var achievements:SoundChannel = menuChannels[0];
      if (achievements) {
        if (loopsOff()) achievements.stop(); else achievements.soundTransform = mTransformNull;
      }
      if (loopsOff()) SoundMixer.stopAll();
    }

    // Paused loops and one-shots play again from their kept positions at their stored volumes, centred.
    public function resume():void {
      for (var i:int = 0; i < GAME_CHANNELS; ++i) {
        var state:int = channelsState[i];
        if (state == LOOP_PAUSED) {
          channelsState[i] = LOOP;
          mTransform.pan = 0;
          mTransform.volume = Number(channelsVolume[i]);
          if (loopsOff()) {
            channels[i] = Sound(sounds[channelsPlaying[i]]).play(channelsPosition[i], 10000000, mTransform);
          } else if (channels[i]) {
            SoundChannel(channels[i]).soundTransform = mTransform;
          }
        } else if (state == ONCE_PAUSED) {
          mTransform.pan = 0;
          mTransform.volume = Number(channelsVolume[i]);
          channels[i] = Sound(sounds[channelsPlaying[i]]).play(channelsPosition[i], 0, mTransform);
          channelsState[i] = ONCE;
        }
      }
      mTransform.pan = 0;
      mTransform.volume = 1;
    }

    // A menu effect in the next of slots 1 to 5; the channel a reused slot held plays to its end.
    public function playSoundMenu(index:String):void {
      mTransform.volume = 1;
      mTransform.pan = 0;
      menuChannels[menuChannelIndex] = Sound(sounds[index]).play(d, 0, mTransform);
      menuChannelIndex += 1;
      if (menuChannelIndex > MENU_EFFECT_SLOTS) menuChannelIndex = 1;
    }

    public function playSoundAchi(index:String):void {
      mTransform.volume = 1;
      mTransform.pan = 0;
      // 10^10 loops reach the engine's integer loop count as 1,410,065,408.
      menuChannels[0] = Sound(sounds[index]).play(d, int(ENDLESS), mTransform);
      isMenuPlaying = index;
    }

    // Fades the achievements loop out over half a second, then stops the loop slot 0 holds then.
    // Before any loop was started there is nothing to fade: nothing happens.
    public function stopSoundAchi():void {
      isMenuPlaying = "";
      if (!menuChannels[0]) return;
      GlideMax.to(menuChannels[0], 0.5, {volume: 0, onComplete: function():void {
        var achievements:SoundChannel = menuChannels[0];
        if (achievements) achievements.stop();
      }});
    }

    public function resumeAchSounds():void {
      if (isMenuPlaying == "") return;
      if (loopsOff()) playSoundAchi(isMenuPlaying); else SoundChannel(menuChannels[0]).soundTransform = mTransform;
    }
  }
}
