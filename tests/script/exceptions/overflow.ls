// Unbounded recursion ends in a catchable stack overflow error; the stack is usable afterwards.
function down(n:int):int {
  return down(n + 1) + 1;
}
try {
  down(0);
} catch (e:Error) {
  trace("caught", e.errorID);
}
function depth(n:int):int {
  return n == 0 ? 0 : depth(n - 1) + 1;
}
trace(depth(500));
// Every frame catches: the deepest one takes the error and the recursion unwinds normally.
function dive(n:int):int {
  try {
    return dive(n + 1);
  } catch (e:Error) {
    return n;
  }
  return 0;
}
trace(dive(0) > 100);
