// JSON.stringify writes a plain object's members in its enumeration order: index names with the
// others, names made not enumerable left out (and written again once enumerable), members added and
// removed while the object is written (by a toJSON and a replacer run for one of its members), and
// an object that a member's toJSON enumerates itself meanwhile.
var plain:Object = {b: 1, a: 2, "7": "seven", c: {d: 3}, "2": [1, 2]};
plain.setPropertyIsEnumerable("a", false);
trace(JSON.stringify(plain));
plain.setPropertyIsEnumerable("a", true);
trace(JSON.stringify(plain));

var changing:Object = {first: 1, second: 2, third: 3, fourth: 4, fifth: 5};
changing.second = {toJSON: function(key:String):* {
  delete changing.third;
  delete changing.first;
  changing.sixth = 6;
  changing.seventh = 7;
  changing.setPropertyIsEnumerable("fifth", false);
  return "changed at " + key;
}};
trace(JSON.stringify(changing));
trace(JSON.stringify(changing));

var walked:Object = {x: 1, y: 2, z: 3};
walked.y = {toJSON: function(key:String):* {
  var seen:String = "";
  for (var name:String in walked) seen += name;
  walked.w = 0;
  return seen;
}};
trace(JSON.stringify(walked));

var grown:Object = {only: 1};
trace(JSON.stringify(grown, function(key:String, value:*):* {
  if (key == "only") for (var i:int = 0; i < 20; i++) grown["late" + i] = i;
  return value;
}));
trace(JSON.stringify({}), JSON.stringify({"0": 0}), JSON.stringify(JSON.parse('{"k":{"j":{}}}')));
