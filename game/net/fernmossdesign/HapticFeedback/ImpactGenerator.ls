// An impact feedback generator of the haptic-feedback extension, of one style (0 light, 1 medium,
// 2 heavy): prepared ahead of an impact, fired, and released when no longer needed. All generators
// share one extension context; `logging` switches the extension's own log lines.
package net.fernmossdesign.HapticFeedback {
  import lumio.external.ExtensionContext;

  public class ImpactGenerator {
    public static const EXTENSION_ID:String = "net.fernmossdesign.HapticFeedback";
    private static var context:ExtensionContext;

    private var generator:Object;

    // Throws an ArgumentError for a style other than 0, 1 and 2.
    public function ImpactGenerator(style:int) {
      generator = extension().call("createGenerator", style);
      if (generator == null) throw new ArgumentError("No impact generator of style " + style + ".");
    }

    private static function extension():ExtensionContext {
      if (context == null) context = ExtensionContext.createExtensionContext(EXTENSION_ID, "Haptics");
      return context;
    }

    public static function set logging(on:Boolean):void {
      extension().call("setLogging", on);
    }

    // Each answers false once the generator is released.
    public function prepare():Boolean { return extension().call("prepare", generator) == true; }
    public function impact():Boolean { return extension().call("impact", generator) == true; }
    public function release():Boolean { return extension().call("release", generator) == true; }
  }
}
