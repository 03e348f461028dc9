// trace writes its arguments' string forms, a space between two, and a line feed; getTimer counts
// milliseconds and never goes back; the player VM's error classes are ordinary errors.
import lumio.errors.ScriptTimeoutError;
import lumio.errors.StackOverflowError;
import lumio.utils.getTimer;

var first:int = getTimer();
var second:int = getTimer();
trace(first >= 0, second >= first);
trace("several", 1, 2.5, -0, null, undefined, [1, 2], {});
// Characters outside the basic plane are written whole.
trace("é中😀", "x");
trace();
trace("");
var deep:Error = new StackOverflowError("deep", 1023);
trace(deep.name, deep.errorID, deep.message, deep is Error);
trace(new ScriptTimeoutError("slow", 1502));
trace(new StackOverflowError().message.length);
