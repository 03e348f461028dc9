// describeType: the XML form of a type description, for an instance, a class (with its factory
// child), an interface implementer, metadata and the flag checks.
package lumio.shapes {
  public interface IArea {
    function area():Number;
  }
}
package lumio.shapes {
  [Tag(kind="box", size)]
  public class Box implements IArea {
    public static const SIDES:int = 4;
    public const depth:int = 1;
    public var label:String;
    [Handle(at="top")] public var width:Number;
    public function Box(w:Number, label:String = "") {}
    public function get height():Number { return 0; }
    public function set color(c:uint):void {}
    public function area():Number { return 0; }
    public function move(dx:Number, dy:Number = 0):void {}
  }
}
import lumio.shapes.Box;
import lumio.shapes.IArea;
import vexcore.*;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}
// Members come in the order of the binding table: print the children (but the factory, shown on its
// own) sorted by kind and name, each with its attributes in the order written.
function show(x:XML):String {
  var lines:Array = [];
  for each (var child:XML in x.children()) {
    if (child.name() != "factory") lines.push("  " + child.toXMLString().split("\n").join(" "));
  }
  lines.sort();
  var head:String = x.name() + "";
  for each (var attribute:XML in x.attributes()) head += " " + attribute.name() + "=" + attribute;
  return head + "\n" + lines.join("\n");
}

var instance:XML = describeType(new Box(1), LUMIO10_FLAGS);
trace(show(instance));
trace("no factory for an instance", instance.factory.length());

var cls:XML = describeType(Box, LUMIO10_FLAGS);
trace(show(cls));
trace("factory is last", cls.children()[cls.children().length() - 1].name(), cls.factory.@type);
trace(show(cls.factory[0]));

// Without HIDE_OBJECT the members Object declares are described too.
var withObject:XML = describeType(new Box(1), INCLUDE_TRAITS | INCLUDE_BASES | INCLUDE_METHODS);
trace("with Object's members", withObject.method.(@name == "hasOwnProperty").length(),
      describeType(new Box(1), INCLUDE_TRAITS | INCLUDE_BASES | INCLUDE_METHODS | HIDE_OBJECT).method.(@name == "hasOwnProperty").length());
trace("primitive", describeType(5, LUMIO10_FLAGS).@name, describeType("s", LUMIO10_FLAGS).@base,
      describeType(null, LUMIO10_FLAGS).@name, describeType(undefined, LUMIO10_FLAGS).@name);
// describeType needs the traits and the bases.
attempt("without traits", function():* { return describeType(new Box(1), INCLUDE_BASES); });
attempt("without bases", function():* { return describeType(new Box(1), INCLUDE_TRAITS); });
