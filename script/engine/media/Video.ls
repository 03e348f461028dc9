// A display object that shows video frames: its size, and how its video character draws them
// (smoothing, deblocking), and the camera or net stream whose frames it shows.
package lumio.media {
  import lumio.display.DisplayObject;

  [native(cls="VideoClass", instance="VideoObject", methods="auto", create="instance")]
  public class Video extends DisplayObject {
    public function Video(width:int = 320, height:int = 240) {
      super();
      ctor(width, height);
    }

    private native function ctor(width:int, height:int):void;

    public native function get videoWidth():int;
    public native function get videoHeight():int;
    public native function get deblocking():int;
    public native function set deblocking(value:int):void;
    public native function get smoothing():Boolean;
    public native function set smoothing(value:Boolean):void;
    public native function clear():void;
    public native function attachCamera(camera:Camera):void;
    // Typed Object until the stream class exists.
    public native function attachNetStream(netStream:Object):void;
  }
}
