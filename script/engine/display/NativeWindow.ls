// Desktop windows do not exist on this platform: NativeWindow is a stub that reports no support,
// answers null, false or 0 and keeps no state. The options record has native accessors.
package lumio.display {
  import lumio.events.EventDispatcher;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  public class NativeWindowInitOptions {
    // The chrome and window flags start from script defaults; type, owner and render mode keep the
    // native ones.
    public function NativeWindowInitOptions() {
      super();
      systemChrome = NativeWindowSystemChrome.STANDARD;
      transparent = false;
      resizable = true;
      maximizable = true;
      minimizable = true;
    }

    public native function get systemChrome():String;
    public native function set systemChrome(value:String):void;
    public native function get transparent():Boolean;
    public native function set transparent(value:Boolean):void;
    public native function get resizable():Boolean;
    public native function set resizable(value:Boolean):void;
    public native function get maximizable():Boolean;
    public native function set maximizable(value:Boolean):void;
    public native function get minimizable():Boolean;
    public native function set minimizable(value:Boolean):void;
    public native function get type():String;
    public native function set type(value:String):void;
    public native function get owner():NativeWindow;
    public native function set owner(value:NativeWindow):void;
    public native function get renderMode():String;
    public native function set renderMode(value:String):void;
  }

  public class NativeWindow extends EventDispatcher {
    public function NativeWindow(initOptions:NativeWindowInitOptions) {
      super();
      _init(initOptions, true);
    }

    private native function _init(initOptions:NativeWindowInitOptions, unused:Boolean):void;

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
