// Dates formatted by the conventions of a locale, by a pair of styles or by a pattern, and the
// locale's month and weekday names. The natives hold the formatter core.
package lumio.globalization {
  public final class DateTimeStyle {
    public static const CUSTOM:String = "custom";
    public static const LONG:String = "long";
    public static const MEDIUM:String = "medium";
    public static const SHORT:String = "short";
    public static const NONE:String = "none";
  }

  public final class DateTimeNameStyle {
    public static const FULL:String = "full";
    public static const LONG_ABBREVIATION:String = "longAbbreviation";
    public static const SHORT_ABBREVIATION:String = "shortAbbreviation";
  }

  public final class DateTimeNameContext {
    public static const FORMAT:String = "format";
    public static const STANDALONE:String = "standalone";
  }

  [native(cls="DateTimeFormatterClass", instance="DateTimeFormatterObject", methods="auto", create="instance")]
  public final class DateTimeFormatter {
    public function DateTimeFormatter(requestedLocaleIDName:String, dateStyle:String = "long",
                                      timeStyle:String = "long") {
      super();
      ctor(requestedLocaleIDName, dateStyle, timeStyle);
    }

    public function format(dateTime:Date):String { return formatImplementation(dateTime, false); }
    public function formatUTC(dateTime:Date):String { return formatImplementation(dateTime, true); }

    private native function ctor(requestedLocaleIDName:String, dateStyle:String, timeStyle:String):void;
    private native function formatImplementation(dateTime:Date, utc:Boolean):String;
    public native function get lastOperationStatus():String;
    public native function get requestedLocaleIDName():String;
    public native function get actualLocaleIDName():String;
    public native function setDateTimeStyles(dateStyle:String, timeStyle:String):void;
    public native function getDateStyle():String;
    public native function getTimeStyle():String;
    public native function setDateTimePattern(pattern:String):void;
    public native function getDateTimePattern():String;
    public native function getMonthNames(nameStyle:String = "full", context:String = "standalone"):Vector.<String>;
    public native function getWeekdayNames(nameStyle:String = "full", context:String = "standalone"):Vector.<String>;
    public native function getFirstWeekday():int;
    public static native function getAvailableLocaleIDNames():Vector.<String>;
  }
}
