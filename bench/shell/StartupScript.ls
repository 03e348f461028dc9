// The script half of the start-up comparison: the demo's first frame as a plain program, without a
// movie, a stage or a host (lsrun runs it).
package {
  import lumio.utils.getTimer;

  var line:String = "|";
  for (var column:int = 0; column < 40; ++column) line += column == 0 ? "o" : " ";
  trace(line + "| frame 1, " + getTimer() + " ms");
}
