// "volume" on a sound channel: a generated sound at constant level fades from 1 to 0 over half a
// second on the root timeline, the channel's transform read each frame; "volume" with a relative
// string is declined and tweens nothing on the channel.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.SampleDataEvent;
  import lumio.media.Sound;
  import lumio.media.SoundChannel;

  import com.glidekit.GlideLite;
  import com.glidekit.core.Animation;
  import com.glidekit.easing.Linear;
  import com.glidekit.plugins.TweenPlugin;
  import com.glidekit.plugins.VolumePlugin;

  public class volume extends Sprite {
    private var channel:SoundChannel;

    public function volume() {
      TweenPlugin.activate([VolumePlugin]);
      var sound:Sound = new Sound();
      sound.addEventListener(SampleDataEvent.SAMPLE_DATA, fill);
      channel = sound.play();
      GlideLite.to(channel, 0.5, {volume: 0, ease: Linear.ease});
      Animation.ticker.addEventListener("tick", onTick);
    }

    private function fill(event:SampleDataEvent):void {
      for (var i:int = 0; i < 2048; i++) {
        event.data.writeFloat(0.5);
        event.data.writeFloat(0.5);
      }
    }

    private function onTick(event:Event):void {
      trace("frame", Animation._rootFrame, "volume", channel.soundTransform.volume.toFixed(3));
    }
  }
}
