// Sort orders and case mapping for the pinned locales: one word list sorted by each locale's collator
// in its sorting mode, and one text upper- and lower-cased by each locale's rules (the Turkish dotted
// and dotless i among them). make_expected.py writes the expected output from ICU.
package {
  import lumio.display.MovieClip;
  import lumio.globalization.Collator;
  import lumio.globalization.StringTools;

  public class sort_and_case extends MovieClip {
    public function sort_and_case() {
      var locales:Array = ["en-US", "de-DE", "fr-FR", "ja-JP", "ar-EG", "tr-TR", "zh-Hans-CN"];
      var words:Array = ["zebra", "\u00C4pfel", "apple", "cote", "c\u00F4te", "cot\u00E9", "\u0131slak", "ilk",
                         "\u0130nek", "\u00C7ay", "cam", "\u00F6z", "\u30AB\u30BF", "\u3042\u3044", "\u6F22\u5B57",
                         "\u4E2D\u6587", "\u0639\u0631\u0628\u064A", "Zoo", "file10", "file9"];
      var text:String = "\u0131i I\u0130 Stra\u00DFe \u00E9t\u00E9 \u01C6";
      for each (var locale:String in locales) {
        var collator:Collator = new Collator(locale);
        var sorted:Array = words.concat();
        sorted.sort(function(a:String, b:String):int { return collator.compare(a, b); });
        trace(locale, "sorted", sorted.join(" "));
        var tools:StringTools = new StringTools(locale);
        trace(locale, "upper", tools.toUpperCase(text), "lower", tools.toLowerCase(text));
      }
    }
  }
}
