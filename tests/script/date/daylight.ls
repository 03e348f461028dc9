// Local time and UTC across the summer-time changes of 2011 (TZ=Europe/Berlin: summer time from
// 27 March 01:00Z to 30 October 01:00Z), with formatting and parsing on both sides of each change.
function show(d:Date):String {
  return d.getTime() + " " + d.getHours() + ":" + d.getMinutes() + " " + d.getTimezoneOffset();
}

// Instants one hour apart around the spring change: the local clock jumps from 01:59 to 03:00.
for (var h:int = -1; h <= 2; h++) trace("spring utc", h, show(new Date(Date.UTC(2011, 2, 27, h))));
// Local 01:30 is winter time, 02:30 does not exist and moves one hour forward, 03:30 is summer time.
trace("spring local 01:30", show(new Date(2011, 2, 27, 1, 30)));
trace("spring local 02:30", show(new Date(2011, 2, 27, 2, 30)));
trace("spring local 03:30", show(new Date(2011, 2, 27, 3, 30)));
trace("spring text", new Date(2011, 2, 27, 1, 59).toString(), "|", new Date(2011, 2, 27, 3).toString());

// Around the autumn change the local hour 02:00 to 03:00 happens twice.
for (h = -1; h <= 2; h++) trace("autumn utc", h, show(new Date(Date.UTC(2011, 9, 30, h))));
// A local time in the repeated hour is read as standard time: the later of the two instants.
trace("autumn local 02:30", show(new Date(2011, 9, 30, 2, 30)),
      new Date(2011, 9, 30, 2, 30).getTime() == Date.UTC(2011, 9, 30, 1, 30));
trace("autumn text", new Date(Date.UTC(2011, 9, 30, 0, 30)).toString(), "|",
      new Date(Date.UTC(2011, 9, 30, 1, 30)).toString());

// The toString text parses back to the same instant on both sides of each change, and the UTC text
// names the UTC fields.
var instants:Array = [Date.UTC(2011, 2, 27, 0, 59, 58), Date.UTC(2011, 2, 27, 1, 0, 1), Date.UTC(2011, 9, 30, 0, 59),
                      Date.UTC(2011, 9, 30, 1, 0, 59), Date.UTC(2011, 6, 1, 12)];
for each (var t:Number in instants) {
  var d:Date = new Date(t);
  trace("round trip", d.toUTCString(), "|", d.toString(), Date.parse(d.toString()) == t, Date.parse(d.toUTCString()) == t);
}

// Local setters keep the wall-clock fields they are not given, whatever the offset was before.
var s:Date = new Date(2011, 2, 26, 2, 30);
s.setDate(27);
trace("setDate into the gap", show(s));
s = new Date(2011, 2, 27, 12);
s.setHours(2);
trace("setHours into the gap", show(s));
s = new Date(2011, 9, 29, 12);
s.setDate(30);
trace("setDate over the autumn change", show(s), s.getHours());
s = new Date(2011, 9, 30, 0);
s.setMinutes(24 * 60);
trace("minutes carry over the change", show(s), s.getDate());
// UTC setters do not see the zone at all.
s = new Date(Date.UTC(2011, 2, 27, 0, 30));
s.setUTCHours(1);
trace("setUTCHours", s.getTime() == Date.UTC(2011, 2, 27, 1, 30), s.getHours(), s.getUTCHours());

// Parsing a local wall-clock text: summer time is applied for the date the text names.
trace("parse summer", Date.parse("Jul 1 2011 12:00") == Date.UTC(2011, 6, 1, 10),
      Date.parse("7/1/2011 12:00 PM") == Date.UTC(2011, 6, 1, 10));
trace("parse winter", Date.parse("Jan 1 2011 12:00") == Date.UTC(2011, 0, 1, 11),
      Date.parse("Sat Jan 1 12:00:00 GMT+0300 2011") == Date.UTC(2011, 0, 1, 9));
trace("parse in the gap", Date.parse("Mar 27 2011 2:30") == Date.UTC(2011, 2, 27, 1, 30));
trace("parse repeated hour", Date.parse("Oct 30 2011 2:30") == Date.UTC(2011, 9, 30, 1, 30));
trace("locale texts", new Date(2011, 6, 1, 0, 0, 5).toLocaleString(), "|",
      new Date(2011, 6, 1, 23, 59, 59).toLocaleTimeString(), "|", new Date(2011, 9, 30, 2, 30).toTimeString());
