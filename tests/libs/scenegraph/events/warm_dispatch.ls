// Once the event pool and the bubbling chains are warm, dispatchEventWith makes no object: the
// sampler's new-object samples over a thousand dispatches, on the target alone and bubbling up a
// chain of four, with listeners that take the event, its data or nothing, number none. A cold
// dispatch of a new type shows what the samples catch.
package {
  import lumio.display.Sprite;
  import lumio.sampler.NewObjectSample;
  import lumio.sampler.Sample;
  import lumio.sampler.clearSamples;
  import lumio.sampler.getSamples;
  import lumio.sampler.pauseSampling;
  import lumio.sampler.startSampling;
  import lumio.sampler.stopSampling;
  import lumio.utils.getQualifiedClassName;

  import skylark.display.Sprite;
  import skylark.events.Event;

  public class warm_dispatch extends lumio.display.Sprite {
    private var heard:int;

    public function warm_dispatch() {
      var top:skylark.display.Sprite = new skylark.display.Sprite();
      var leaf:skylark.display.Sprite = top;
      for (var depth:int = 0; depth < 3; ++depth) {
        var child:skylark.display.Sprite = new skylark.display.Sprite();
        leaf.addChild(child);
        leaf = child;
      }
      leaf.addEventListener("ping", onEvent);
      top.addEventListener("ping", onEventAndData);
      leaf.addEventListener("tick", onNothing);
      var payload:Object = {};
      dispatchAll(leaf, payload);

      var dispatches:int = 1000;
      heard = 0;
      clearSamples();
      startSampling();
      for (var i:int = 0; i < dispatches; ++i) dispatchAll(leaf, payload);
      pauseSampling();
      trace("warm:", heard == 4 * dispatches, "listeners heard,", madeTypes().length, "objects made");

      clearSamples();
      startSampling();
      leaf.addEventListener("fresh", onEvent);
      leaf.dispatchEventWith("fresh");
      pauseSampling();
      trace("cold: objects made", madeTypes().length > 0);
      stopSampling();
    }

    // Three dispatches: on the target alone, bubbling with data, and to a listener of no arguments.
    private static function dispatchAll(leaf:skylark.display.Sprite, payload:Object):void {
      leaf.dispatchEventWith("ping");
      leaf.dispatchEventWith("ping", true, payload);
      leaf.dispatchEventWith("tick");
    }

    private static function madeTypes():Array {
      var types:Array = [];
      for each (var sample:Sample in getSamples()) {
        var made:NewObjectSample = sample as NewObjectSample;
        if (made) types.push(getQualifiedClassName(made.type));
      }
      return types;
    }

    private function onEvent(event:Event):void { ++heard; }
    private function onEventAndData(event:Event, data:Object):void { if (data) ++heard; }
    private function onNothing():void { ++heard; }
  }
}
