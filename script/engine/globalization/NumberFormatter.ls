// Numbers formatted and parsed by the conventions of a locale and the attributes set on the
// formatter; the results of parsing; the digit sets a formatter may write. The natives hold the
// formatter core.
package lumio.globalization {
  public final class NationalDigitsType {
    public static const EUROPEAN:uint = 0x30;
    public static const ARABIC_INDIC:uint = 0x660;
    public static const EXTENDED_ARABIC_INDIC:uint = 0x6F0;
    public static const NKO:uint = 0x7C0;
    public static const DEVANAGARI:uint = 0x966;
    public static const BENGALI:uint = 0x9E6;
    public static const GURMUKHI:uint = 0xA66;
    public static const GUJARATI:uint = 0xAE6;
    public static const ORIYA:uint = 0xB66;
    public static const TAMIL:uint = 0xBE6;
    public static const TELUGU:uint = 0xC66;
    public static const KANNADA:uint = 0xCE6;
    public static const MALAYALAM:uint = 0xD66;
    public static const THAI:uint = 0xE50;
    public static const LAO:uint = 0xED0;
    public static const TIBETAN:uint = 0xF20;
    public static const MYANMAR:uint = 0x1040;
    public static const MYANMAR_SHAN:uint = 0x1090;
    public static const KHMER:uint = 0x17E0;
    public static const MONGOLIAN:uint = 0x1810;
    public static const LIMBU:uint = 0x1946;
    public static const NEW_TAI_LUE:uint = 0x19D0;
    public static const BALINESE:uint = 0x1B50;
    public static const SUNDANESE:uint = 0x1BB0;
    public static const LEPCHA:uint = 0x1C40;
    public static const OL_CHIKI:uint = 0x1C50;
    public static const VAI:uint = 0xA620;
    public static const SAURASHTRA:uint = 0xA8D0;
    public static const KAYAH_LI:uint = 0xA900;
    public static const CHAM:uint = 0xAA50;
    public static const FULL_WIDTH:uint = 0xFF10;
    public static const OSMANYA:uint = 0x104A0;
  }

  public final class NumberParseResult {
    private var parsedValue:Number;
    private var parsedStart:int;
    private var parsedEnd:int;

    public function NumberParseResult(value:Number = NaN, startIndex:int = 2147483647, endIndex:int = 2147483647) {
      parsedValue = value;
      parsedStart = startIndex;
      parsedEnd = endIndex;
    }

    public function get value():Number { return parsedValue; }
    public function get startIndex():int { return parsedStart; }
    public function get endIndex():int { return parsedEnd; }
  }

  public final class CurrencyParseResult {
    private var parsedValue:Number;
    private var parsedCurrency:String;

    public function CurrencyParseResult(value:Number = NaN, symbol:String = "") {
      if (symbol == null) Error.throwError(TypeError, 2007, "symbol");
      parsedValue = value;
      parsedCurrency = symbol;
    }

    public function get value():Number { return parsedValue; }
    public function get currencyString():String { return parsedCurrency; }
  }

  [native(cls="NumberFormatterClass", instance="NumberFormatterObject", methods="auto", create="instance")]
  public final class NumberFormatter {
    public function NumberFormatter(requestedLocaleIDName:String) {
      super();
      ctor(requestedLocaleIDName);
    }

    private native function ctor(requestedLocaleIDName:String):void;
    public native function get lastOperationStatus():String;
    public native function get requestedLocaleIDName():String;
    public native function get actualLocaleIDName():String;
    public native function get fractionalDigits():int;
    public native function set fractionalDigits(value:int):void;
    public native function get useGrouping():Boolean;
    public native function set useGrouping(value:Boolean):void;
    public native function get digitsType():uint;
    public native function set digitsType(value:uint):void;
    public native function get leadingZero():Boolean;
    public native function set leadingZero(value:Boolean):void;
    public native function get trailingZeros():Boolean;
    public native function set trailingZeros(value:Boolean):void;
    public native function get groupingPattern():String;
    public native function set groupingPattern(value:String):void;
    public native function get negativeSymbol():String;
    public native function set negativeSymbol(value:String):void;
    public native function get decimalSeparator():String;
    public native function set decimalSeparator(value:String):void;
    public native function get groupingSeparator():String;
    public native function set groupingSeparator(value:String):void;
    public native function get negativeNumberFormat():uint;
    public native function set negativeNumberFormat(value:uint):void;
    public native function formatInt(value:int):String;
    public native function formatUint(value:uint):String;
    public native function formatNumber(value:Number):String;
    public native function parse(parseString:String):NumberParseResult;
    public native function parseNumber(parseString:String):Number;
    public static native function getAvailableLocaleIDNames():Vector.<String>;
  }

  [native(cls="CurrencyFormatterClass", instance="CurrencyFormatterObject", methods="auto", create="instance")]
  public final class CurrencyFormatter {
    public function CurrencyFormatter(requestedLocaleIDName:String) {
      super();
      ctor(requestedLocaleIDName);
    }

    public function format(value:Number, withCurrencySymbol:Boolean = false):String {
      return formatImplementation(value, withCurrencySymbol);
    }

    private native function ctor(requestedLocaleIDName:String):void;
    private native function formatImplementation(value:Number, withCurrencySymbol:Boolean):String;
    public native function get lastOperationStatus():String;
    public native function get requestedLocaleIDName():String;
    public native function get actualLocaleIDName():String;
    public native function get fractionalDigits():int;
    public native function set fractionalDigits(value:int):void;
    public native function get useGrouping():Boolean;
    public native function set useGrouping(value:Boolean):void;
    public native function get digitsType():uint;
    public native function set digitsType(value:uint):void;
    public native function get leadingZero():Boolean;
    public native function set leadingZero(value:Boolean):void;
    public native function get trailingZeros():Boolean;
    public native function set trailingZeros(value:Boolean):void;
    public native function get groupingPattern():String;
    public native function set groupingPattern(value:String):void;
    public native function get negativeSymbol():String;
    public native function set negativeSymbol(value:String):void;
    public native function get decimalSeparator():String;
    public native function set decimalSeparator(value:String):void;
    public native function get groupingSeparator():String;
    public native function set groupingSeparator(value:String):void;
    public native function get negativeCurrencyFormat():uint;
    public native function set negativeCurrencyFormat(value:uint):void;
    public native function get positiveCurrencyFormat():uint;
    public native function set positiveCurrencyFormat(value:uint):void;
    public native function get currencyISOCode():String;
    public native function get currencySymbol():String;
    public native function setCurrency(currencyISOCode:String, currencySymbol:String):void;
    public native function formattingWithCurrencySymbolIsSafe(requestedISOCode:String):Boolean;
    public native function parse(value:String):CurrencyParseResult;
    public static native function getAvailableLocaleIDNames():Vector.<String>;
  }
}
