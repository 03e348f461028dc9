// Collation: the two mode presets, the option properties and their statuses, comparison by a locale's
// rules (Swedish ä after z) with case, diacritics, width and numbers, empty and NUL-cut texts, the
// available locales and the argument errors.
package {
  import lumio.display.MovieClip;
  import lumio.globalization.Collator;
  import lumio.globalization.CollatorMode;
  import lumio.globalization.StringTools;

  public class collator extends MovieClip {
    public function collator() {
      var matching:Collator = new Collator("en-US", CollatorMode.MATCHING);
      trace("matching:", matching.ignoreCase, matching.ignoreDiacritics, matching.ignoreKanaType,
            matching.ignoreSymbols, matching.ignoreCharacterWidth, matching.numericComparison,
            matching.lastOperationStatus, matching.actualLocaleIDName);
      trace("matching compares:", matching.compare("a", "A"), matching.compare("é", "e"),
            matching.compare("\uFF21\uFF22", "ab"), matching.equals("Straße", "strasse"), matching.compare("a", "b"));

      var sorting:Collator = new Collator("en");
      trace("sorting:", sorting.ignoreCase, sorting.numericComparison, sorting.requestedLocaleIDName,
            sorting.actualLocaleIDName, sorting.lastOperationStatus);
      trace("sorting compares:", sorting.compare("a", "A"), sorting.compare("é", "e"), sorting.compare("a", "B"),
            sorting.compare("file9", "file10"));
      sorting.numericComparison = true;
      trace("numeric:", sorting.compare("file9", "file10"), sorting.lastOperationStatus);
      sorting.ignoreCase = true;
      trace("ignore case:", sorting.compare("Apple", "apple"), sorting.compare("é", "e"));
      sorting.ignoreCase = false;
      sorting.ignoreDiacritics = true;
      trace("ignore diacritics:", sorting.compare("é", "e"), sorting.compare("E", "e") != 0);
      sorting.ignoreSymbols = false;
      trace("ignoreSymbols:", sorting.ignoreSymbols, sorting.lastOperationStatus);
      sorting.ignoreKanaType = true;
      trace("ignoreKanaType:", sorting.ignoreKanaType, sorting.lastOperationStatus);
      trace("empty:", sorting.compare("", "a"), sorting.compare("a", ""), sorting.compare("", ""),
            sorting.lastOperationStatus);
      trace("up to NUL:", sorting.compare("ab\u0000x", "ab\u0000y"), sorting.equals("ab\u0000x", "ab"));

      trace("swedish:", new Collator("sv-SE").compare("ä", "z"), "german:", new Collator("de-DE").compare("ä", "z"));
      trace("unknown:", new Collator("xx").lastOperationStatus);

      var names:Vector.<String> = Collator.getAvailableLocaleIDNames();
      trace("available:", names.length > 100, names.indexOf("en-US") >= 0, names.indexOf("sv-SE") >= 0,
            names.length == StringTools.getAvailableLocaleIDNames().length);

      attempt("mode Sorting", function():void { new Collator("en", "Sorting"); });
      attempt("mode null", function():void { new Collator("en", null); });
      attempt("name null", function():void { new Collator(null); });
      attempt("string1 null", function():void { sorting.compare(null, "a"); });
      attempt("string2 null", function():void { sorting.equals("a", null); });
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
