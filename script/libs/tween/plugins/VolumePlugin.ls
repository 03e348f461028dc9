// "volume": the volume of anything with a sound transform of its own (a channel, say), through one
// working copy assigned back on every render. A target with its own "volume", or a value that is no
// number, is left to the plain member tween.
package com.glidekit.plugins {
  import lumio.media.SoundTransform;

  import com.glidekit.GlideLite;

  public class VolumePlugin extends TweenPlugin {
    public static const API:Number = 2;

    protected var _target:Object;
    protected var _st:SoundTransform;

    public function VolumePlugin() {
      super("volume");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      if (isNaN(value) || target.hasOwnProperty("volume") || !target.hasOwnProperty("soundTransform")) return false;
      _target = target;
      _st = target.soundTransform;
      _addTween(_st, "volume", _st.volume, value, "volume");
      return true;
    }

    override public function setRatio(v:Number):void {
      super.setRatio(v);
      _target.soundTransform = _st;
    }
  }
}
