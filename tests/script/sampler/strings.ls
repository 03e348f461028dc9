// Strings and namespaces made while sampling are announced like script objects, with their class; a
// new-object sample keeps the size its allocation recorded, and a sample without one reports 4.
import lumio.sampler.*;

var parts:Array = ["alpha", "beta"];
var joined:String;
var ns:Namespace;
startSampling();
joined = parts.join("+");
ns = new Namespace("pre", "http://example.org/sampled");
pauseSampling();

var stringSample:NewObjectSample = null;
var namespaceSample:NewObjectSample = null;
for each (var sample:Sample in getSamples()) {
  var made:NewObjectSample = sample as NewObjectSample;
  if (made == null) continue;
  if (made.type == String && made.object === joined) stringSample = made;
  if (made.type == Namespace && made.object === ns) namespaceSample = made;
}
trace("string", stringSample != null, stringSample.object, stringSample.size > 0);
trace("namespace", namespaceSample != null, namespaceSample.object.uri, namespaceSample.size > 0);

// The size stays with the sample once the samples are cleared.
clearSamples();
trace("after clear", stringSample.size > 0, stringSample.object);
trace("no record", new NewObjectSample().size, new NewObjectSample().type, new NewObjectSample().object);
stopSampling();
