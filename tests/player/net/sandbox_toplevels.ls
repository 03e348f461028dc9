// Each security domain's code runs against builtin and API classes of its own. This movie, the
// application's, marks Object.prototype, Array.prototype and Sprite.prototype, then loads
// sandbox_toplevels_child twice: from its own folder (its own sandbox: one toplevel, the marks are
// shared both ways) and from the loopback server (a remote sandbox: neither side sees the other's
// marks). Values pass between them on the shared events by reference: type tests and catch clauses
// hold across the toplevels, instanceof follows each one's prototypes.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class sandbox_toplevels extends MovieClip {
    private var held:Array = [];

    public function sandbox_toplevels() {
      Object.prototype.rootMark = "root";
      Array.prototype.rootMark = "root";
      Sprite.prototype.rootMark = "root";
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        load("same", "sandbox_toplevels_child.lmv", function():void {
          load("remote", "http://127.0.0.1:" + portLoader.data + "/sandbox_toplevels_child.lmv", null);
        });
      });
      portLoader.load(new URLRequest("sandbox_toplevels.port"));
    }

    private function load(label:String, url:String, then:Function):void {
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.sharedEvents.addEventListener("probe", function(event:Event):void {
        var probe:Object = event;
        probe.rootObject = {};
        probe.rootArray = [];
        probe.rootSprite = new Sprite();
        probe.rootThrows = function():void { throw new RangeError("the root refuses"); };
        trace("root hears", label, "its object is Object", probe.childObject is Object, "instanceof Object",
              probe.childObject instanceof Object, "its array is Array", probe.childArray is Array,
              "instanceof Array", probe.childArray instanceof Array);
        try {
          probe.childThrows();
        } catch (error:TypeError) {
          trace("root catches", label, error.message, "instanceof TypeError", error instanceof TypeError,
                "instanceof Error", error instanceof Error);
        }
      });
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void {
        trace("root after", label, "Object mark", {}.childMark, "Array mark", [].childMark, "Sprite mark",
              Sprite.prototype.childMark);
        if (then != null) then();
      });
      addChild(loader);
      loader.load(new URLRequest(url));
    }
  }
}
