// Locale identifiers and case conversion: parsed parts with their fallbacks and statuses, keywords,
// writing direction, the ordering of preferred locales, and upper and lower case by a locale's rules
// (Turkish dotted and dotless i) or without one.
package {
  import lumio.display.MovieClip;
  import lumio.globalization.LastOperationStatus;
  import lumio.globalization.LocaleID;
  import lumio.globalization.StringTools;

  public class locale_ids extends MovieClip {
    public function locale_ids() {
      for each (var name:String in ["EN_us", "zh_hant_tw", "fr", "sr", "de-DE-1901", "I-Klingon", "sl-IT-nedis-rozaj"]) {
        var id:LocaleID = new LocaleID(name);
        var parts:Array = [id.name, id.getLanguage(), id.getScript(), id.lastOperationStatus, id.getRegion(),
                           id.lastOperationStatus, id.getVariant()];
        trace(name, "->", parts.join(" | "));
      }
      var keyed:LocaleID = new LocaleID("de@collation=phonebook;currency=EUR");
      var keys:Object = keyed.getKeysAndValues();
      trace("keywords:", keys.collation, keys.currency, keyed.lastOperationStatus);
      trace("right to left:", new LocaleID("ar").isRightToLeft(), new LocaleID("ar-Latn").isRightToLeft(),
            new LocaleID("he").isRightToLeft(), new LocaleID("mn-Mong").isRightToLeft());
      trace("default:", LocaleID.DEFAULT, new LocaleID(LocaleID.DEFAULT).name);
      trace("status constant:", LastOperationStatus.USING_FALLBACK_WARNING,
            new LocaleID("fr").lastOperationStatus == LastOperationStatus.NO_ERROR);

      var ordered:Vector.<String> = LocaleID.determinePreferredLocales(
          Vector.<String>(["fr-CA", "en"]), Vector.<String>(["en-US", "fr-FR", "de-DE"]));
      trace("preferred:", ordered.length, ordered.join(","));
      trace("none offered:", LocaleID.determinePreferredLocales(Vector.<String>(["en"]), new Vector.<String>()).length);
      trace("null wanted element:", LocaleID.determinePreferredLocales(Vector.<String>(["de", null, "en"]),
            Vector.<String>(["en_GB", "de_AT"])).join(","));
      trace("as given:", LocaleID.determinePreferredLocales(Vector.<String>(["EN"]), Vector.<String>(["EN_gb"]),
            "numberformat").join(","));

      var turkish:StringTools = new StringTools("tr-TR");
      trace("turkish:", turkish.requestedLocaleIDName, turkish.actualLocaleIDName, turkish.lastOperationStatus);
      trace("turkish upper:", codes(turkish.toUpperCase("iı")), "lower:", codes(turkish.toLowerCase("Iİ")));
      var plain:StringTools = new StringTools(LocaleID.DEFAULT);
      trace("plain:", plain.requestedLocaleIDName, plain.lastOperationStatus);
      trace("plain upper:", codes(plain.toUpperCase("iı")), "lower:", codes(plain.toLowerCase("Iİ")));
      trace("sharp s:", plain.toUpperCase("straße"), plain.toLowerCase("ÀÉ"), "[" + plain.toUpperCase("") + "]",
            plain.lastOperationStatus);
      trace("up to NUL:", plain.toUpperCase("ab\u0000cd").length);
      var german:StringTools = new StringTools("DE_de");
      trace("german:", german.requestedLocaleIDName, german.actualLocaleIDName, german.lastOperationStatus);
      trace("unknown:", new StringTools("xx").lastOperationStatus);
      trace("partial:", new StringTools("fr-XX").actualLocaleIDName, new StringTools("fr-XX").lastOperationStatus);

      attempt("LocaleID(null)", function():void { new LocaleID(null); });
      attempt("StringTools(null)", function():void { new StringTools(null); });
      attempt("toUpperCase(null)", function():void { plain.toUpperCase(null); });
      attempt("want null", function():void { LocaleID.determinePreferredLocales(null, null); });
      attempt("have null", function():void { LocaleID.determinePreferredLocales(new Vector.<String>(), null); });
      attempt("keyword null", function():void {
        LocaleID.determinePreferredLocales(new Vector.<String>(), new Vector.<String>(), null);
      });
    }

    private static function codes(text:String):String {
      var out:Array = [];
      for (var i:int = 0; i < text.length; i++) out.push(text.charCodeAt(i).toString(16));
      return out.join(" ");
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
