// The screens, their modes and the Stage3D layers: natives of the window and Stage3D services.
package lumio.display {
  import lumio.display3D.Context3D;
  import lumio.events.EventDispatcher;
  import lumio.geom.Rectangle;

  public final class Screen extends EventDispatcher {
    public function Screen() {
      super();
    }

    public static native function get screens():Array;
    public static native function get mainScreen():Screen;
    public static native function getScreensForRectangle(rect:Rectangle):Array;
    public native function get bounds():Rectangle;
    public native function get visibleBounds():Rectangle;
    public native function get colorDepth():int;
    public native function get mode():ScreenMode;
    public native function set mode(value:ScreenMode):void;
    public native function get modes():Array;
  }

  public class ScreenMode {
    public function ScreenMode() {
      super();
    }

    public native function get width():int;
    public native function get height():int;
    public native function get refreshRate():int;
    public native function get colorDepth():int;
  }

  [native(cls="Stage3DClass", instance="Stage3DObject", methods="auto", construct="native")]
  public class Stage3D extends EventDispatcher {
    public function Stage3D() {
      super();
    }

    public native function get x():Number;
    public native function set x(value:Number):void;
    public native function get y():Number;
    public native function set y(value:Number):void;
    public native function get visible():Boolean;
    public native function set visible(value:Boolean):void;
    public native function get context3D():Context3D;
    public native function requestContext3D(context3DRenderMode:String = "auto", profile:String = "baseline"):void;
    public native function requestContext3DMatchingProfiles(profiles:Vector.<String>):void;
  }
}
