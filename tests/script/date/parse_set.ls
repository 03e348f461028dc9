// Date.parse, Date.UTC, the setters and invalid dates.
trace(Date.parse("Wed Jan 5 12:34:56 GMT+0100 2011") == Date.UTC(2011, 0, 5, 11, 34, 56));
trace(Date.parse("1/2/03") == new Date(1903, 0, 2).getTime());
trace(Date.parse("1/2/2003 3:04 PM") == new Date(2003, 0, 2, 15, 4).getTime());
trace(Date.parse("2003-01-02"), Date.parse("January 2 2003"), Date.parse("jan 2 2003"), Date.parse("Jan 2 2003 (PST)"));
trace(new Date(Date.parse("Jan 2 2003 10:00 UTC")).getUTCHours(), new Date(Date.parse("Jan 2 2003 10:00 GMT")).getHours());
trace(Date.parse("UTC+0100 Jan 2 2003") == Date.UTC(2003, 0, 1, 23), Date.parse("Jan 2 2003 +0100 -0200"));
trace(Date.parse(null), Date.parse(undefined));
trace(Date.UTC(2000, 0), Date.UTC(1970, 0, 1, 0, 0, 0, 1));
trace(new Date(0).toUTCString(), new Date(-1).getUTCFullYear());
trace(new Date(8.64e15).getTime(), new Date(8.64e15 + 1).getTime(), new Date(-8.64e15 - 1).toString());
trace(new Date("Jan 2 2003 10:00 UTC").getTime() == Date.UTC(2003, 0, 2, 10), new Date("nonsense").getTime());
trace(typeof Date(), typeof new Date(), new Date().getTime() > 1.2e12);

var e:Date = new Date(2011, 0, 5);
trace(e.setMonth(NaN), e.getTime(), e.toString(), e.getHours());
trace(e.setMonth(3), e.getTime());
trace(e.setFullYear(2000) == new Date(2000, 0, 1).getTime(), e.toString());
trace(e.setDate(31), e.getDate(), e.setMonth(1), e.getMonth(), e.getDate());
trace(e.setHours(25), e.getDate(), e.getHours());
trace(e.setUTCHours(0, 30), e.getUTCMinutes(), e.getUTCHours());
trace(e.setMinutes(5, 6, 7), e.getMinutes(), e.getSeconds(), e.getMilliseconds());
trace(e.setTime(1.5), e.getTime(), e.setTime(-0), e.valueOf());
e.fullYear = 1999;
trace(e.getUTCFullYear(), e.time == e.getTime());
