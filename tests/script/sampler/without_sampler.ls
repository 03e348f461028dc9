// Run with -Dnosampler: the core has no sampler, so the sampler functions answer their "nothing"
// results and starting sampling does nothing.
import lumio.sampler.*;

class Box { public function touch():void {} }
var b:Box = new Box();
b.touch();
startSampling();
var made:Array = [new Box(), new Box()];
trace("count", getSampleCount());
trace("samples", getSamples() === undefined);
trace("invocations", getInvocationCount(b, new QName("", "touch")));
trace("size", getSize(b) > 0);
stopSampling();
