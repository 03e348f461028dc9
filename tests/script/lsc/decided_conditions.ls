// Conditional expressions whose conditions are decided without being constants: an || with a true
// operand last never branches to the other arm, an && with a false one always does. The condition's
// other operands still run, for their effects, and the chosen arm's value joins the expression around
// it (values already on the stack below it).
var calls:int = 0;
function counted(value:Boolean):Boolean {
  calls++;
  return value;
}

function choose(x:Boolean, n:int):String {
  var a:int = (x || true) ? n : -n;
  var b:Number = (x && false) ? n : n / 2;
  var c:String = "at " + ((counted(x) || true) ? "first" : "second") + " " + (!(x && false) ? 1 : 2);
  var d:int = n + ((n > 0 || true) ? ((x || true) ? 10 : 20) : 30);
  return a + " " + b + " " + c + " " + d;
}

trace(choose(true, 3), calls);
trace(choose(false, -4), calls);
