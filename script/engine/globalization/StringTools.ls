// Case conversion by the rules of a locale. The natives hold the locale resolved for collation.
package lumio.globalization {
  [native(cls="StringToolsClass", instance="StringToolsObject", methods="auto", create="instance")]
  public final class StringTools {
    public function StringTools(requestedLocaleIDName:String) {
      super();
      ctor(requestedLocaleIDName);
    }

    private native function ctor(requestedLocaleIDName:String):void;
    public native function get lastOperationStatus():String;
    public native function get requestedLocaleIDName():String;
    public native function get actualLocaleIDName():String;
    public native function toUpperCase(s:String):String;
    public native function toLowerCase(s:String):String;
    public static native function getAvailableLocaleIDNames():Vector.<String>;
  }
}
