// Date in local time (the tests run with TZ=Europe/Berlin: UTC+1, summer time UTC+2).
var d:Date = new Date(2011, 0, 5, 12, 34, 56, 789);
trace(d.getFullYear(), d.getMonth(), d.getDate(), d.getDay(), d.getHours(), d.getMinutes(), d.getSeconds(),
      d.getMilliseconds());
trace(d.toString());
trace(d.toDateString(), "|", d.toTimeString(), "|", d.toUTCString());
trace(d.toLocaleString(), "|", d.toLocaleDateString(), "|", d.toLocaleTimeString());
trace(d.getTimezoneOffset(), new Date(2011, 6, 1).getTimezoneOffset());
trace(d.getUTCHours(), d.hoursUTC, d.fullYear, d.month, d.day);
// The toString text reads back to the same instant, to the second.
trace(Date.parse(d.toString()) == d.getTime() - 789);

// Two-digit years are 1900 plus the year; 100 is the year 100.
trace(new Date(5, 0).getFullYear(), new Date(-1, 0).getFullYear(), new Date(100, 0).getFullYear());
trace(new Date(2011, 0, 5, 0, 5).toLocaleTimeString(), new Date(2011, 0, 5, 12, 5).toLocaleTimeString());

// A local time in the hour skipped when summer time starts moves one hour forward.
var gap:Date = new Date(2011, 2, 27, 2, 30);
trace(gap.getHours(), gap.getMinutes(), gap.getTimezoneOffset());
// Month overflow carries into the year.
trace(new Date(2011, 13, 1).toDateString());
