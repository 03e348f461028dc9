// The order in which for-in, for-each and JSON.stringify visit an object's dynamic properties is
// the same in every run of the same program (the test runs it twenty times): names made at run
// time, literal names, names that read as numbers, removed and re-added names, and a table grown
// past several sizes.
function names(object:Object):String {
  var text:String = "";
  for (var name:String in object) text += name + " ";
  return text;
}

var made:Object = {};
var words:Array = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa",
                   "lambda", "mu", "caf\u00e9", "\u20ac", "x", "y", "z", "a1", "b1", "c1"];
for (var i:int = 0; i < words.length; i++) made[words[i]] = i;
trace(names(made));
var values:String = "";
for each (var value:int in made) values += value + " ";
trace(values);

var literal:Object = {width: 3, height: 4, name: "box", tags: ["a", "b"], inner: {q: 1, p: 2, r: 3}};
trace(names(literal));
trace(JSON.stringify(literal));

var mixed:Object = {};
mixed["10"] = "ten";
mixed.top = true;
mixed[2] = "two";
mixed["-1"] = "minus one";
mixed["1.5"] = "one and a half";
trace(names(mixed));

delete made.gamma;
delete made.kappa;
made.gamma = 100;
made.omega = 101;
trace(names(made));

var grown:Object = {};
for (var n:int = 0; n < 200; n++) grown["key" + n * 7] = n;
trace(JSON.stringify(grown).substr(0, 300));

var parsed:Object = JSON.parse('{"one":1,"two":2,"three":3,"four":4,"five":5,"six":6,"seven":7}');
trace(JSON.stringify(parsed));
