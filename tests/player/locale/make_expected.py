#!/usr/bin/python3
"""Writes the expected output of the globalization script tests (date_time_formatter.out,
number_formatter.out, sort_and_case.out) beside this file. Every text the platform formats (dates, names, patterns,
numbers, currencies, parsed values of formatted texts, sort orders, case mapping) comes from ICU itself through PyICU
(python3-icu), with the locales, styles, patterns and attributes the tests use; the lines that state
the formatters' own rules (statuses, argument errors, the parser's shapes) are written out here.

Run it after an ICU upgrade: /usr/bin/python3 tests/player/locale/make_expected.py
"""

import math
import os

import icu

HERE = os.path.dirname(os.path.abspath(__file__))
LOCALES = ["en-US", "de-DE", "fr-FR", "ja-JP", "ar-EG", "tr-TR", "zh-Hans-CN"]
NO_INDEX = 2147483647


def icu_locale(tag):
    return icu.Locale(tag.replace("-", "_"))


def number_text(value):
    """A Number as the script's String() writes it (for the values these tests print)."""
    if math.isnan(value):
        return "NaN"
    if math.isinf(value):
        return "Infinity" if value > 0 else "-Infinity"
    if value == int(value) and abs(value) < 1e21:
        return str(int(value))
    return repr(value)


def units(text):
    """The length in UTF-16 units."""
    return len(text.encode("utf-16-le")) // 2


# ---- Dates ------------------------------------------------------------------------------------------------------

DATE_STYLES = {"long": icu.DateFormat.kLong, "medium": icu.DateFormat.kMedium,
               "short": icu.DateFormat.kShort, "none": icu.DateFormat.kNone}
WHEN = 1709647629.0  # 2024-03-05 14:07:09 UTC in seconds (as PyICU takes dates), the test's date without its milliseconds


def date_formatter(locale, date_style, time_style, zone="UTC"):
    formatter = icu.DateFormat.createDateTimeInstance(DATE_STYLES[date_style], DATE_STYLES[time_style],
                                                      icu_locale(locale))
    formatter.setTimeZone(icu.TimeZone.createTimeZone(zone))
    return formatter


def date_lines():
    lines = []
    for locale in LOCALES:
        for date_style, time_style in [("long", "long"), ("medium", "medium"), ("short", "short"),
                                       ("long", "none"), ("none", "short")]:
            formatter = date_formatter(locale, date_style, time_style)
            lines.append(f"{locale} {date_style}/{time_style} {formatter.format(WHEN)} | {formatter.toPattern()}")
        pattern = icu.SimpleDateFormat("EEEE d MMMM y HH:mm:ss", icu_locale(locale))
        pattern.setTimeZone(icu.TimeZone.createTimeZone("UTC"))
        lines.append(f"{locale} pattern {pattern.format(WHEN)} noError")
        symbols = icu.DateFormatSymbols(icu_locale(locale))
        names = [
            ("months", symbols.getMonths(icu.DateFormatSymbols.STANDALONE, icu.DateFormatSymbols.WIDE)),
            ("months format", symbols.getMonths(icu.DateFormatSymbols.FORMAT, icu.DateFormatSymbols.WIDE)),
            ("short months", symbols.getShortMonths()),
            # The weekday lists start with an empty entry before Sunday.
            ("weekdays", symbols.getWeekdays()[1:]),
            ("short weekdays", symbols.getShortWeekdays()[1:]),
            ("narrow weekdays",
             symbols.getWeekdays(icu.DateFormatSymbols.STANDALONE, icu.DateFormatSymbols.NARROW)[1:]),
        ]
        for label, values in names:
            lines.append(f"{locale} {label} {'|'.join(values)}")
        first = icu.Calendar.createInstance(icu_locale(locale)).getFirstDayOfWeek()
        lines.append(f"{locale} first weekday {int(first) - 1}")
    local = date_formatter("en-US", "medium", "long", "Asia/Tokyo")
    lines.append(f"local {local.format(WHEN)}")
    lines += """default styles: long long noError
pattern [d/M/yyyy]: noError d/M/yyyy custom custom
pattern [EEEEEE yyyyyyy]: usingFallbackWarning EEEE yyyyy custom custom
pattern ['at' HH]: noError 'at' HH custom custom
pattern [HH xx]: patternSyntaxError 'at' HH custom custom
pattern [HH 'open]: usingFallbackWarning HH 'open' custom custom
pattern [SSSSSSSS MMMMMMM]: usingFallbackWarning SSSSS MMMM custom custom
256 units: patternSyntaxError SSSSS MMMM
styles again: short none noError
custom style: illegalArgumentError short none
year 1600: [] illegalArgumentError
invalid date: [] illegalArgumentError
same weekdays: true
available: true true""".split("\n")
    errors = [
        ("custom at construction", "TypeError", 2007, "Parameter Constructor Failed must be non-null."),
        ("unknown style", "ArgumentError", 2008,
         "Parameter DateTimeFormatterStyle must be one of the accepted values."),
        ("null name", "TypeError", 2007, "Parameter requestedLocaleIDName must be non-null."),
        ("null time style", "TypeError", 2007, "Parameter timeStyle must be non-null."),
        ("null styles", "TypeError", 2007, "Parameter timeStyle must be non-null."),
        ("null pattern", "TypeError", 2007, "Parameter pattern must be non-null."),
        ("null date", "TypeError", 2007, "Parameter dateTime must be non-null."),
        ("unknown context", "ArgumentError", 2008,
         "Parameter invalid style or context must be one of the accepted values."),
        ("unknown name style", "ArgumentError", 2008,
         "Parameter invalid style or context must be one of the accepted values."),
        ("null name style", "TypeError", 2007, "Parameter nameStyle must be non-null."),
        ("null context", "TypeError", 2007, "Parameter context must be non-null."),
    ]
    return lines + error_lines(errors)


def error_lines(errors):
    return [f"{what} [class {kind}] {code} Error #{code}: {message}" for what, kind, code, message in errors]


# ---- Numbers ------------------------------------------------------------------------------------------------------

# The sign and currency layouts, in table order: pattern, kind, format index.
AFFIX_ROWS = [
    ("($#)", 1, 0), ("-$#", 1, 1), ("$-#", 1, 2), ("$#-", 1, 3), ("(#$)", 1, 4), ("-#$", 1, 5), ("#-$", 1, 6),
    ("#$-", 1, 7), ("-# $", 1, 8), ("-$ #", 1, 9), ("# $-", 1, 10), ("$ #-", 1, 11), ("$ -#", 1, 12),
    ("#- $", 1, 13), ("($ #)", 1, 14), ("(# $)", 1, 15), ("$#", 2, 0), ("#$", 2, 1), ("$ #", 2, 2), ("# $", 2, 3),
    ("#", 4, 0), ("(#)", 3, 0), ("(# )", 3, 0), ("( #)", 3, 0), ("-#", 3, 1), ("- #", 3, 2), ("#-", 3, 3),
    ("# -", 3, 4),
]
SPACES = {" ", "\u00a0", "\u202f", "\u3000"}
# PyICU does not name this symbol; it is ICU's ENumberFormatSymbol 17.
MONETARY_GROUPING_SEPARATOR = getattr(icu.DecimalFormatSymbols, "kMonetaryGroupingSeparatorSymbol", 17)


BIDI_MARKS = "\u061c\u200e\u200f"


def simple_shape(affix, minus):
    """The layout of an ICU affix: signs and parentheses at its ends, spaces beside them, "$" for the rest;
    a bidi mark belongs to the stretch it follows and is nothing elsewhere."""
    shape = ""
    index = 0
    while index < len(affix):
        if affix.startswith(minus, index):
            shape += "-"
            index += len(minus)
        elif affix[index] in "()":
            shape += affix[index]
            index += 1
        elif affix[index] in SPACES:
            shape += " "
            index += 1
        elif affix[index] in BIDI_MARKS and not shape.endswith("$"):
            index += 1
        else:
            if not shape.endswith("$"):
                shape += "$"
            index += 1
    return shape


def sign_format(prefix, suffix, minus):
    """The format index of the first row with the affixes' layout; 1 when none has it."""
    pattern = simple_shape(prefix, minus) + "#" + simple_shape(suffix, minus)
    return next((index for row, _, index in AFFIX_ROWS if row == pattern), 1)


def affix_row(kind, index):
    return next(row for row, row_kind, row_index in AFFIX_ROWS if row_kind == kind and row_index == index)


class Formatter:
    """An ICU decimal or currency formatter with the attributes a test set, pushed into it in the order
    the formatter classes apply them."""

    def __init__(self, locale, currency=False):
        self.locale = locale
        self.currency = currency
        make = icu.NumberFormat.createCurrencyInstance if currency else icu.NumberFormat.createInstance
        self.icu = make(icu_locale(locale))
        self.pristine = make(icu_locale(locale))
        self.explicit = {}
        self.apply(iso=True)

    def symbol(self, which):
        return self.pristine.getDecimalFormatSymbols().getSymbol(which)

    def default(self, name):
        p = self.pristine
        minus = self.symbol(icu.DecimalFormatSymbols.kMinusSignSymbol)
        defaults = {
            "fractionalDigits": lambda: p.getMaximumFractionDigits(),
            "useGrouping": lambda: p.isGroupingUsed(),
            "digitsType": lambda: ord(self.symbol(icu.DecimalFormatSymbols.kZeroDigitSymbol)),
            "leadingZero": lambda: p.getMinimumIntegerDigits() != 0,
            "trailingZeros": lambda: p.getMaximumFractionDigits() == p.getMinimumFractionDigits(),
            "groupingPattern": lambda: f"{p.getGroupingSize()};" +
                               (f"{p.getSecondaryGroupingSize()};" if p.getSecondaryGroupingSize() > 0 else "") + "*",
            "decimalSeparator": lambda: self.symbol(icu.DecimalFormatSymbols.kMonetarySeparatorSymbol if self.currency
                                            else icu.DecimalFormatSymbols.kDecimalSeparatorSymbol),
            "groupingSeparator": lambda: self.symbol(MONETARY_GROUPING_SEPARATOR
                                             if self.currency else icu.DecimalFormatSymbols.kGroupingSeparatorSymbol),
            "negativeSymbol": lambda: minus,
            "currencyISOCode": lambda: p.getCurrency() or "XXX",
            "currencySymbol": lambda: self.symbol(icu.DecimalFormatSymbols.kCurrencySymbol) or "\u00a4",
            "negativeNumberFormat": lambda: sign_format(p.getNegativePrefix(), p.getNegativeSuffix(), minus),
            "negativeCurrencyFormat": lambda: sign_format(p.getNegativePrefix(), p.getNegativeSuffix(), minus),
            "positiveCurrencyFormat": lambda: sign_format(p.getPositivePrefix(), p.getPositiveSuffix(), minus),
        }
        return defaults[name]()

    def get(self, name):
        return self.explicit[name] if name in self.explicit else self.default(name)

    def set(self, name, value):
        self.explicit[name] = value
        self.apply(iso=True)

    def set_symbol(self, which, text):
        symbols = self.icu.getDecimalFormatSymbols()
        symbols.setSymbol(which, text)
        self.icu.setDecimalFormatSymbols(symbols)

    def apply_affixes(self, kind, index, iso):
        pattern = affix_row(kind, index)
        currency = self.get("currencyISOCode" if iso else "currencySymbol")
        expand = lambda part: "".join(currency if c == "$" else self.get("negativeSymbol") if c == "-" else c
                                      for c in part)
        prefix, suffix = pattern.split("#")
        if kind == 2:
            self.icu.setPositivePrefix(expand(prefix))
            self.icu.setPositiveSuffix(expand(suffix))
        else:
            self.icu.setNegativePrefix(expand(prefix))
            self.icu.setNegativeSuffix(expand(suffix))

    def apply(self, iso):
        D = icu.DecimalFormatSymbols
        if not self.currency:
            if "negativeNumberFormat" in self.explicit:
                self.apply_affixes(3, self.explicit["negativeNumberFormat"], iso)
            for name, which in [("decimalSeparator", D.kDecimalSeparatorSymbol),
                                ("groupingSeparator", D.kGroupingSeparatorSymbol)]:
                if name in self.explicit:
                    self.set_symbol(which, self.explicit[name])
        else:
            if "negativeCurrencyFormat" in self.explicit:
                self.apply_affixes(1, self.explicit["negativeCurrencyFormat"], iso)
            if "positiveCurrencyFormat" in self.explicit:
                self.apply_affixes(2, self.explicit["positiveCurrencyFormat"], iso)
            self.iso = iso
            self.set_symbol(D.kCurrencySymbol, self.get("currencyISOCode" if iso else "currencySymbol"))
            for name, which in [("decimalSeparator", D.kMonetarySeparatorSymbol),
                                ("groupingSeparator", MONETARY_GROUPING_SEPARATOR)]:
                if name in self.explicit:
                    self.set_symbol(which, self.explicit[name])
        self.icu.setGroupingUsed(bool(self.get("useGrouping")))
        if "negativeSymbol" in self.explicit:
            self.set_symbol(D.kMinusSignSymbol, self.explicit["negativeSymbol"])
        digits = self.get("fractionalDigits")
        self.icu.setMaximumFractionDigits(digits)
        self.icu.setMinimumIntegerDigits(1 if self.get("leadingZero") else 0)
        self.icu.setMinimumFractionDigits(digits if self.get("trailingZeros") else 0)
        self.set_symbol(D.kZeroDigitSymbol, chr(self.get("digitsType")))
        grouping = self.get("groupingPattern")
        self.icu.setGroupingSize(int(grouping[0]))
        self.icu.setSecondaryGroupingSize(
            1024 if len(grouping) <= 2 else int(grouping[0]) if grouping[2] == "*" else int(grouping[2]))
        if self.currency:
            self.icu.setRoundingIncrement(0)

    def format(self, value, with_symbol=False):
        if isinstance(value, float) and math.isnan(value):
            return "NaN"
        if self.currency and self.iso == with_symbol:
            self.apply(iso=not with_symbol)
        text = self.icu.format(value)
        # National digits replace the platform's own when a digit set was chosen.
        if "digitsType" in self.explicit:
            zero = self.default("digitsType")
            text = "".join(chr(self.explicit["digitsType"] + ord(c) - zero) if zero <= ord(c) < zero + 10 else c
                           for c in text)
        return text

    def parse(self, text):
        return self.icu.parse(text).getDouble()


def yes(value):
    return "true" if value else "false"


def number_lines():
    lines = []
    for locale in LOCALES:
        numbers = Formatter(locale)
        lines.append(f"{locale} numbers {numbers.format(-1234567.891)} {numbers.format(0.5)} {numbers.format(-42)} "
                     f"{numbers.format(4000000000)} noError")
        g = numbers.get
        lines.append(f"{locale} number defaults {g('fractionalDigits')} {yes(g('useGrouping'))} "
                     f"{g('digitsType'):x} {yes(g('leadingZero'))} {yes(g('trailingZeros'))} "
                     f"{g('groupingPattern')} [{g('decimalSeparator')}] [{g('groupingSeparator')}] "
                     f"[{g('negativeSymbol')}] {g('negativeNumberFormat')}")
        text = numbers.format(-1234.25)
        value = number_text(numbers.parse(text))
        lines.append(f"{locale} parse {value} 2 {2 + units(text)} {value}")
        for form in range(5):
            numbers.set("negativeNumberFormat", form)
            text = numbers.format(-1234.5)
            lines.append(f"{locale} negative {form} {text} {number_text(numbers.parse(text))}")

        money = Formatter(locale, currency=True)
        g = money.get
        lines.append(f"{locale} currency {g('currencyISOCode')} {g('currencySymbol')} {money.format(1234.5)} "
                     f"{money.format(-1234.5, True)} {money.format(7.0)} noError")
        lines.append(f"{locale} currency defaults {g('negativeCurrencyFormat')} {g('positiveCurrencyFormat')} "
                     f"[{g('decimalSeparator')}] [{g('groupingSeparator')}] {g('fractionalDigits')}")
        text = money.format(-1234.5, True)
        amount = money.icu.parseCurrency(text).getNumber().getDouble()
        lines.append(f"{locale} currency parse {number_text(amount)} {g('currencySymbol')} noError")

    nf = Formatter("en-US")
    nf.set("fractionalDigits", 2)
    lines.append(f"two digits: {nf.format(1.5)} {nf.format(1.255)}")
    nf.set("trailingZeros", True)
    lines.append(f"trailing zeros: {nf.format(1.5)} true")
    nf.set("leadingZero", False)
    lines.append(f"no leading zero: {nf.format(0.5)}")
    nf.set("groupingPattern", "3;2;*")
    lines.append(f"grouping 3;2;*: {nf.format(1234567.0)} 3;2;*")
    nf.set("groupingPattern", "3")
    lines.append(f"grouping 3: {nf.format(1234567.0)}")
    nf.set("useGrouping", False)
    lines.append(f"no grouping: {nf.format(1234567.0)}")
    nf.set("useGrouping", True)
    nf.set("decimalSeparator", ",")
    nf.set("groupingSeparator", ".")
    nf.set("groupingPattern", "3;*")
    lines.append(f"separators: {nf.format(1234567.5)}")
    nf.set("negativeSymbol", "~")
    nf.set("negativeNumberFormat", 2)
    lines.append(f"negative symbol: {nf.format(-5.0)}")
    nf.set("digitsType", 0x660)
    lines.append(f"arabic-indic digits: {nf.format(12)} 660")
    nf.set("digitsType", 0x104A0)
    lines.append(f"osmanya digits: {nf.format(12)}")
    egypt = Formatter("ar-EG")
    egypt.set("digitsType", 0x30)
    lines.append(f"european digits: {egypt.format(1234.5)}")

    lines += parse_table_lines()

    cf = Formatter("en-US", currency=True)
    lines.append(f"iso, symbol, iso: {cf.format(1.0)} {cf.format(1.0, True)} {cf.format(1.0)}")
    lines.append("nan: NaN NaN")
    for text, value, currency, status in [("$12.50", 12.5, "$", "noError"), ("-$12.50", -12.5, "$", "noError"),
                                          ("($12.50)", None, "", "parseError"), ("12.50", 12.5, "", "noError"),
                                          (" $ 12.50 ", 12.5, "$", "noError"), ("USD 12.50", 12.5, "USD", "noError"),
                                          ("12.50$", None, "", "parseError"), ("-", None, "", "parseError"),
                                          ("$", None, "", "parseError")]:
        if value is not None and text.strip().startswith(("$", "-$")):
            # Where ICU reads the same text, its value is the expected one.
            value = cf.pristine.parseCurrency(text.strip().replace(" ", "")).getNumber().getDouble()
        lines.append(f"currency parse [{text}]: {number_text(value) if value is not None else 'NaN'} [{currency}] "
                     f"{status}")
    cf.set("negativeCurrencyFormat", 0)
    lines.append(f"parenthesised: {cf.format(-5.0)} -12.5 noError")
    cf.set("positiveCurrencyFormat", 3)
    lines.append(f"symbol after: {cf.format(5.0)} {cf.format(5.0, True)}")
    cf.set("currencyISOCode", "EUR")
    cf.set("currencySymbol", "\u20ac")
    lines += [
        "format 16: invalidAttrValue 0",
        "lower-case code: illegalArgumentError USD $",
        f"euro: noError EUR \u20ac {cf.format(2.0, True)}",
        "safe: true noError false",
        "reading keeps the status: illegalArgumentError",
        "en-IN sign layout: unsupportedError en-IN",
    ]
    lines += """set decimalSeparator []: illegalArgumentError .
set decimalSeparator [abcd]: illegalArgumentError .
set groupingPattern [3;]: illegalArgumentError 3;*
set groupingPattern [0]: illegalArgumentError 3;*
set groupingPattern [3;2;1;2;3]: noError 3;2;1;2;3
set fractionalDigits [-1]: illegalArgumentError 3
set negativeNumberFormat [5]: invalidAttrValue 1
set digitsType [55296]: invalidAttrValue 48
set digitsType [1114112]: invalidAttrValue 48
set negativeSymbol [--]: noError --
empty parse: NaN 2147483647 2147483647 illegalArgumentError
result defaults: NaN 2147483647 []
available: true true true""".split("\n")
    errors = [
        ("null name", "TypeError", 2007, "Parameter requestedLocaleIDName must be non-null."),
        ("null currency name", "TypeError", 2007, "Parameter requestedLocaleIDName must be non-null."),
        ("null parse", "TypeError", 2007, "Parameter parseString must be non-null."),
        ("null parseNumber", "TypeError", 2007, "Parameter parseString must be non-null."),
        ("null separator", "TypeError", 2007, "Parameter value must be non-null."),
        ("null code", "TypeError", 2007, "Parameter currencyISOCode must be non-null."),
        ("null symbol", "TypeError", 2007, "Parameter currencySymbol must be non-null."),
        ("null requested code", "TypeError", 2007, "Parameter requestedISOCode must be non-null."),
        ("null amount", "TypeError", 2007, "Parameter value must be non-null."),
        ("null result symbol", "TypeError", 2007, "Parameter symbol must be non-null."),
    ]
    return lines + error_lines(errors)


def parse_table_lines():
    """The parser's shapes on an English formatter, by negative number format: the text, then what parse
    finds (value, start, end, status) and what parseNumber makes of the whole text."""
    inputs = ["abc 12", "+12", "1,2,3", "1,,2", ".5", "5.", "12-", "-12", "(12)", "(12", "--", "",
              "\u0661\u0662", "\uff11\uff12", "12)"]
    # (value, start, end) of the first number by format; None when none parses.
    found = {
        1: [(12, 4, 6), (12, 1, 3), (123, 0, 5), (1, 0, 1), (0.5, 0, 2), (5, 0, 2), (12, 0, 2), (-12, 0, 3),
            (12, 1, 3), (12, 1, 3), None, None, (12, 0, 2), (12, 0, 2), (12, 0, 2)],
        0: [(12, 4, 6), (12, 1, 3), (123, 0, 5), (1, 0, 1), (0.5, 0, 2), (5, 0, 2), (12, 0, 2), (-12, 0, 3),
            (-12, 0, 4), (12, 1, 3), None, None, (12, 0, 2), (12, 0, 2), (12, 0, 2)],
        3: [(12, 4, 6), (12, 1, 3), (123, 0, 5), (1, 0, 1), (0.5, 0, 2), (5, 0, 2), (-12, 0, 3), (12, 1, 3),
            (12, 1, 3), (12, 1, 3), None, None, (12, 0, 2), (12, 0, 2), (12, 0, 2)],
    }
    lines = []
    for form in [1, 0, 3]:
        for text, result in zip(inputs, found[form]):
            if result is None:
                status = "illegalArgumentError" if text == "" else "parseError"
                lines.append(f"parse {form} [{text}] NaN {NO_INDEX} {NO_INDEX} {status} NaN {status}")
                continue
            value, start, end = result
            whole = start == 0 and end == units(text)
            lines.append(f"parse {form} [{text}] {number_text(value)} {start} {end} noError "
                         f"{number_text(value) if whole else 'NaN'} {'noError' if whole else 'parseError'}")
    lines += [
        "parseNumber spaces: 12 NaN parseError",
        # Fraction digits are accumulated in a double (twenty of them), so the last place differs from the
        # correctly rounded 0.7777777777777778.
        "long digit runs: Infinity 0.7777777777777777 noError",
        "french space: 1234.5 1234.5 noError",
    ]
    return lines


# ---- Sort orders and case mapping --------------------------------------------------------------------------------

def sort_and_case_lines():
    words = ["zebra", "\u00c4pfel", "apple", "cote", "c\u00f4te", "cot\u00e9", "\u0131slak", "ilk", "\u0130nek",
             "\u00c7ay", "cam", "\u00f6z", "\u30ab\u30bf", "\u3042\u3044", "\u6f22\u5b57", "\u4e2d\u6587",
             "\u0639\u0631\u0628\u064a", "Zoo", "file10", "file9"]
    text = "\u0131i I\u0130 Stra\u00dfe \u00e9t\u00e9 \u01c6"
    lines = []
    for locale in LOCALES:
        collator = icu.Collator.createInstance(icu_locale(locale))
        lines.append(f"{locale} sorted {' '.join(sorted(words, key=collator.getSortKey))}")
        upper = str(icu.UnicodeString(text).toUpper(icu_locale(locale)))
        lower = str(icu.UnicodeString(text).toLower(icu_locale(locale)))
        lines.append(f"{locale} upper {upper} lower {lower}")
    return lines


def write(name, lines):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write("date_time_formatter.out", date_lines())
    write("number_formatter.out", number_lines())
    write("sort_and_case.out", sort_and_case_lines())
