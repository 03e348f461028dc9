// The screens, their modes and the Stage3D layers: natives of the window and Stage3D services.
package lumio.display {
  import lumio.display3D.Context3D;
  import lumio.events.EventDispatcher;
  import lumio.geom.Rectangle;

  // The device's screens, as the platform reports them in pixels. Scripts cannot construct a Screen
  // (ArgumentError 2012): the static members make a new one per screen on every call.
  public final class Screen extends EventDispatcher {
    // Values per screen in the native list: bounds and visible bounds as edges, then the depth.
    private static const kRecordLength:int = 9;
    private static var s_making:Boolean = false;
    private var m_bounds:Rectangle;
    private var m_visibleBounds:Rectangle;
    private var m_colorDepth:int;

    public function Screen() {
      super();
      if (!s_making) Error.throwError(ArgumentError, 2012, "Screen");
    }

    public static function get screens():Array { return screensOf(_screenRecords(false, 0, 0, 0, 0)); }

    // Without a screen from the platform: a Screen with null bounds and depth 0.
    public static function get mainScreen():Screen {
      var all:Array = screens;
      return all.length > 0 ? all[0] : makeScreen(null, 0);
    }

    public static function getScreensForRectangle(rect:Rectangle):Array {
      return screensOf(_screenRecords(true, rect.x, rect.y, rect.width, rect.height));
    }

    // All screens, or with query those that meet the rectangle (x, y, width, height rounded to edges).
    private static native function _screenRecords(query:Boolean, x:Number, y:Number, width:Number,
                                                  height:Number):Array;

    private static function screensOf(records:Array):Array {
      var list:Array = [];
      for (var i:int = 0; i + kRecordLength <= records.length; i += kRecordLength) {
        list.push(makeScreen(records.slice(i, i + kRecordLength - 1), records[i + kRecordLength - 1]));
      }
      return list;
    }

    private static function makeScreen(edges:Array, colorDepth:int):Screen {
      s_making = true;
      var screen:Screen;
      try {
        screen = new Screen();
      } finally {
        s_making = false;
      }
      if (edges != null) {
        screen.m_bounds = edgeRectangle(edges, 0);
        screen.m_visibleBounds = edgeRectangle(edges, 4);
      }
      screen.m_colorDepth = colorDepth;
      return screen;
    }

    // Edges left, right, top, bottom from index first.
    private static function edgeRectangle(edges:Array, first:int):Rectangle {
      return new Rectangle(edges[first], edges[first + 2], edges[first + 1] - edges[first],
                           edges[first + 3] - edges[first + 2]);
    }

    public function get bounds():Rectangle { return m_bounds; }
    public function get visibleBounds():Rectangle { return m_visibleBounds; }
    public function get colorDepth():int { return m_colorDepth; }
    public function get mode():ScreenMode { return null; }
    public function set mode(value:ScreenMode):void {}
    public function get modes():Array { return null; }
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
