// Objects whose properties are set together, by an object literal or by JSON.parse, enumerate them
// in the order they always have: through several growths of their tables and past the largest set
// placed at once, with repeated names (the last value stays), index names among the others, nested
// objects, and many objects of the same names in a row, as records are.
function names(object:Object):String {
  var text:String = "";
  for (var name:String in object) text += name + "=" + object[name] + " ";
  return text;
}

function jsonOf(keys:Array):String {
  var parts:Array = [];
  for (var i:int = 0; i < keys.length; i++) parts.push('"' + keys[i] + '":' + i);
  return "{" + parts.join(",") + "}";
}

function keysOf(count:int, prefix:String):Array {
  var keys:Array = [];
  for (var i:int = 0; i < count; i++) keys.push(prefix + i);
  return keys;
}

trace(names({a: 1}));
trace(names({id: 1, name: "n", email: "e", score: 2.5, active: true, tags: null, address: 3, note: "x"}));
trace(names({a: 1, b: 2, a: 3, c: 4, b: 5}));
trace(names({k0: 0, k1: 1, k2: 2, k3: 3, k4: 4, k5: 5, k6: 6, k7: 7, k8: 8, k9: 9, k10: 10, k11: 11, k12: 12,
             k13: 13, k14: 14, k15: 15, k16: 16, k17: 17, k18: 18, k19: 19, k20: 20, k21: 21, k22: 22, k23: 23,
             k24: 24, k25: 25, k26: 26, k27: 27, k28: 28, k29: 29, k30: 30, k31: 31, k32: 32, k33: 33, k34: 34}));
trace(names({"3": "three", x: 1, "10": "ten", y: 2}));

for (var count:int = 1; count <= 40; count += 3) trace(count + ": " + names(JSON.parse(jsonOf(keysOf(count, "m")))));
trace(names(JSON.parse('{"a":1,"b":2,"a":3,"c":4,"b":5}')));
trace(names(JSON.parse('{"x":1,"7":2,"y":3,"10":4,"z":5,"7":6}')));
trace(JSON.stringify(JSON.parse('{"outer":{"inner":{"deep":1,"deeper":[{"q":1,"p":2}]},"after":2},"last":3}')));
trace(JSON.stringify(JSON.parse(jsonOf(keysOf(33, "p").concat(["7", "p0", "q"])))));

var same:String = "";
var text:String = JSON.stringify([{id: 1, name: "a", tags: [1]}, {id: 2, name: "b", tags: [2]}, {id: 3, name: "c", tags: [3]},
                                  {name: "d", id: 4, tags: [4]}, {id: 5, name: "e"}, {id: 6, name: "f", tags: [6]}]);
var records:Array = JSON.parse(text) as Array;
for (var r:int = 0; r < records.length; r++) same += names(records[r]) + "| ";
trace(same);
trace(JSON.stringify(records) == text);
