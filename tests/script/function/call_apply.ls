// Function objects and method closures: receivers of call and apply, construction, prototype
// accessors, length, text forms and the errors of each.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e);
  }
}

var self:Function = function(...args):* { return (this === null ? "null" : String(this)) + " " + args.length; };
trace("receivers:", self.call(), self.call(undefined), self.call(null, 1), self.apply(undefined), self.apply(null, [1, 2]));
trace("given:", self.call("text", 1, 2), self.call(5), self.apply({}, null), self.apply({}, undefined), self.apply([7], [1]));
attempt("apply with an array-like", function():* { return self.apply(null, {length: 2, 0: "a"}); });
attempt("apply with a number", function():* { return self.apply(null, 3); });
try {
  Function.prototype.call.call({}, null);
} catch (e:TypeError) {
  trace("call on a non-function threw", e.errorID);
}
attempt("apply on a non-function", function():* { return Function.prototype.apply.call(5, null, []); });

// A method closure always runs on its object, whatever call and apply pass.
class Owner {
  public var name:String;
  public function Owner(name:String) { this.name = name; }
  public function who(suffix:String = ""):String { return name + suffix; }
}
var owner:Owner = new Owner("owner");
var bound:Function = owner.who;
trace("bound:", bound(), bound.call(new Owner("other"), "!"), bound.apply(null, ["?"]), bound.length, bound === owner.who,
      bound.prototype);
attempt("new on a method closure", function():* { return new bound(); });
attempt("prototype write on a method closure", function():* { bound.prototype = {}; return "stored"; });

// Construction: a returned object or null replaces the new object; other values do not.
// (Functions declared by name are methods of the script; function expressions make constructible closures.)
var Maker:Function = function():* { this.made = true; };
var GivesNumber:Function = function():* { this.made = true; return 5; };
var GivesObject:Function = function():* { this.made = true; return {other: 1}; };
var GivesNull:Function = function():* { this.made = true; return null; };
var GivesText:Function = function():* { this.made = true; return "text"; };
attempt("new on a declared function", function():* { return new none(); });
trace("construct:", new Maker().made, new GivesNumber().made, new GivesObject().other, new GivesNull(), new GivesText().made);
Maker.prototype.shared = "on the prototype";
var instance:* = new Maker();
trace("prototype:", instance.shared, Maker.prototype.isPrototypeOf(instance), typeof Maker.prototype);
Maker.prototype = null;
trace("cleared:", new Maker().shared, typeof Maker.prototype);
attempt("prototype of a number", function():* { Maker.prototype = 5; return "stored"; });
attempt("prototype of a text", function():* { Maker.prototype = "p"; return "stored"; });

// length counts declared parameters, optional ones included, never the rest.
function none():void {}
function three(a:*, b:*, c:* = 1):void {}
function rest(a:*, ...others):void {}
trace("lengths:", none.length, three.length, rest.length, Function.length, function(x:*, y:*):void {}.length);

// The Function class: constructing without arguments gives an empty function; any text is refused.
var empty:Function = new Function();
trace("empty:", empty(), typeof empty, empty.length);
// Through a class value: the compiler knows that the constructor takes no body.
attempt("new Function with a body", function():* {
  var made:Class = Function;
  return new made("return 1");
});
trace("prototype:", Function.prototype(), Function.prototype.toString(), Function.prototype.toLocaleString(),
      Function.prototype.toString === Function.prototype.toLocaleString);
var listed:int = 0;
for (var key:String in Function.prototype) listed++;
trace("enumerable:", listed);

// The text of a function is the same for every closure of one method.
function closureOf(n:int):Function { return function():int { return n; }; }
var one:String = Object.prototype.toString.call(closureOf(1));
trace("text:", one.indexOf("[object Function-") == 0, one == Object.prototype.toString.call(closureOf(2)),
      String(closureOf(1)), one == Object.prototype.toString.call(none));
