// describeTypeJSON: the description objects of instances and classes under several flag sets.
package lumio.shapes {
  public class Shape {
    public const sides:int = 0;
    public var label:String;
    public function get area():Number { return 0; }
    public function set color(c:uint):void {}
    public function move(dx:Number, dy:Number = 0):Boolean { return true; }
    public static function make():Shape { return new Shape(); }
  }
}
// The description function is internal to its package: reached from a file of the same package.
package vexcore {
  public function describeForTest(value:*, flags:uint):Object { return describeTypeJSON(value, flags); }
}
package lumio.shapes {
  [Tag(kind="round")]
  public dynamic class Circle extends Shape {
    public function Circle(radius:Number, filled:Boolean = false) {}
    [Handle] public var radius:Number;
  }
}
import lumio.shapes.Shape;
import lumio.shapes.Circle;
import vexcore.*;

// Dynamic properties enumerate in no fixed order: the keys are listed in the order to print them.
const KEYS:Array = ["name", "isDynamic", "isFinal", "isStatic", "traits", "bases", "interfaces", "declaredBy", "access",
                    "type", "returnType", "parameters", "optional", "uri", "metadata", "accessors", "methods",
                    "variables", "constructor", "key", "value"];
function show(label:String, d:Object):void {
  trace(label, JSON.stringify(d, KEYS));
}
function sorted(list:Array):Array {
  if (list == null) return null;
  return list.sortOn("name");
}

var instance:Object = describeForTest(new Shape(), LUMIO10_FLAGS);
trace("name", instance.name, instance.isDynamic, instance.isFinal, instance.isStatic);
show("bases", instance.traits.bases);
show("variables", sorted(instance.traits.variables));
show("accessors", sorted(instance.traits.accessors));
show("methods", sorted(instance.traits.methods));
show("constructor", instance.traits.constructor);
var statics:Object = describeForTest(Shape, LUMIO10_FLAGS);
trace("class", statics.name, statics.isStatic, statics.isDynamic);
show("class methods", sorted(statics.traits.methods));
var itraits:Object = describeForTest(Shape, LUMIO10_FLAGS | USE_ITRAITS);
trace("instance side", itraits.name, itraits.isStatic);
trace("no instance side", describeForTest(new Shape(), INCLUDE_TRAITS | USE_ITRAITS));
show("no traits", describeForTest(new Shape(), 0));
var withObject:Object = describeForTest(new Shape(), INCLUDE_TRAITS | INCLUDE_METHODS);
var names:Array = [];
for each (var m:Object in withObject.traits.methods) names.push(m.name);
names.sort();
trace("with Object's methods", names);
trace("int", describeForTest(3, 0).name, describeForTest(undefined, 0).name, describeForTest(null, 0).name);
var circle:Object = describeForTest(new Circle(1), LUMIO10_FLAGS);
trace("circle", circle.name, circle.isDynamic);
show("circle bases", circle.traits.bases);
show("circle constructor", circle.traits.constructor);
show("circle metadata", circle.traits.metadata);
show("circle variables", sorted(circle.traits.variables));
