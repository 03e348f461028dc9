// Reads and writes of declared Number, int and class-typed slots through receivers the verifier typed
// by their class: instances of the class and of subclasses (one field list after the base's), taken in
// turn at the same access; null receivers, each throwing the error an untyped access throws from the
// line of the access (typed_slot_receivers.debug.out); Number reads kept past the expression (whole
// and fractional, -0), a literal null stored and values that need converting on the way in.
class Body {
  public var mass:Number = 1.5;
  public var hits:int = 0;
  public var next:Body;
}
class Planet extends Body {
  public var radius:Number = 6.25;
  public var moons:int = 2;
  public var moon:Planet;
}

function massOf(b:Body):Number {
  return b.mass;
}
function hitsOf(b:Body):int {
  return b.hits;
}
function nextOf(b:Body):Body {
  return b.next;
}
function weigh(b:Body, mass:Number):void {
  b.mass = mass;
}
function hit(b:Body, hits:int):void {
  b.hits = hits;
}
function link(b:Body, next:Planet):void {
  b.next = next;
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
    trace(e.getStackTrace());
  }
}

var body:Body = new Body();
var planet:Planet = new Planet();
attempt("Number read", function():* { return massOf(planet); });
attempt("int read", function():* { return hitsOf(body); });
attempt("object read", function():* { return nextOf(body); });
attempt("Number read of null", function():* { return massOf(null); });
attempt("int read of null", function():* { return hitsOf(null); });
attempt("object read of null", function():* { return nextOf(null); });
attempt("Number write of null", function():* { weigh(null, 2); });
attempt("int write of null", function():* { hit(null, 2); });
attempt("object write of null", function():* { link(null, planet); });

// The same accesses taking a Body and a Planet in turn, with the Planet's own fields between.
var bodies:Vector.<Body> = new <Body>[body, planet, new Body(), new Planet()];
var kept:Array = [];
var total:Number = 0;
for (var k:int = 0; k < 12; k++) {
  var b:Body = bodies[k % 4];
  weigh(b, k % 3 == 0 ? -0 : k / 4);
  hit(b, hitsOf(b) + k);
  link(b, k % 5 == 0 ? null : planet);
  kept.push(massOf(b));
  total += massOf(b) * 2 + hitsOf(b);
  if (b is Planet) {
    var p:Planet = Planet(b);
    p.radius = p.radius + massOf(b);
    p.moons = p.moons + 1;
    p.moon = p.moons % 2 == 0 ? p : null;
  }
}
trace("kept", kept.join(" "), 1 / kept[0]);
trace("total", total);
for (var i:int = 0; i < bodies.length; i++) {
  var q:Body = bodies[i];
  var line:String = i + " " + q.mass + " " + q.hits + " " + (q.next == planet);
  if (q is Planet) line += " " + Planet(q).radius + " " + Planet(q).moons + " " + (Planet(q).moon != null);
  trace(line);
}

// A literal null written to an object slot, through a receiver of the class and of a subclass.
planet.next = planet;
for (var n:int = 0; n < 2; n++) {
  var cleared:Body = n == 0 ? body : planet;
  cleared.next = null;
  trace("cleared", cleared.next, planet.next);
}

// Values of other types written to the typed slots through untyped values, converted as always.
var loose:Array = ["2.5", true, null, 3000000000, 7.75];
for (var j:int = 0; j < loose.length; j++) {
  var value:* = loose[j];
  body.mass = value;
  body.hits = value;
  trace(j, body.mass, body.hits);
}
