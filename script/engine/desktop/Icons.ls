// The application's icons: the dock, the notification area and window frames. This platform shows
// none of them: the application has no icon, the dock and tray icons cannot be made, and a window icon
// keeps its bitmaps but has no size.
package lumio.desktop {
  import lumio.display.NativeMenu;
  import lumio.errors.IllegalOperationError;
  import lumio.events.EventDispatcher;

  // ArgumentError 2012 when the object being made is of exactly the refused class (its subclasses
  // may be made).
  internal function refuseConstruction(object:Object, refused:Class, name:String):void {
    if (object.constructor === refused) Error.throwError(ArgumentError, 2012, name);
  }

  public class Icon extends EventDispatcher {
    private var _bitmaps:Array;

    public function Icon() {
      super();
    }

    public function get bitmaps():Array { return _bitmaps; }
    public function set bitmaps(value:Array):void { _bitmaps = value; }
  }

  // Abstract: its subclasses give the bitmaps and the size.
  public class InteractiveIcon extends Icon {
    public function InteractiveIcon() {
      super();
      refuseConstruction(this, InteractiveIcon, "InteractiveIcon");
    }

    override public function get bitmaps():Array { return abstractMember(); }
    override public function set bitmaps(value:Array):void { abstractMember(); }
    public function get width():int { return abstractMember(); }
    public function get height():int { return abstractMember(); }

    private static function abstractMember():* {
      Error.throwError(IllegalOperationError, 2071);
    }
  }

  public class DockIcon extends InteractiveIcon {
    public function DockIcon() {
      super();
      refuseConstruction(this, DockIcon, "DockIcon");
    }

    override public function get bitmaps():Array { return []; }
    override public function set bitmaps(value:Array):void {}
    override public function get width():int { return 0; }
    override public function get height():int { return 0; }
    public function get menu():NativeMenu { return null; }
    public function set menu(value:NativeMenu):void {}
    public function bounce(priority:String = "informational"):void {}
  }

  public class SystemTrayIcon extends InteractiveIcon {
    public static const MAX_TIP_LENGTH:Number = 63;
    private var _tooltip:String;

    public function SystemTrayIcon() {
      super();
      refuseConstruction(this, SystemTrayIcon, "SystemTrayIcon");
    }

    override public function get bitmaps():Array { return []; }
    override public function set bitmaps(value:Array):void {}
    override public function get width():int { return 0; }
    override public function get height():int { return 0; }
    public function get tooltip():String { return _tooltip; }
    public function set tooltip(value:String):void { _tooltip = value; }
    public function get menu():NativeMenu { return null; }
    public function set menu(value:NativeMenu):void {}
  }

  public class NativeWindowIcon extends InteractiveIcon {
    private var _windowBitmaps:Array;

    public function NativeWindowIcon() {
      super();
    }

    override public function get bitmaps():Array { return _windowBitmaps; }
    override public function set bitmaps(value:Array):void { _windowBitmaps = value; }
    override public function get width():int { return 0; }
    override public function get height():int { return 0; }
  }
}
