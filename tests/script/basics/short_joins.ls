// Joins of two short strings (up to the length kept inside the string and just past it): 7-bit,
// 8-bit (é) and 16-bit text on either side, a string grown by += in a loop, a slice of a longer
// string; each result as text, as its units, as a dictionary key found again by its literal, quoted
// by JSON and matched by a regular expression.
function units(text:String):String {
  var codes:Array = [];
  for (var i:int = 0; i < text.length; i++) codes.push(text.charCodeAt(i));
  return codes.join(".");
}
var sixteen:String = "abcdefghijklmnop";
var longer:String = "0123456789abcdefghijklmnopqrstuvwxyz";
var pairs:Array = [["ka", "lo"], ["qua", "xi"], [sixteen, sixteen], [sixteen, sixteen + "q"],
                   [sixteen + "abcdefghijklmno", "z"], [sixteen + "abcdefghijklmnop", "z"], ["caf", "\u00e9"],
                   ["\u00e9", "t\u00e9"], ["\u00e9t\u00e9", sixteen], ["zh", "\u4e2d"], ["\u4e2d", "\u6587"],
                   [longer.slice(3, 9), longer.slice(30, 34)], [longer.substr(10, 20), "!"], ["a\"b", "\\c"]];
var counts:Object = {};
for each (var pair:Array in pairs) {
  var joined:String = pair[0] + pair[1];
  counts[joined] = (counts[joined] || 0) + 1;
  trace(joined, joined.length, units(joined), JSON.stringify(joined), /^[a-z]+$/.test(joined));
}
trace(counts["kalo"], counts["quaxi"], counts["caf\u00e9"], counts["zh\u4e2d"], counts["345678uvwx"]);
var word:String = "";
for (var k:int = 0; k < 40; k++) {
  word += k % 3 == 0 ? "ti" : k % 3 == 1 ? "\u00e9" : "vo";
  if (k % 8 == 7) trace(k, word.length, word);
}
trace("ka" + "lo" == "kalo", ("ka" + "lo") in counts, word + "" == word);
