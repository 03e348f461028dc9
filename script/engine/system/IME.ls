// The input-method editor: no editor is controlled here, so none is supported or enabled and every
// request is ignored.
package lumio.system {
  import lumio.events.EventDispatcher;

  public final class IME extends EventDispatcher {
    public function IME() {}

    public static function get isSupported():Boolean { return false; }
    public static function get enabled():Boolean { return false; }
    public static function set enabled(value:Boolean):void {}
    public static function get conversionMode():String { return null; }
    public static function set conversionMode(value:String):void {}
    public static function setCompositionString(composition:String):void {}
    public static function doConversion():void {}
    public static function compositionSelectionChanged(start:int, end:int):void {}
    public static function compositionAbandoned():void {}
  }

  // The conversion modes of an input-method editor, each valued with its own name.
  public final class IMEConversionMode {
    public static const ALPHANUMERIC_FULL:String = "ALPHANUMERIC_FULL";
    public static const ALPHANUMERIC_HALF:String = "ALPHANUMERIC_HALF";
    public static const CHINESE:String = "CHINESE";
    public static const JAPANESE_HIRAGANA:String = "JAPANESE_HIRAGANA";
    public static const JAPANESE_KATAKANA_FULL:String = "JAPANESE_KATAKANA_FULL";
    public static const JAPANESE_KATAKANA_HALF:String = "JAPANESE_KATAKANA_HALF";
    public static const KOREAN:String = "KOREAN";
    public static const UNKNOWN:String = "UNKNOWN";

    public function IMEConversionMode() {}
  }
}
