// String fields written by compiled code with values known to be strings or null: a String
// parameter, a String local that holds a string or null, a text joined on the spot, a String result
// of a call, the null literal, and a static field. Each store replaces the text the field held
// before (the old one is dropped, the new one kept), in a loop while the collector runs, and a field
// of a base class written by a subclass's constructor; a store into an object that is null raises
// TypeError #1009 before the value is looked at.
class Named {
  public static var lastName:String = "none";
  public var name:String;
  public var note:String = "unset";
  public function Named(name:String) {
    this.name = name;
    lastName = name;
  }
  public function rename(name:String):void { this.name = name; }
  public function clear():void { name = null; note = null; }
}
class Titled extends Named {
  public var title:String;
  public function Titled(name:String, title:String) {
    super(name);
    this.title = title;
    note = title == null ? null : title + " " + name;
  }
}

function textOf(n:int):String { return n % 3 == 0 ? null : "t" + n; }
function show(named:Named):String { return named.name + "/" + named.note + "/" + (named.name == null); }

var a:Named = new Named("first");
trace("made", show(a), Named.lastName);
a.rename(null);
trace("renamed to null", show(a));
var maybe:String = a.name == null ? "back" : null;
a.name = maybe;
a.note = "joined " + a.name.length;
trace("local", show(a));
a.name = textOf(4);
a.note = textOf(3);
trace("results", show(a));
a.clear();
trace("cleared", show(a), a.name === null);

var titled:Titled = new Titled("ada", "dr");
var untitled:Titled = new Titled("bob", null);
trace("titled", show(titled), titled.title, show(untitled), untitled.title, Named.lastName);

var length:int = 0;
for (var i:int = 0; i < 5000; i++) {
  a.name = textOf(i);
  a.note = "n" + i;
  if (a.name != null) length += a.name.length;
  length += a.note.length;
}
trace("loop", length, show(a));

var missing:Named = null;
try {
  missing.name = "x";
} catch (e:TypeError) {
  trace("null object", e.errorID);
}
