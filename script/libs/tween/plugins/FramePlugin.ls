// "frame": steps a movie clip to a frame number, a whole frame at a time, going to a frame only when
// the rounded frame changes.
package com.glidekit.plugins {
  import lumio.display.MovieClip;

  import com.glidekit.GlideLite;

  public class FramePlugin extends TweenPlugin {
    public static const API:Number = 2;

    // The frame being tweened.
    public var frame:int;
    protected var _target:MovieClip;

    public function FramePlugin() {
      super("frame,frameLabel,frameForward,frameBackward");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      if (!(target is MovieClip) || isNaN(value)) return false;
      _target = target as MovieClip;
      frame = _target.currentFrame;
      _addTween(this, "frame", frame, value, "frame", true);
      return true;
    }

    override public function setRatio(v:Number):void {
      super.setRatio(v);
      if (frame != _target.currentFrame) _target.gotoAndStop(frame);
    }
  }
}
