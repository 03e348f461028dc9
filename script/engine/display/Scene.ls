// The scenes of a timeline and their frame labels.
package lumio.display {
  public final class Scene {
    private var _name:String;
    private var _labels:Array;
    private var _numFrames:int;

    public function Scene(name:String, labels:Array, numFrames:int) {
      _name = name;
      _labels = labels;
      _numFrames = numFrames;
    }

    public function get name():String { return _name; }
    public function get labels():Array { return _labels; }
    public function get numFrames():int { return _numFrames; }
  }

  // A named frame (1-based); the native half keeps both.
  [native(cls="FrameLabelClass", instance="FrameLabelObject", methods="auto", create="instance")]
  public final class FrameLabel {
    public function FrameLabel(name:String, frame:int) {
      super();
      ctor(name, frame);
    }

    private native function ctor(name:String, frame:int):void;
    public native function get name():String;
    public native function get frame():int;
  }
}
