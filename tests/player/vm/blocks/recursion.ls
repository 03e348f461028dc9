// Unbounded recursion: the overflow arrives as an error the script catches, and the script goes on.
package {
  import lumio.errors.StackOverflowError;

  function down(depth:int):int {
    return down(depth + 1) + 1;
  }

  try {
    down(0);
  } catch (e:StackOverflowError) {
    trace(e.name, e.errorID, e.message);
  }
  trace("went on");
}
