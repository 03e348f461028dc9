// JSON.stringify writes short texts (names and values of a few characters, the common case) with
// every character that needs it escaped and the rest carried over, and JSON.parse reads them back:
// texts of one to twenty characters with one character of each kind at each place, checked against
// an escaper written out here, character by character.
var kinds:Array = ["\"", "\\", "\n", "\u0000", "\u001f", "\u007f", "\u00e9", " ", "#", "]", "/"];
var hex:String = "0123456789abcdef";
function escaped(text:String):String {
  var out:String = "\"";
  for (var i:int = 0; i < text.length; i++) {
    var c:String = text.charAt(i);
    var code:int = text.charCodeAt(i);
    if (c == "\"" || c == "\\") out += "\\" + c;
    else if (c == "\n") out += "\\n";
    else if (code < 0x20) out += "\\u00" + hex.charAt(code >> 4) + hex.charAt(code & 15);
    else out += c;
  }
  return out + "\"";
}
var written:int = 0;
var readBack:int = 0;
var cases:int = 0;
var wrong:Array = [];
for (var k:int = 0; k < kinds.length; k++) {
  for (var length:int = 1; length <= 20; length++) {
    for (var at:int = 0; at < length; at++) {
      var text:String = "abcdefghijklmnopqrst".substr(0, at) + kinds[k] + "ABCDEFGHIJKLMNOPQRST".substr(0, length - at - 1);
      var json:String = JSON.stringify(text);
      cases++;
      if (json == escaped(text)) written++;
      else if (wrong.length < 5) wrong.push(json);
      var member:String = JSON.stringify({k: text});
      if (JSON.parse(json) == text && (JSON.parse(member) as Object).k == text && member == "{\"k\":" + json + "}") readBack++;
    }
  }
}
trace(written, "of", cases, "written as escaped;", readBack, "read back");
trace("wrong:", wrong.join(" "));
trace(JSON.stringify(["", "\"", "\\", "\u0001", "a", "ab\"", "abc\\", "abcd\n", "abcdefg\"", "abcdefgh\u001f"]));
var names:Object = JSON.parse("{\"\":1,\"a\":2,\"\\\"\":3,\"ab\\\\c\":4,\"abcdefgh\":5}");
var seen:Array = [];
for (var name:String in names) seen.push(JSON.stringify(name) + "=" + names[name]);
seen.sort();
trace(seen.join(" "));
