// Desktop windows do not exist on this platform: NativeWindow reports no support, and every window a
// script makes is inert, answering null, false or 0 and keeping no state. The one bound window is the
// application's own, made by the platform at start-up on the main stage: its activation, closing,
// title and bounds go to the host's window. Only the main player makes windows
// (IllegalOperationError 3731 in a worker). The options record keeps its values, each string option
// as an index into its table of names.
package lumio.display {
  import lumio.events.EventDispatcher;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  public class NativeWindowInitOptions {
    // Index order of the string options; a null entry has no name to read back.
    private static const kTypes:Array = ["normal", "lightweight", "utility", "modal"];
    private static const kChromes:Array = ["standard", "alternate", "utility", "none"];
    private static const kRenderModes:Array = ["auto", "cpu", "gpu", "direct"];

    private var m_type:int = 0;
    private var m_systemChrome:int = 0;
    private var m_renderMode:int = 0;
    private var m_transparent:Boolean = false;
    private var m_minimizable:Boolean = true;
    private var m_maximizable:Boolean = true;
    private var m_resizable:Boolean = true;
    private var m_owner:NativeWindow;

    public function NativeWindowInitOptions() {
      super();
    }

    // The index of a name in its table; ArgumentError 2004 for any other value.
    private static function indexOf(table:Array, value:String):int {
      var index:int = value == null ? -1 : table.indexOf(value);
      if (index < 0) Error.throwError(ArgumentError, 2004);
      return index;
    }

    public function get type():String { return kTypes[m_type]; }
    public function set type(value:String):void { m_type = indexOf(kTypes, value); }
    public function get systemChrome():String { return kChromes[m_systemChrome]; }
    public function set systemChrome(value:String):void { m_systemChrome = indexOf(kChromes, value); }
    public function get renderMode():String { return kRenderModes[m_renderMode]; }
    public function set renderMode(value:String):void { m_renderMode = indexOf(kRenderModes, value); }
    public function get transparent():Boolean { return m_transparent; }
    public function set transparent(value:Boolean):void { m_transparent = value; }
    public function get resizable():Boolean { return m_resizable; }
    public function set resizable(value:Boolean):void { m_resizable = value; }
    public function get maximizable():Boolean { return m_maximizable; }
    public function set maximizable(value:Boolean):void { m_maximizable = value; }
    public function get minimizable():Boolean { return m_minimizable; }
    public function set minimizable(value:Boolean):void { m_minimizable = value; }
    public function get owner():NativeWindow { return m_owner; }
    public function set owner(value:NativeWindow):void { m_owner = value; }
  }

  [native(cls="NativeWindowClass", instance="NativeWindowObject", methods="auto")]
  public class NativeWindow extends EventDispatcher {
    public function NativeWindow(initOptions:NativeWindowInitOptions) {
      super();
      _init(initOptions);
    }

    private native function _init(initOptions:NativeWindowInitOptions):void;
    private native function _setEdge(edge:int, value:Number):void;

    public static function get isSupported():Boolean { return false; }
    public static function get supportsMenu():Boolean { return false; }
    public static function get supportsNotification():Boolean { return false; }
    public static function get supportsTransparency():Boolean { return false; }
    public static function get systemMaxSize():Point { return null; }
    public static function get systemMinSize():Point { return null; }

    // The bounds' edges, 0 for an inert window.
    public function get x():Number { var b:Rectangle = bounds; return b == null ? 0 : b.x; }
    public function set x(value:Number):void { _setEdge(0, value); }
    public function get y():Number { var b:Rectangle = bounds; return b == null ? 0 : b.y; }
    public function set y(value:Number):void { _setEdge(1, value); }
    public function get width():Number { var b:Rectangle = bounds; return b == null ? 0 : b.width; }
    public function set width(value:Number):void { _setEdge(2, value); }
    public function get height():Number { var b:Rectangle = bounds; return b == null ? 0 : b.height; }
    public function set height(value:Number):void { _setEdge(3, value); }
    public native function get active():Boolean;
    public function get alwaysInFront():Boolean { return false; }
    public function set alwaysInFront(value:Boolean):void {}
    public native function get closed():Boolean;
    public native function get visible():Boolean;
    public function set visible(value:Boolean):void {}
    public function get resizable():Boolean { return false; }
    public function get maximizable():Boolean { return false; }
    public function get minimizable():Boolean { return false; }
    public function get transparent():Boolean { return false; }
    public function get menu():NativeMenu { return null; }
    public function set menu(value:NativeMenu):void {}
    public native function get bounds():Rectangle;
    public native function set bounds(value:Rectangle):void;
    public function get maxSize():Point { return null; }
    public function set maxSize(value:Point):void {}
    public function get minSize():Point { return null; }
    public function set minSize(value:Point):void {}
    public native function get stage():Stage;
    public function get type():String { return null; }
    public function get systemChrome():String { return null; }
    public function get displayState():String { return null; }
    public native function get title():String;
    public native function set title(value:String):void;

    public native function activate():void;
    public native function close():void;
    public native function listOwnedWindows():Vector.<NativeWindow>;
    public function restore():void {}
    public function maximize():void {}
    public function minimize():void {}
    public function notifyUser(type:String):void {}
    public function _ensureZOrder():void {}
    public function globalToScreen(globalPoint:Point):Point { return null; }
    public function orderInBackOf(window:NativeWindow):Boolean { return false; }
    public function orderInFrontOf(window:NativeWindow):Boolean { return false; }
    public function orderToBack():Boolean { return false; }
    public function orderToFront():Boolean { return false; }
    public function startMove():Boolean { return false; }
    public function startResize(edge:String = "BR"):Boolean { return false; }
  }
}
