// A program that calls the methods of a library: compiled against it, it runs copies of the small
// ones and calls the others through the library's compiled code, and prints the same when the library
// is loaded interpreted, under a sampler or not.
import gauges.Dial;
import gauges.Gauge;
import lumio.sampler.getInvocationCount;

class FineDial extends Dial {
  override public function turn(n:int):int {
    return n + 2;
  }
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
    trace(e.getStackTrace());
  }
}

var gauge:Gauge = new Gauge(100);
var sum:Number = 0;
for (var i:int = 0; i < 300; i++) sum += gauge.add(0.5);
trace("sum", sum, "level", gauge.level, "once more", gauge.add(0.25));
var full:Vector.<Gauge> = new Vector.<Gauge>();
full.push(new Gauge(3), gauge, new Gauge(8));
var filled:Number = 0;
for (var f:int = 0; f < 50; f++) filled += gauge.fill(3, 0.25) + Gauge.headroomsOf(full);
trace("filled", filled, "headrooms", Gauge.headroomsOf(full));
trace("clamped", Gauge.clamp(-3, 0, 1), Gauge.clamp(0.5, 0, 1), Gauge.clamp(7, 0, 1));
var dials:Vector.<Dial> = new Vector.<Dial>();
dials.push(new Dial(), new FineDial(), new Dial());
var turned:int = 0;
for (var d:int = 0; d < dials.length; d++) turned = dials[d].turn(turned);
trace("turned", turned);
var others:Vector.<Gauge> = new Vector.<Gauge>();
others.push(new Gauge(3), new Gauge(5), null);
attempt("headroom", function():Number { return gauge.headroomOf(others[0]); });
attempt("headrooms", function():Number {
  var total:Number = 0;
  for (var k:int = 0; k < others.length; k++) total += gauge.headroomOf(others[k]);
  return total;
});
attempt("headrooms of a null", function():Number { return Gauge.headroomsOf(others); });
// How often the sampler saw the copied method and the called one entered (-1 without a sampler).
trace("add entered", getInvocationCount(gauge, new QName("", "add")));
trace("fill entered", getInvocationCount(gauge, new QName("", "fill")));
