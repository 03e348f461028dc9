// The listeners of the event dispatch benchmark, compiled ahead of time.
package {
  import lumio.events.*;

  public var calls:int = 0;
  // The dispatcher is held as a script holds its dispatchers, not by the native stack only.
  public var held:EventDispatcher = null;

  // A dispatcher with count distinct listeners for "tick".
  public function dispatcherWith(count:int):EventDispatcher {
    var dispatcher:EventDispatcher = new EventDispatcher();
    for (var i:int = 0; i < count; ++i) dispatcher.addEventListener("tick", counter());
    held = dispatcher;
    return dispatcher;
  }

  function counter():Function {
    return function(event:Event):void { ++calls; };
  }
}
