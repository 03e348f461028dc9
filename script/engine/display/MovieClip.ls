// A sprite with a timeline. Its native half (MovieClipObject) reaches the timeline through the node
// and keeps the frame scripts that compiled code registers with addFrameScript; named children the
// timeline places become properties of the clip, so the class is dynamic.
package lumio.display {
  [native(cls="MovieClipClass", instance="MovieClipObject", methods="auto", create="instance")]
  public dynamic class MovieClip extends Sprite {
    public function MovieClip() {
      super();
    }

    // Pairs of a frame (0-based) and the function to run when the timeline reaches it; null removes.
    public native function addFrameScript(...frameAndFunction):void;
    public native function play():void;
    public native function stop():void;
    public native function gotoAndPlay(frame:Object, scene:String = null):void;
    public native function gotoAndStop(frame:Object, scene:String = null):void;
    public native function nextFrame():void;
    public native function prevFrame():void;
    public native function nextScene():void;
    public native function prevScene():void;
    public native function get currentFrame():int;
    public native function get totalFrames():int;
    public native function get framesLoaded():int;
    public native function get isPlaying():Boolean;
    public native function get currentScene():Scene;
    public native function get scenes():Array;
    public native function get currentLabel():String;
    public native function get currentFrameLabel():String;
    public native function get enabled():Boolean;
    public native function set enabled(value:Boolean):void;
    public native function get trackAsMenu():Boolean;
    public native function set trackAsMenu(value:Boolean):void;

    // The labels of the current scene.
    public function get currentLabels():Array {
      return currentScene.labels;
    }
  }
}
