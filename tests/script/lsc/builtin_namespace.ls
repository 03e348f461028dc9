// The builtin block's namespace constant LS3 names the builtin methods from user code.
use namespace LS3;
var a:Array = [3, 1, 2];
trace(a.LS3::push(4));
trace(a.LS3::join("-"));
var o:* = a;
trace(o.LS3::indexOf(2));
trace(LS3);
trace(LS3 is Namespace, String(LS3) == "lumio:builtin");
