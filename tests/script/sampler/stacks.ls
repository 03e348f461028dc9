// Stack samples of interpreted code: the profiling call stack holds one record per script method that
// runs, so a tick that falls due while `inner` spins is written when a record is next linked or
// unlinked, with the frames top first down to the script's initialiser.
import lumio.sampler.*;

function inner(until:Number):int {
  var spins:int = 0;
  // The clock is read every thousand spins: each read makes a Date, which has a sample of its own.
  do {
    for (var j:int = 0; j < 1000; j++) spins++;
  } while (new Date().getTime() < until);
  return spins;
}

function outer():void {
  inner(new Date().getTime() + 3);
}

// The method name without its namespace.
function shortName(frame:StackFrame):String {
  return frame.name.substr(frame.name.lastIndexOf(":") + 1);
}

// The stack samples (the objects made meanwhile have samples of their own) and what they show.
var samples:int;
var innerOuterInit:int;
var bottomIsInit:int;
var stampsInOrder:Boolean;
function readStackSamples():void {
  samples = innerOuterInit = bottomIsInit = 0;
  stampsInOrder = true;
  var lastTime:Number = 0;
  for each (var sample:Sample in getSamples()) {
    if (sample is NewObjectSample || sample is DeleteObjectSample) continue;
    samples++;
    if (sample.time < lastTime) stampsInOrder = false;
    lastTime = sample.time;
    var names:Array = [];
    for each (var frame:StackFrame in sample.stack) names.push(shortName(frame));
    if (names.join(" < ") == "inner < outer < global$init") innerOuterInit++;
    if (names[names.length - 1] == "global$init") bottomIsInit++;
  }
}

// Until a tick fell due inside inner (ticks also fall in the reading itself, between the rounds).
function enoughSamples():Boolean {
  pauseSampling();
  readStackSamples();
  startSampling();
  return samples >= 3 && innerOuterInit > 0;
}

startSampling();
for (var round:int = 0; round < 200 && !enoughSamples(); round++) outer();
pauseSampling();
readStackSamples();
trace("samples", samples >= 3, samples <= getSampleCount());
trace("inner < outer < global$init seen", innerOuterInit > 0);
trace("every stack ends at the initialiser", bottomIsInit == samples);
trace("times ascend", stampsInOrder);

// A paused sampler keeps its samples; stopping releases them.
stopSampling();
trace("stopped", getSampleCount(), getSamples());
