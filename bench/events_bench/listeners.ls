// The listeners of the event dispatch benchmark, compiled ahead of time.
package {
  import lumio.events.*;

  public var calls:int = 0;
  // The dispatcher of scriptHeld, held as a script holds its dispatchers.
  public var held:EventDispatcher = null;

  // A dispatcher with count distinct listeners for "tick", held by a script variable when scriptHeld,
  // else by the native stack only.
  public function dispatcherWith(count:int, scriptHeld:Boolean):EventDispatcher {
    var dispatcher:EventDispatcher = new EventDispatcher();
    for (var i:int = 0; i < count; ++i) dispatcher.addEventListener("tick", counter());
    if (scriptHeld) held = dispatcher;
    return dispatcher;
  }

  function counter():Function {
    return function(event:Event):void { ++calls; };
  }
}
