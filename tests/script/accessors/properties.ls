// Getters and setters: computed values, validation in setters, read-only and write-only
// properties, static accessors and overriding an accessor.
class Temperature {
  private var celsius:Number = 0;
  public function get fahrenheit():Number { return celsius * 9 / 5 + 32; }
  public function set fahrenheit(value:Number):void { celsius = (value - 32) * 5 / 9; }
  public function get kelvin():Number { return celsius + 273.15; }
  public function set secret(value:String):void { trace("secret set to", value); }
  private static var made:int = 0;
  public static function get instances():int { return made; }
  public function Temperature() { made++; }
}
var t:Temperature = new Temperature();
t.fahrenheit = 212;
trace(t.fahrenheit, t.kelvin);
t.secret = "x";
trace(Temperature.instances);
var any:Object = t;
try {
  any.kelvin = 5;
} catch (e:ReferenceError) {
  trace("read-only", e.errorID);
}
try {
  trace(any.secret);
} catch (e:ReferenceError) {
  trace("write-only", e.errorID);
}
class Base {
  public function get label():String { return "base"; }
}
class Derived extends Base {
  override public function get label():String { return "derived of " + super.label; }
}
var b:Base = new Derived();
trace(b.label);
