// charAt, charCodeAt, substring and length on values typed String, with every position rule: inside,
// fractions, NaN, negatives, past the end, infinities, 16-bit units and a null receiver.
function codes(s:String, p:Number):String {
  return s.charAt(p) + "|" + s.charCodeAt(p) + "|" + s.length;
}
var text:String = "h\u00e9llo \u0416!";
var positions:Array = [0, 1, 2.9, 6, 7, 8, 9, -0.5, -1, NaN, Infinity, -Infinity];
for each (var p:Number in positions) trace(p, codes(text, p));
function cut(s:String, a:Number, b:Number):String { return "[" + s.substring(a, b) + "]"; }
trace(cut(text, 1, 4), cut(text, 4, 1), cut(text, -3, 2), cut(text, 2.7, 5.2), cut(text, NaN, 3), cut(text, 6, Infinity),
      cut(text, 0, 0), cut(text, 0, text.length) == "[" + text + "]");
// Ints and uints as positions, in a loop over the text.
var sum:int = 0;
for (var i:int = 0; i < text.length; i++) sum += text.charCodeAt(i);
var u:uint = 3;
trace(sum, text.charAt(u), text.substring(u, u + 2).length);
// A null String receiver is TypeError 1009, from every call.
var none:String = null;
try { trace(none.length); } catch (e:TypeError) { trace(e.errorID); }
try { trace(none.charCodeAt(0)); } catch (e:TypeError) { trace(e.errorID); }
try { trace(none.substring(0, 1)); } catch (e:TypeError) { trace(e.errorID); }
