// Years 0 to 99. Only component dates (the constructor with two or more arguments, Date.UTC and the
// parser's year numbers) read a year below 100 as 1900 plus the year; the year setters, single time
// values and the formatter keep the year as it is.
function ymd(d:Date):String {
  return d.getFullYear() + "-" + (d.getMonth() + 1) + "-" + d.getDate() + " utc " + d.getUTCFullYear();
}

// Component dates.
trace("constructor", ymd(new Date(0, 0)), "|", ymd(new Date(99, 11, 31)), "|", ymd(new Date(99.5, 0)), "|",
      ymd(new Date(-1, 0)), "|", ymd(new Date(100, 0)));
trace("UTC", new Date(Date.UTC(50, 0)).getUTCFullYear(), new Date(Date.UTC(150, 0)).getUTCFullYear());
trace("parse", new Date(Date.parse("1/2/50")).getFullYear(), new Date(Date.parse("Jan 2 99")).getFullYear(),
      new Date(Date.parse("Jan 2 1999")).getFullYear());

// The setters keep small years.
var d:Date = new Date(2000, 5, 15, 12);
d.setFullYear(50);
trace("setFullYear", ymd(d), d.getHours(), d.toDateString());
d.setFullYear(0, 1, 29);
trace("year 0 is a leap year", ymd(d), d.toString());
d.setUTCFullYear(5);
trace("setUTCFullYear", ymd(d), d.toUTCString());
d.fullYear = 99;
trace("fullYear property", ymd(d));
d.fullYearUTC = 1;
trace("fullYearUTC property", d.fullYearUTC, d.toUTCString());
d.setFullYear(-1);
trace("negative year", ymd(d), d.toDateString());
// The other setters keep a small year too, in local time and in UTC.
var small:Date = new Date(2000, 0, 1);
small.setFullYear(50);
small.setMonth(3);
small.setDate(10);
small.setHours(30);
small.setUTCMonth(7);
small.setUTCDate(2);
small.setMilliseconds(5);
trace("other setters", ymd(small), small.getHours(), small.getMilliseconds(), new Date(small.getTime()).getFullYear());
// An invalid date gets its year back from setFullYear alone, at 1 January 00:00 local time.
var invalid:Date = new Date(NaN);
invalid.setFullYear(7);
trace("invalid setFullYear", ymd(invalid), invalid.getHours(), invalid.getMinutes());

// Single time values and their texts.
var early:Date = new Date(-62135596800000);
trace("first day of year 1", early.toUTCString(), early.getUTCDay());
trace("time value of year 42", new Date(new Date(Date.UTC(2000, 0)).setUTCFullYear(42)).getUTCFullYear());
