// A write to a typed slot of a null or undefined object fails with TypeError before the value is
// converted to the slot's type (a valueOf that would run is not called), like every other write.

class Holder {
  public var total:Number = 0;
  public var count:int = 0;
  public var name:String;
}
var converted:int = 0;
var noisy:Object = { valueOf: function():Number { converted++; return 7; },
                     toString: function():String { converted++; return "seven"; } };

function writeAll(h:Holder, v:*):String {
  var errors:Array = [];
  try { h.total = v; } catch (e:TypeError) { errors.push(e.errorID); }
  try { h.count = v; } catch (e:TypeError) { errors.push(e.errorID); }
  try { h.name = v; } catch (e:TypeError) { errors.push(e.errorID); }
  return errors.join(",") + " converted " + converted;
}
trace("null:", writeAll(null, noisy));
var nothing:Holder = undefined;
trace("undefined:", writeAll(nothing, noisy));
var h:Holder = new Holder();
trace("object:", writeAll(h, noisy), h.total, h.count, h.name);
