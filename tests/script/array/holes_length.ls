// Holes, the dense window, the switch to sparse storage and writes of length.

function show(a:Array):String {
  var parts:Array = [];
  for (var i:uint = 0; i < a.length; i++) parts.push(i in a ? String(a[i]) : "_");
  return "[" + parts.join(" ") + "] length " + a.length;
}

// A store below the end of a sized array; pop only shortens; reverse moves the element.
var sized:Array = new Array(10);
sized[3] = 1;
trace(show(sized));
trace("pop:", sized.pop(), show(sized), sized[3]);
sized.reverse();
trace("reverse:", show(sized), sized[5]);
var r:Array = new Array(10);
r[3] = 1;
r.reverse();
trace("reverse of 10:", r.indexOf(1));

// A window far from 0, then a store at 0 (sparse from then on); both read back the same.
var far:Array = [];
far[100] = "x";
trace(far.length, 100 in far, 99 in far, far[100]);
far[0] = "y";
trace(far.length, far[0], far[100], 50 in far);
far.length = 50;
trace("shortened:", far.length, far[0], far[100], 100 in far);

// Density: 33 slots with 7 or 8 of them filled read the same either way.
for (var filled:int = 7; filled <= 8; filled++) {
  var d:Array = [];
  for (var k:int = 0; k < filled - 1; k++) d[k] = k;
  d[32] = "end";
  trace(filled, d.length, d[32], d[filled - 2], 31 in d, d.indexOf("end"));
}

// The index 4294967295 is an ordinary property and leaves length alone.
var top:Array = [1, 2];
top[4294967295] = "big";
trace("top:", top.length, top[4294967295], top["4294967295"]);
top[4294967294] = "last";
trace("last index:", top.length, top[4294967294]);
top.length = 3;
trace("cut:", top.length, top[4294967295], 4294967294 in top);

// Sparse length cuts remove index keys only; non-index keys stay.
var sparse:Array = [];
sparse[5000000] = 1;
sparse[10] = 2;
sparse.name = "kept";
sparse["007"] = "not an index";
sparse.length = 11;
trace("sparse cut:", sparse.length, sparse[10], sparse[5000000], sparse.name, sparse["007"]);
sparse.length = 0;
trace("sparse empty:", sparse.length, sparse[10], sparse.name);

// length writes: growing makes holes, shrinking drops elements, and strings are converted.
var l:Array = [1, 2, 3];
l.length = 5;
trace(show(l));
l.length = 1;
trace(show(l));
l["length"] = "3";
trace(show(l));
l.length = 0;
l.push(9);
trace(show(l));

// Negative, fractional and NaN indices are plain properties.
var odd:Array = [];
odd[-1] = "minus";
odd[1.5] = "half";
odd[NaN] = "nan";
trace("odd:", odd.length, odd[-1], odd["-1"], odd[1.5], odd["1.5"], odd["NaN"]);
odd[2.0] = "two";
trace(odd.length, odd[2]);

// Deleting makes holes; deleting the last filled slot empties the window.
var del:Array = [1, 2, 3];
trace(delete del[1], show(del), delete del[7], del.length);
delete del[0];
delete del[2];
trace(show(del));
del[1] = "again";
trace(show(del));

// The constructor: one whole number is a length, anything else is the elements.
trace(show(new Array(3)), show(new Array("3")), show(new Array(1, 2)), show(new Array()), show(Array(2)));
for each (var bad:* in [3.5, -1, 4294967296, NaN]) {
  try {
    new Array(bad);
  } catch (e:RangeError) {
    trace(e);
  }
}

// for-in over holes: the filled indices in order, then the other properties.
var walk:Array = [];
walk[1] = "a";
walk[3] = "b";
walk.p = "c";
var names:Array = [];
for (var n:String in walk) names.push(n);
trace(names.join(","));
var each:Array = [];
for each (var v:* in walk) each.push(v);
trace(each.join(","));

// join, toString and toLocaleString over holes, null and undefined.
trace("[" + [1, , 3].join() + "]", "[" + [null, undefined].join("-") + "]", [1, [2, 3]].toString(),
      "[" + [1, null, 2].toLocaleString() + "]", [1, 2].join(null), [1, 2].join(undefined));
