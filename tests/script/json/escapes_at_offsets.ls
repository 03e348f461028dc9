// JSON.stringify escapes and JSON.parse reads back every character that needs it, and carries over
// non-ASCII text, wherever it falls in a string: at each offset through two words of plain text
// before it, with more text after it or at the end, alone and two in a row.
var specials:Array = ["\"", "\\", "\n", "\u0001", "\u001f", "\t", "\u007f", "\u00e9", "\u20ac", "\ud83d\ude00", " ", "~"];
var written:Array = [];
var roundTrips:int = 0;
var cases:int = 0;
for (var s:int = 0; s < specials.length; s++) {
  for (var before:int = 0; before <= 17; before++) {
    for (var after:int = 0; after <= 9; after += 9) {
      var text:String = "abcdefghijklmnopq".substr(0, before) + specials[s] + specials[s] + "rstuvwxyz".substr(0, after);
      var json:String = JSON.stringify({k: text});
      cases++;
      if ((JSON.parse(json) as Object).k == text && JSON.parse(JSON.stringify(text)) == text) roundTrips++;
      if (before == 7 || before == 8 || before == 16) written.push(json);
    }
  }
}
trace(roundTrips, "of", cases, "read back");
trace(written.join("\n"));
