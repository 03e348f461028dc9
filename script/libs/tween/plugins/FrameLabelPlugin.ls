// "frameLabel": steps a movie clip to the frame of a label of its current scene; a label it does not
// have leaves the clip where it is.
package com.glidekit.plugins {
  import lumio.display.FrameLabel;
  import lumio.display.MovieClip;

  import com.glidekit.GlideLite;

  public class FrameLabelPlugin extends FramePlugin {
    public static const API:Number = 2;

    public function FrameLabelPlugin() {
      super();
      _propName = "frameLabel";
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      if (!(target is MovieClip)) return false;
      _target = target as MovieClip;
      frame = _target.currentFrame;
      var labels:Array = _target.currentLabels;
      var endFrame:int = frame;
      for (var i:int = labels.length - 1; i > -1; --i) {
        var label:FrameLabel = labels[i];
        if (label.name == String(value)) {
          endFrame = label.frame;
          break;
        }
      }
      if (frame != endFrame) _addTween(this, "frame", frame, endFrame, "frame", true);
      return true;
    }
  }
}
