// Date formatting for the pinned locales (styles, a pattern, month and weekday names, the first
// weekday), local time in the zone of the test's environment, then the pattern checks, the style
// rules and the argument errors. make_expected.py writes the expected output from ICU.
package {
  import lumio.display.MovieClip;
  import lumio.globalization.DateTimeFormatter;
  import lumio.globalization.DateTimeNameContext;
  import lumio.globalization.DateTimeNameStyle;
  import lumio.globalization.DateTimeStyle;
  import lumio.globalization.LocaleID;

  public class date_time_formatter extends MovieClip {
    public function date_time_formatter() {
      var when:Date = new Date(Date.UTC(2024, 2, 5, 14, 7, 9, 500));
      var locales:Array = ["en-US", "de-DE", "fr-FR", "ja-JP", "ar-EG", "tr-TR", "zh-Hans-CN"];
      var styles:Array = [["long", "long"], ["medium", "medium"], ["short", "short"], ["long", "none"],
                          ["none", "short"]];
      for each (var locale:String in locales) {
        var formatter:DateTimeFormatter = new DateTimeFormatter(locale);
        for each (var pair:Array in styles) {
          formatter.setDateTimeStyles(pair[0], pair[1]);
          trace(locale, pair.join("/"), formatter.formatUTC(when), "|", formatter.getDateTimePattern());
        }
        formatter.setDateTimePattern("EEEE d MMMM y HH:mm:ss");
        trace(locale, "pattern", formatter.formatUTC(when), formatter.lastOperationStatus);
        trace(locale, "months", formatter.getMonthNames().join("|"));
        trace(locale, "months format", formatter.getMonthNames(DateTimeNameStyle.FULL, DateTimeNameContext.FORMAT).join("|"));
        trace(locale, "short months", formatter.getMonthNames(DateTimeNameStyle.SHORT_ABBREVIATION).join("|"));
        trace(locale, "weekdays", formatter.getWeekdayNames().join("|"));
        trace(locale, "short weekdays", formatter.getWeekdayNames(DateTimeNameStyle.LONG_ABBREVIATION).join("|"));
        trace(locale, "narrow weekdays", formatter.getWeekdayNames(DateTimeNameStyle.SHORT_ABBREVIATION).join("|"));
        trace(locale, "first weekday", formatter.getFirstWeekday());
      }
      var local:DateTimeFormatter = new DateTimeFormatter("en-US", DateTimeStyle.MEDIUM, DateTimeStyle.LONG);
      trace("local", local.format(when));

      var checks:DateTimeFormatter = new DateTimeFormatter(LocaleID.DEFAULT);
      trace("default styles:", checks.getDateStyle(), checks.getTimeStyle(), checks.lastOperationStatus);
      var patterns:Array = ["d/M/yyyy", "EEEEEE yyyyyyy", "'at' HH", "HH xx", "HH 'open", "SSSSSSSS MMMMMMM"];
      for each (var pattern:String in patterns) {
        checks.setDateTimePattern(pattern);
        trace("pattern [" + pattern + "]:", checks.lastOperationStatus, checks.getDateTimePattern(),
              checks.getDateStyle(), checks.getTimeStyle());
      }
      var long:String = "";
      while (long.length < 256) long += "H";
      checks.setDateTimePattern(long);
      trace("256 units:", checks.lastOperationStatus, checks.getDateTimePattern());
      checks.setDateTimeStyles(DateTimeStyle.SHORT, DateTimeStyle.NONE);
      trace("styles again:", checks.getDateStyle(), checks.getTimeStyle(), checks.lastOperationStatus);
      checks.setDateTimeStyles(DateTimeStyle.CUSTOM, DateTimeStyle.LONG);
      trace("custom style:", checks.lastOperationStatus, checks.getDateStyle(), checks.getTimeStyle());
      trace("year 1600: [" + checks.formatUTC(new Date(Date.UTC(1600, 11, 31))) + "]", checks.lastOperationStatus);
      trace("invalid date: [" + checks.formatUTC(new Date(NaN)) + "]", checks.lastOperationStatus);
      trace("same weekdays:", checks.getWeekdayNames("full", "format").join() == checks.getWeekdayNames("full", "standalone").join());

      var listed:Vector.<String> = DateTimeFormatter.getAvailableLocaleIDNames();
      trace("available:", listed.length > 100, listed.indexOf("ja-JP") >= 0);

      attempt("custom at construction", function():void { new DateTimeFormatter("en-US", DateTimeStyle.CUSTOM); });
      attempt("unknown style", function():void { new DateTimeFormatter("en-US", "Long"); });
      attempt("null name", function():void { new DateTimeFormatter(null); });
      attempt("null time style", function():void { new DateTimeFormatter("en-US", "long", null); });
      attempt("null styles", function():void { checks.setDateTimeStyles("long", null); });
      attempt("null pattern", function():void { checks.setDateTimePattern(null); });
      attempt("null date", function():void { checks.format(null); });
      attempt("unknown context", function():void { checks.getMonthNames("full", "other"); });
      attempt("unknown name style", function():void { checks.getWeekdayNames("narrow"); });
      attempt("null name style", function():void { checks.getMonthNames(null); });
      attempt("null context", function():void { checks.getWeekdayNames("full", null); });
    }

    private static function attempt(what:String, body:Function):void {
      try {
        body();
        trace(what, "no error");
      } catch (e:Error) {
        trace(what, Object(e).constructor, e.errorID, e.message);
      }
    }
  }
}
