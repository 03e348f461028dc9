// Desktop windows do not exist on this platform: NativeWindow is a stub that reports no support,
// answers null, false or 0 and keeps no state, and every window a script makes is inert. Only the main
// player makes windows (IllegalOperationError 3731 in a worker). The options record keeps its values,
// each string option as an index into its table of names.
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

  [native(cls="NativeWindowClass", instance="EventDispatcherObject", methods="auto")]
  public class NativeWindow extends EventDispatcher {
    // A window made by script stays inert: no stage, no platform window.
    public function NativeWindow(initOptions:NativeWindowInitOptions) {
      super();
      if (initOptions == null) Error.throwError(TypeError, 2007, "initOptions");
    }

    public static function get isSupported():Boolean { return false; }
    public static function get supportsMenu():Boolean { return false; }
    public static function get supportsNotification():Boolean { return false; }
    public static function get supportsTransparency():Boolean { return false; }
    public static function get systemMaxSize():Point { return null; }
    public static function get systemMinSize():Point { return null; }

    public function get x():Number { return 0; }
    public function set x(value:Number):void {}
    public function get y():Number { return 0; }
    public function set y(value:Number):void {}
    public function get width():Number { return 0; }
    public function set width(value:Number):void {}
    public function get height():Number { return 0; }
    public function set height(value:Number):void {}
    public function get active():Boolean { return false; }
    public function get alwaysInFront():Boolean { return false; }
    public function set alwaysInFront(value:Boolean):void {}
    public function get closed():Boolean { return false; }
    public function get visible():Boolean { return false; }
    public function set visible(value:Boolean):void {}
    public function get resizable():Boolean { return false; }
    public function get maximizable():Boolean { return false; }
    public function get minimizable():Boolean { return false; }
    public function get transparent():Boolean { return false; }
    public function get menu():NativeMenu { return null; }
    public function set menu(value:NativeMenu):void {}
    public function get bounds():Rectangle { return null; }
    public function set bounds(value:Rectangle):void {}
    public function get maxSize():Point { return null; }
    public function set maxSize(value:Point):void {}
    public function get minSize():Point { return null; }
    public function set minSize(value:Point):void {}
    public function get stage():Stage { return null; }
    public function get type():String { return null; }
    public function get systemChrome():String { return null; }
    public function get displayState():String { return null; }
    public function get title():String { return null; }
    public function set title(value:String):void {}

    public function activate():void {}
    public function close():void {}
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
