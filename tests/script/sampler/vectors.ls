// New-object samples of vectors: a vector class makes its vectors in place once it has made one, and
// still announces every vector made while sampling with the size of its allocation: the same for a
// class's first vector and the later ones of another class of its kind, empty or grown; a number
// vector made with a length likewise.
import lumio.sampler.*;

class Item {}

// Vector.<Item> and Vector.<Number> have made vectors before sampling starts.
var before:Vector.<Item> = new Vector.<Item>();
before.push(new Item());
var numbersBefore:Vector.<Number> = new Vector.<Number>();
startSampling();
var empty:Vector.<Item> = new Vector.<Item>();
var grown:Vector.<Item> = new Vector.<Item>();
for (var i:int = 0; i < 6; i++) grown.push(new Item());
var numbers:Vector.<Number> = new Vector.<Number>(3);
var firstOfItsClass:Vector.<Vector.<Item>> = new Vector.<Vector.<Item>>();
pauseSampling();

var made:Array = [empty, grown, numbers, firstOfItsClass];
var names:Array = ["empty", "grown", "numbers", "first of its class"];
var announced:Array = [0, 0, 0, 0];
var sizes:Array = [0, 0, 0, 0];
for each (var sample:Sample in getSamples()) {
  var newObject:NewObjectSample = sample as NewObjectSample;
  if (newObject == null) continue;
  var at:int = made.indexOf(newObject.object);
  if (at < 0) continue;
  announced[at]++;
  sizes[at] = newObject.size;
}
for (var j:int = 0; j < made.length; j++) {
  // (Object vectors share one layout; the number vector's differs.)
  trace(names[j], "announced", announced[j], "size as the first's", j == 2 || sizes[j] == sizes[3],
        "holds it", sizes[j] >= getSize(made[j]));
}
trace("lengths", before.length, empty.length, grown.length, numbers.length, numbersBefore.length);
stopSampling();
