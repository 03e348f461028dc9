// The game's application object, reduced to what the saves read: the platform and edition switches,
// the platform kind `os`, the Skylark root and the entry object, whose bridge operations (the cloud
// copy of the save slots, say) are called by name. The start-up chain and the scene switching come
// with the game shell's start-up.
package pondwick.core {
  import lumio.display.Sprite;
  import lumio.system.Capabilities;

  public class AppBase {
    private static var _instance:AppBase;

    public var IS_ZIP:uint = 1;
    public var IS_PNG:uint = 1;
    public var IS_TAWNY:uint = 1;
    public var IS_DEBUG:uint = 0;
    public var IS_CHEAT:uint = 0;
    public var IS_MARROWBY:uint = 0;
    public var IS_MARROWBY_LOGIN:uint = 0;
    public var IS_OBB:uint = 0;
    public var IS_IOS_CLOUD:uint = 0;
    // Set on this platform: pausing stops the game's loops (rather than muting them) and resuming starts them again.
    public var IS_LOOP_SOUND_OFF:uint = 1;
    public var os:String;
    public var sRoot:SRoot;
    public var globalRoot:Sprite;

    public function AppBase() {
      os = platformKind(Capabilities.os);
    }

    public static function get instance():AppBase {
      if (_instance == null) _instance = new AppBase();
      return _instance;
    }

    // "mac" and "win" for those desktops, "and" for every other system, the mobile ones included.
    public static function platformKind(system:String):String {
      if (system.substr(0, 3) == "Mac") return "mac";
      if (system.substr(0, 7) == "Windows") return "win";
      return "and";
    }
  }
}
