// Commands content sends to whatever hosts the player ("QSCommand:" requests through the player's
// request queue, which its own command handling reads too), and the classes of an authoring tool's
// host, which never hosts this player: their members always fail.
package lumio.system {
  [native(cls="QSCommandClass", methods="auto")]
  public final class QSCommand {
    public function QSCommand() {}

    // TypeError 2007 for a null command; SecurityError 2149 for a command other than "allowscale",
    // "exec", "quit", "fullscreen" and "trapAllKeys" from content that may not script the host.
    public static native function _qscommand(command:String, args:String):void;
  }

  public function qscommand(command:String, args:String = ""):void {
    QSCommand._qscommand(command, args);
  }
}

package qorvane.utils {
  import lumio.errors.IllegalOperationError;

  public final class CustomActions {
    private static const kAuthoringOnly:uint = 2013;

    public function CustomActions() {}

    public static function installActions(name:String, data:String):void {
      checkNotNull(name, "name");
      checkNotNull(data, "data");
      Error.throwError(IllegalOperationError, kAuthoringOnly);
    }

    public static function uninstallActions(name:String):void {
      checkNotNull(name, "name");
      Error.throwError(IllegalOperationError, kAuthoringOnly);
    }

    public static function getActions(name:String):String {
      checkNotNull(name, "name");
      Error.throwError(IllegalOperationError, kAuthoringOnly);
      return null;
    }

    public static function get actionsList():Array {
      Error.throwError(IllegalOperationError, kAuthoringOnly);
      return null;
    }

    private static function checkNotNull(value:String, name:String):void {
      if (value == null) Error.throwError(TypeError, 2007, name);
    }
  }

  public final class XMLUI {
    private static const kAuthoringOnly:uint = 2013;

    public function XMLUI() {}

    public static function getProperty(name:String):String {
      Error.throwError(IllegalOperationError, kAuthoringOnly);
      return null;
    }

    public static function setProperty(name:String, value:String):void {
      Error.throwError(IllegalOperationError, kAuthoringOnly);
    }

    public static function accept():void { Error.throwError(IllegalOperationError, kAuthoringOnly); }

    public static function cancel():void { Error.throwError(IllegalOperationError, kAuthoringOnly); }
  }
}
