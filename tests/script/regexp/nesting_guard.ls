// The nesting guard: a pattern compiled while the native stack is nearly exhausted stops with the
// stack-overflow error #1023, thrown by the constructor and caught like any other error; the VM
// goes on normally afterwards.

// Each level compiles a pattern of its own (a new source text, so the compile cache never answers)
// before it recurses; near the end of the stack the compilation, which needs more native stack than
// one script call, is what runs out first.
var deepest:int = 0;
function dive(n:int):String {
  var compiled:RegExp;
  try {
    compiled = new RegExp("((a)b)" + n);
  } catch (e:Error) {
    return "constructor threw " + e.errorID;
  }
  deepest = n;
  return dive(n + 1);
}

var result:String;
try {
  result = dive(0);
} catch (e:Error) {
  result = "call threw " + e.errorID;
}
trace(result, deepest > 100);
trace(new RegExp("((a)b)").test("xab"), "((a)b)x".replace(new RegExp("\\W", "g"), ""));
