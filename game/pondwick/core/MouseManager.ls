// The game's pointer input: the mapping from window pixels to design units that the entry object
// computes on every resize, and the input manager that listens while it is started.
package pondwick.core {
  import lumio.display.Sprite;

  public class MouseManager extends Sprite {
    private static var _instance:MouseManager;

    // Design units per window pixel, its inverse, and the content area's offset in the window.
    public static var factorInv:Number = 1;
    public static var factor:Number = 1;
    public static var dx:int = 0;
    public static var dy:int = 0;
    public static var isFullscreen:Boolean = false;
    public static var mMouseX:Number = 0;
    public static var mMouseY:Number = 0;
    // "mouse" or "touch", copied from the application object.
    public static var ctrl:String;

    public var isStarted:Boolean = false;

    public static function get instance():MouseManager {
      if (_instance == null) _instance = new MouseManager();
      return _instance;
    }

    public function start():void { isStarted = true; }

    public function stop():void { isStarted = false; }
  }
}
