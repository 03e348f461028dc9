// A container with a drawing and drag support; document classes and symbol classes of sprites extend
// it. A new sprite makes the children of its timeline's first frame.
package lumio.display {
  import lumio.geom.Rectangle;

  [native(cls="SpriteClass", instance="SpriteObject", methods="auto", create="instance")]
  public class Sprite extends DisplayObjectContainer {
    public function Sprite() {
      super();
      constructChildren();
    }

    private native function constructChildren():void;

    public native function get graphics():Graphics;
    public native function get buttonMode():Boolean;
    public native function set buttonMode(value:Boolean):void;
    public native function get useHandCursor():Boolean;
    public native function set useHandCursor(value:Boolean):void;
    public native function get hitArea():Sprite;
    public native function set hitArea(value:Sprite):void;
    public native function get dropTarget():DisplayObject;
    public native function startDrag(lockCenter:Boolean = false, bounds:Rectangle = null):void;
    public native function stopDrag():void;
    public native function startTouchDrag(touchPointID:int, lockCenter:Boolean = false, bounds:Rectangle = null):void;
    public native function stopTouchDrag(touchPointID:int):void;
  }
}
