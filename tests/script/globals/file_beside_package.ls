// A variable of the file beside a public variable of the same name in the file's package block:
// each is its own slot of the global object, initialised by its own definition; package code
// reads the public one, the file's own code reads its own.
package {
  public var shared:String = "package";
  public const fixed:int = 1;
  public function fromPackage():String { return shared + " " + fixed; }
  public function setFromPackage(value:String):void { shared = value; }
}
var shared:String = "file";
const fixed:int = 2;
function fromFile():String { return shared + " " + fixed; }
trace(shared, fixed);
trace(fromPackage());
trace(fromFile());
shared = "file, changed";
trace(fromPackage(), "|", fromFile());
setFromPackage("package, changed");
trace(fromPackage(), "|", fromFile());
// The public one is reachable from the file by its qualified name.
trace(public::shared, public::fixed);
// Locals of functions do not collide with either.
function shadow():String { var shared:String = "local"; return shared; }
trace(shadow(), shared);
