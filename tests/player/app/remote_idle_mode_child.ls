// Loaded by remote_idle_mode, this movie reads and sets the system idle mode in the sandbox it was
// loaded into, through the application object its loader hands it on the shared events (outside the
// application's sandbox the object's own getter refuses it); played as the root movie it does so as
// the application.
package {
  import lumio.desktop.NativeApplication;
  import lumio.desktop.SystemIdleMode;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.Security;

  public class remote_idle_mode_child extends MovieClip {
    public function remote_idle_mode_child() {
      var sandbox:String = Security.sandboxType;
      attempt(sandbox + " asks for the application", function():* {
        return NativeApplication.nativeApplication != null;
      });
      var application:Object;
      if (loaderInfo.loader != null) {
        var handed:Handed = new Handed();
        loaderInfo.sharedEvents.dispatchEvent(handed);
        application = handed.application;
      } else {
        application = NativeApplication.nativeApplication;
      }
      attempt(sandbox + " reads", function():* { return application.systemIdleMode; });
      attempt(sandbox + " sets normal", function():* {
        application.systemIdleMode = SystemIdleMode.NORMAL;
        return application.systemIdleMode;
      });
      attempt(sandbox + " sets null", function():* { application.systemIdleMode = null; });
    }

    private static function attempt(what:String, action:Function):void {
      try {
        trace(what, action());
      } catch (error:Error) {
        trace(what, error.errorID, error.message);
      }
    }
  }

  // The event on which the loader hands the child its application object.
  class Handed extends Event {
    public var application:Object;

    public function Handed() {
      super("application");
    }
  }
}
