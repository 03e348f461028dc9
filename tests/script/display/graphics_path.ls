// GraphicsPath: each builder appends its command and numbers, creating missing vectors first; and the
// winding check of the constructor and the setter.
import lumio.display.GraphicsPath;
import lumio.display.GraphicsPathCommand;

function showPath(path:GraphicsPath):String {
  return "commands [" + (path.commands == null ? "null" : path.commands.join(",")) + "] data [" +
         (path.data == null ? "null" : path.data.join(",")) + "]";
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e is ArgumentError, e.errorID, e.message);
  }
}

// Each builder on a new path (both vectors null), then twice on one path that already holds a move.
var builders:Array = [
  ["moveTo", function(p:GraphicsPath):void { p.moveTo(1, 2); }],
  ["lineTo", function(p:GraphicsPath):void { p.lineTo(10, 20); }],
  ["curveTo", function(p:GraphicsPath):void { p.curveTo(1, 2, 3, 4); }],
  ["cubicCurveTo", function(p:GraphicsPath):void { p.cubicCurveTo(1, 2, 3, 4, 5, 6); }],
  ["wideMoveTo", function(p:GraphicsPath):void { p.wideMoveTo(7, 8); }],
  ["wideLineTo", function(p:GraphicsPath):void { p.wideLineTo(5, 6); }]
];
for each (var builder:Array in builders) {
  var fresh:GraphicsPath = new GraphicsPath();
  builder[1](fresh);
  var held:GraphicsPath = new GraphicsPath(Vector.<int>([GraphicsPathCommand.MOVE_TO]), Vector.<Number>([-1.5, 0]));
  var commandsBefore:Vector.<int> = held.commands;
  builder[1](held);
  builder[1](held);
  trace(builder[0], "new:", showPath(fresh), "| appended:", showPath(held), "| same vector",
        held.commands == commandsBefore);
}

// Only the command vector given: the data vector is still made.
var commandsOnly:GraphicsPath = new GraphicsPath(new Vector.<int>());
commandsOnly.lineTo(3, 4);
trace("commands only", showPath(commandsOnly));

trace("defaults", showPath(new GraphicsPath()), new GraphicsPath().winding);
var windings:Array = ["evenOdd", "nonZero", "EvenOdd", "nonzero", "", null, "none"];
for each (var winding:String in windings) {
  attempt("constructor " + winding, function():String { return new GraphicsPath(null, null, winding).winding; });
  var path:GraphicsPath = new GraphicsPath(null, null, "nonZero");
  attempt("setter " + winding, function():String { path.winding = winding; return path.winding; });
  trace("  after the setter", path.winding);
}
