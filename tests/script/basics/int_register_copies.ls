// A register copied into an int register (a read, its coerce_i and the store, which the interpreter
// runs as one step when the value already is an int): a uint above the int range, a whole Number
// beyond it and other values are converted as the coerce_i converts them.
function fromUint(u:uint):String {
  var i:int = u;
  return i + " " + (i < 0);
}
function fromAny(x:*):String {
  var i:int = x;
  return String(i);
}
function inLoop(u:uint):int {
  var i:int = 0;
  for (var k:int = 0; k < 2; k++) i = u;
  return i;
}
for each (var u:uint in [0, 7, 0x7fffffff, 0x80000000, 0xffffffff]) trace(u, fromUint(u), inLoop(u));
for each (var x:* in [4294967295, 4294967296 + 5, -2147483649, 2.5, "12", null, true]) trace(x, fromAny(x));
