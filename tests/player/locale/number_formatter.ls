// Number and currency formatting for the pinned locales (defaults, negative forms, currencies,
// parsing of their own output), the attributes applied one at a time, the parser's shapes, then the
// invalid values with their statuses and the argument errors. make_expected.py writes the expected
// output from ICU.
package {
  import lumio.display.MovieClip;
  import lumio.globalization.CurrencyFormatter;
  import lumio.globalization.CurrencyParseResult;
  import lumio.globalization.NationalDigitsType;
  import lumio.globalization.NumberFormatter;
  import lumio.globalization.NumberParseResult;

  public class number_formatter extends MovieClip {
    public function number_formatter() {
      var locales:Array = ["en-US", "de-DE", "fr-FR", "ja-JP", "ar-EG", "tr-TR", "zh-Hans-CN"];
      for each (var locale:String in locales) {
        var numbers:NumberFormatter = new NumberFormatter(locale);
        trace(locale, "numbers", numbers.formatNumber(-1234567.891), numbers.formatNumber(0.5), numbers.formatInt(-42),
              numbers.formatUint(4000000000), numbers.lastOperationStatus);
        trace(locale, "number defaults", numbers.fractionalDigits, numbers.useGrouping, numbers.digitsType.toString(16),
              numbers.leadingZero, numbers.trailingZeros, numbers.groupingPattern, "[" + numbers.decimalSeparator + "]",
              "[" + numbers.groupingSeparator + "]", "[" + numbers.negativeSymbol + "]", numbers.negativeNumberFormat);
        var text:String = numbers.formatNumber(-1234.25);
        var found:NumberParseResult = numbers.parse("x " + text);
        trace(locale, "parse", found.value, found.startIndex, found.endIndex, numbers.parseNumber(text));
        for (var format:uint = 0; format <= 4; ++format) {
          numbers.negativeNumberFormat = format;
          trace(locale, "negative", format, numbers.formatNumber(-1234.5), numbers.parseNumber(numbers.formatNumber(-1234.5)));
        }

        var money:CurrencyFormatter = new CurrencyFormatter(locale);
        trace(locale, "currency", money.currencyISOCode, money.currencySymbol, money.format(1234.5),
              money.format(-1234.5, true), money.format(7), money.lastOperationStatus);
        trace(locale, "currency defaults", money.negativeCurrencyFormat, money.positiveCurrencyFormat,
              "[" + money.decimalSeparator + "]", "[" + money.groupingSeparator + "]", money.fractionalDigits);
        var amount:CurrencyParseResult = money.parse(money.format(-1234.5, true));
        trace(locale, "currency parse", amount.value, amount.currencyString, money.lastOperationStatus);
      }

      var nf:NumberFormatter = new NumberFormatter("en-US");
      nf.fractionalDigits = 2;
      trace("two digits:", nf.formatNumber(1.5), nf.formatNumber(1.255));
      nf.trailingZeros = true;
      trace("trailing zeros:", nf.formatNumber(1.5), nf.trailingZeros);
      nf.leadingZero = false;
      trace("no leading zero:", nf.formatNumber(0.5));
      nf.groupingPattern = "3;2;*";
      trace("grouping 3;2;*:", nf.formatNumber(1234567), nf.groupingPattern);
      nf.groupingPattern = "3";
      trace("grouping 3:", nf.formatNumber(1234567));
      nf.useGrouping = false;
      trace("no grouping:", nf.formatNumber(1234567));
      nf.useGrouping = true;
      nf.decimalSeparator = ",";
      nf.groupingSeparator = ".";
      nf.groupingPattern = "3;*";
      trace("separators:", nf.formatNumber(1234567.5));
      nf.negativeSymbol = "~";
      nf.negativeNumberFormat = 2;
      trace("negative symbol:", nf.formatNumber(-5));
      nf.digitsType = NationalDigitsType.ARABIC_INDIC;
      trace("arabic-indic digits:", nf.formatInt(12), nf.digitsType.toString(16));
      nf.digitsType = NationalDigitsType.OSMANYA;
      trace("osmanya digits:", nf.formatInt(12));
      var egypt:NumberFormatter = new NumberFormatter("ar-EG");
      egypt.digitsType = NationalDigitsType.EUROPEAN;
      trace("european digits:", egypt.formatNumber(1234.5));

      var shapes:NumberFormatter = new NumberFormatter("en-US");
      var parses:Array = ["abc 12", "+12", "1,2,3", "1,,2", ".5", "5.", "12-", "-12", "(12)", "(12", "--", "",
                          "\u0661\u0662", "\uFF11\uFF12", "12)"];
      for each (var negative:uint in [1, 0, 3]) {
        shapes.negativeNumberFormat = negative;
        for each (var input:String in parses) {
          var result:NumberParseResult = shapes.parse(input);
          trace("parse", negative, "[" + input + "]", result.value, result.startIndex, result.endIndex,
                shapes.lastOperationStatus, shapes.parseNumber(input), shapes.lastOperationStatus);
        }
      }
      trace("parseNumber spaces:", shapes.parseNumber(" 12 "), shapes.parseNumber("12 x"), shapes.lastOperationStatus);
      var digits:String = "";
      while (digits.length < 400) digits += "7";
      trace("long digit runs:", shapes.parseNumber(digits), shapes.parseNumber("0." + digits), shapes.lastOperationStatus);
      var french:NumberFormatter = new NumberFormatter("fr-FR");
      trace("french space:", french.parseNumber("1 234,5"), french.parseNumber("1\u00A0234,5"), french.lastOperationStatus);

      var cf:CurrencyFormatter = new CurrencyFormatter("en-US");
      trace("iso, symbol, iso:", cf.format(1), cf.format(1, true), cf.format(1));
      trace("nan:", cf.format(NaN), nf.formatNumber(NaN));
      var amounts:Array = ["$12.50", "-$12.50", "($12.50)", "12.50", " $ 12.50 ", "USD 12.50", "12.50$", "-", "$"];
      for each (var amountText:String in amounts) {
        var parsed:CurrencyParseResult = cf.parse(amountText);
        trace("currency parse [" + amountText + "]:", parsed.value, "[" + parsed.currencyString + "]", cf.lastOperationStatus);
      }
      cf.negativeCurrencyFormat = 0;
      trace("parenthesised:", cf.format(-5), cf.parse("($12.50)").value, cf.lastOperationStatus);
      cf.positiveCurrencyFormat = 3;
      trace("symbol after:", cf.format(5), cf.format(5, true));
      cf.negativeCurrencyFormat = 16;
      trace("format 16:", cf.lastOperationStatus, cf.negativeCurrencyFormat);
      cf.setCurrency("usd", "$");
      trace("lower-case code:", cf.lastOperationStatus, cf.currencyISOCode, cf.currencySymbol);
      cf.setCurrency("EUR", "\u20AC");
      trace("euro:", cf.lastOperationStatus, cf.currencyISOCode, cf.currencySymbol, cf.format(2, true));
      trace("safe:", cf.formattingWithCurrencySymbolIsSafe("EUR"), cf.lastOperationStatus,
            cf.formattingWithCurrencySymbolIsSafe("USD"));
      cf.fractionalDigits = -1;
      var symbol:String = cf.currencySymbol;
      trace("reading keeps the status:", cf.lastOperationStatus);
      var india:CurrencyFormatter = new CurrencyFormatter("en-IN");
      india.negativeCurrencyFormat = 1;
      trace("en-IN sign layout:", india.lastOperationStatus, india.actualLocaleIDName);

      var checks:NumberFormatter = new NumberFormatter("en-US");
      var settings:Array = [["decimalSeparator", ""], ["decimalSeparator", "abcd"], ["groupingPattern", "3;"],
                            ["groupingPattern", "0"], ["groupingPattern", "3;2;1;2;3"], ["fractionalDigits", -1],
                            ["negativeNumberFormat", 5], ["digitsType", 0xD800], ["digitsType", 0x110000],
                            ["negativeSymbol", "--"]];
      for each (var setting:Array in settings) {
        checks[setting[0]] = setting[1];
        trace("set", setting[0], "[" + setting[1] + "]:", checks.lastOperationStatus, checks[setting[0]]);
      }
      var empty:NumberParseResult = checks.parse("");
      trace("empty parse:", empty.value, empty.startIndex, empty.endIndex, checks.lastOperationStatus);
      trace("result defaults:", new NumberParseResult().value, new NumberParseResult().endIndex,
            "[" + new CurrencyParseResult().currencyString + "]");

      var listed:Vector.<String> = NumberFormatter.getAvailableLocaleIDNames();
      trace("available:", listed.length > 100, listed.indexOf("de-DE") >= 0,
            listed.join() == CurrencyFormatter.getAvailableLocaleIDNames().join());

      attempt("null name", function():void { new NumberFormatter(null); });
      attempt("null currency name", function():void { new CurrencyFormatter(null); });
      attempt("null parse", function():void { checks.parse(null); });
      attempt("null parseNumber", function():void { checks.parseNumber(null); });
      attempt("null separator", function():void { checks.decimalSeparator = null; });
      attempt("null code", function():void { cf.setCurrency(null, "$"); });
      attempt("null symbol", function():void { cf.setCurrency("USD", null); });
      attempt("null requested code", function():void { cf.formattingWithCurrencySymbolIsSafe(null); });
      attempt("null amount", function():void { cf.parse(null); });
      attempt("null result symbol", function():void { new CurrencyParseResult(1, null); });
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
