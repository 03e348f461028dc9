// Inside `with`, a name the compiler binds to a definition is looked up on the `with` object first,
// then in the scopes outside it: for the file's own definitions, class members, functions called by
// name and names the builtins define too.
var shade:String = "global";
function look(o:Object):String { with (o) { return shade; } }
trace(look({shade: "own"}), look({}));
// Assignments go to the object when it has the name, else to the definition.
function paint(o:Object, value:String):void { with (o) { shade = value; } }
var target:Object = {shade: "own"};
paint(target, "painted");
trace(target.shade, shade);
paint({}, "changed");
trace(shade);
// Compound assignments and updates read and write the same place.
var count:int = 10;
function bump(o:Object):void { with (o) { count += 5; count++; } }
var counted:Object = {count: 1};
bump(counted);
bump({});
trace(counted.count, count);
// A function called by name: the object's function, with the object as receiver, else the file's.
function label():String { return "file label"; }
function call(o:Object):String { with (o) { return label(); } }
trace(call({label: function():String { return "own label of " + this.name; }, name: "o"}), call({}));
// Class members, read, written and called inside `with`.
class Gauge {
  private var level:int = 1;
  private static var made:int = 0;
  private function unit():String { return "member unit"; }
  public function Gauge() { made++; }
  public function measure(o:Object):String {
    with (o) {
      level = level + 10;
      return level + " " + unit() + " " + made;
    }
  }
  public function get current():int { return level; }
  // Another instance of the class has the member itself.
  public function measureOther(other:Gauge):String { with (other) { return String(level); } }
  // The value the object gives has no type known here: its members are looked up by name.
  private var twin:Gauge;
  public function peek(o:Object):String { with (o) { return String(twin.level); } }
}
var gauge:Gauge = new Gauge();
var reading:Object = {level: 5, unit: function():String { return "own unit"; }, made: "own made"};
trace(gauge.measure(reading), reading.level, gauge.current);
trace(gauge.measure({}), gauge.current);
var other:Gauge = new Gauge();
other.measure({});
other.measure({});
trace(gauge.measureOther(other));
trace(gauge.peek({twin: {level: "own twin level"}}));
// `with` over the script's global object finds the file's definitions on it.
with (this) {
  trace(shade, count, label());
}
trace(look(this));
// Names a builtin defines too: the object's property first, the builtin otherwise.
var Math:Object = {PI: "file PI"};
function pi(o:Object):String { with (o) { return String(Math.PI); } }
trace(pi({Math: {PI: "own PI"}}), pi({}));
function say(o:Object):void { with (o) { trace("through trace"); } }
say({trace: function(text:String):void { trace("own trace: " + text); }});
say({});
// Nested `with`: the inner object, then the outer one, then the definition; closures made inside
// keep the objects.
function nested(outer:Object, inner:Object):String {
  with (outer) {
    with (inner) {
      var later:Function = function():String { return shade + " " + count; };
      return shade + " " + count + " / " + later();
    }
  }
  return "";
}
trace(nested({shade: "outer"}, {count: "inner"}));
trace(nested({shade: "outer", count: "outer"}, {shade: "inner"}));
trace(nested({}, {}));
// An XML filter predicate searches the filtered element like `with`.
var kind:String = "file kind";
var wanted:String = "b";
var list:XML = <list><item><kind>a</kind></item><item><kind>b</kind></item><item/></list>;
trace(list.item.(kind == wanted).toXMLString());
trace(list.item.(kind == "file kind").length());
