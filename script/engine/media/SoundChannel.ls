// A playing sound. Made by Sound.play; its position, peaks and transform are read from the mixer, and
// it dispatches "soundComplete" when the sound has played to its end.
package lumio.media {
  import lumio.events.EventDispatcher;

  [native(cls="SoundChannelClass", instance="SoundChannelObject", methods="auto", create="instance")]
  public final class SoundChannel extends EventDispatcher {
    public function SoundChannel() {
      super();
    }

    public native function get position():Number;
    public native function get soundTransform():SoundTransform;
    public native function set soundTransform(sndTransform:SoundTransform):void;
    public native function stop():void;
    public native function get leftPeak():Number;
    public native function get rightPeak():Number;
  }
}
