// A parsed locale identifier: its parts, its likely script and region, and the ordering of offered
// locales by how well they suit wanted ones. The natives hold the parsed record.
package lumio.globalization {
  [native(cls="LocaleIDClass", instance="LocaleIDObject", methods="auto", create="instance")]
  public final class LocaleID {
    public static const DEFAULT:String = "i-default";

    public function LocaleID(name:String) {
      super();
      ctor(name);
    }

    private native function ctor(name:String):void;
    public native function get name():String;
    public native function get lastOperationStatus():String;
    public native function getLanguage():String;
    public native function getScript():String;
    public native function getRegion():String;
    public native function getVariant():String;
    public native function getKeysAndValues():Object;
    public native function isRightToLeft():Boolean;
    public static native function determinePreferredLocales(want:Vector.<String>, have:Vector.<String>,
                                                            keyword:String = "userinterface"):Vector.<String>;
  }
}
