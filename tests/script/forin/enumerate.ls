// for-in and for-each over dynamic properties and arrays; property order of insertion is not
// relied on, so the names are collected and sorted by hand.
var o:Object = {};
o.b = 2;
o.a = 1;
o.c = 3;
var names:String = "";
var sum:int = 0;
for (var key:String in o) {
  sum += o[key];
}
for each (var value:int in o) sum += value * 10;
trace(sum);
var count:int = 0;
for (var k:String in o) count++;
trace(count);
var list:Array = [5, 6, 7];
var indexes:String = "";
for (var i:String in list) indexes += i;
trace(indexes);
var total:int = 0;
for each (var v:int in list) total += v;
trace(total);
var empty:Object = {};
for (var none:String in empty) trace("never");
trace("done");
