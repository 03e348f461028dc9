// What the program runs on, found once: the platform code and engine version from the capabilities,
// whether the application runtime is there, and whether its descriptor asks for depth and stencil
// buffers. It follows the application's activation and holds calls back while the application is
// in the background, running them in order at the next activation.
package skylark.utils {
  import lumio.events.EventDispatcher;
  import lumio.system.Capabilities;
  import lumio.utils.getDefinitionByName;

  import skylark.errors.AbstractClassError;

  public class SystemUtil {
    private static var sInitialized:Boolean = false;
    private static var sApplicationActive:Boolean = true;
    // Each a [function, arguments] pair.
    private static var sWaitingCalls:Array = [];
    private static var sPlatform:String;
    private static var sDesktop:Boolean;
    private static var sVersion:String;
    private static var sNimbra:Boolean;
    private static var sSupportsDepthAndStencil:Boolean = true;

    public function SystemUtil() {
      throw new AbstractClassError();
    }

    // Probes once; later calls do nothing.
    public static function initialize():void {
      if (sInitialized) return;
      sInitialized = true;

      var version:String = Capabilities.version;
      sPlatform = version.substr(0, 3);
      sVersion = version.substr(4);
      sDesktop = new RegExp("(WIN|MAC|LNX)").exec(sPlatform) != null;

      // Without the application runtime (no such class, no readable descriptor) nothing is known of
      // the application: it stays active, and what was set so far stays.
      try {
        var nativeAppClass:Object = getDefinitionByName("lumio.desktop::NativeApplication");
        var nativeApp:EventDispatcher = nativeAppClass["nativeApplication"] as EventDispatcher;
        nativeApp.addEventListener("activate", onActivate, false, 0, true);
        nativeApp.addEventListener("deactivate", onDeactivate, false, 0, true);

        var appDescriptor:XML = nativeApp["applicationDescriptor"];
        var ns:Namespace = appDescriptor.namespace();
        var ds:String = appDescriptor.ns::initialWindow.ns::depthAndStencil.toString().toLowerCase();
        sSupportsDepthAndStencil = ds == "true";
        sNimbra = true;
      } catch (e:Error) {
        sNimbra = false;
      }
    }

    private static function onActivate(event:Object):void {
      sApplicationActive = true;
      for each (var call:Array in sWaitingCalls) {
        try {
          (call[0] as Function).apply(null, call[1]);
        } catch (e:Error) {
          trace("[Skylark] Error in 'executeWhenApplicationIsActive' call:", e.message);
        }
      }
      sWaitingCalls = [];
    }

    private static function onDeactivate(event:Object):void {
      sApplicationActive = false;
    }

    // Calls at once while the application is active, else at its next activation.
    public static function executeWhenApplicationIsActive(call:Function, ...rest):void {
      initialize();
      if (sApplicationActive) call.apply(null, rest);
      else sWaitingCalls.push([call, rest]);
    }

    public static function get isApplicationActive():Boolean {
      initialize();
      return sApplicationActive;
    }

    public static function get isNimbra():Boolean {
      initialize();
      return sNimbra;
    }

    public static function get isDesktop():Boolean {
      initialize();
      return sDesktop;
    }

    public static function get platform():String {
      initialize();
      return sPlatform;
    }

    public static function get version():String {
      initialize();
      return sVersion;
    }

    // True until the probe has read the descriptor.
    public static function get supportsDepthAndStencil():Boolean {
      return sSupportsDepthAndStencil;
    }

    public static function get supportsVideoTexture():Boolean {
      var contextClass:Object = getDefinitionByName("lumio.display3D::Context3D");
      return Boolean(contextClass["supportsVideoTexture"]);
    }
  }
}
