// The application as scripts see it: the one object that hears how the application was started or
// invoked again ("invoke", with the reason and the arguments) and that it is about to end ("exiting").
package lumio.desktop {
  import lumio.events.EventDispatcher;

  public final class NativeApplication extends EventDispatcher {
    private static var s_application:NativeApplication;

    // The application's object, made on first use.
    public static function get nativeApplication():NativeApplication {
      if (s_application == null) s_application = new NativeApplication();
      return s_application;
    }
  }
}
