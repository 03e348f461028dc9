// An untyped register that an increment or decrement left holding a Number in compiled code, then
// given a value of another kind by a plain store: every later read sees the stored value, in straight
// code, in a loop and at a join, for parameters and locals, `*` and Object alike.
function make(x:*):* { return x; }

function afterDecrement(s:*):String {
  --s;
  s = "text";
  return String(s);
}
function afterIncrement(s:*):String {
  var before:* = s++;
  s = make(1.5);
  return before + " " + s;
}
function inLoop(s:*):String {
  var out:String = String(--s) + ",";
  s = make(null);
  for (var i:int = 0; i < 2; i++) out += s + ",";
  return out;
}
function atJoin(s:*, flag:Boolean):String {
  s++;
  if (flag) s = true; else s = {};
  return String(s);
}
function objectLocal(k:int):String {
  var o:Object = k;
  o--;
  o = new <int>[k, k];
  return o.length + " " + o;
}
function stepAfterStore(s:*):String {
  s--;
  s = "7";
  s++;
  return typeof s + " " + s;
}

for each (var start:* in [4, "s", 2.5, null]) {
  trace(afterDecrement(start), afterIncrement(start), inLoop(start), atJoin(start, true), atJoin(start, false),
        stepAfterStore(start));
}
trace(objectLocal(3));
