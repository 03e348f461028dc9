// A thrown value that is not an Error is reported by its string form.
trace("start");
throw "plain text";
