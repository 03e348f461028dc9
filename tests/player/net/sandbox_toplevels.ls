// Each security domain's code runs against builtin and API classes of its own. This movie, the
// application's, marks Object.prototype, Array.prototype and Sprite.prototype, then loads
// sandbox_toplevels_child twice: from its own folder (its own sandbox: one toplevel, the marks are
// shared both ways) and from the loopback server (a remote sandbox: neither side sees the other's
// marks). Values pass between them on the shared events by reference: type tests and catch clauses
// hold across the toplevels, instanceof follows each one's prototypes. Once the remote child is done,
// it is unloaded and the child loaded again from the same server: the sandbox outlives its first
// movie, and the second child's fonts and display objects are its own.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;

  public class sandbox_toplevels extends MovieClip {
    private var held:Array = [];

    public function sandbox_toplevels() {
      Object.prototype.rootMark = "root";
      Array.prototype.rootMark = "root";
      Sprite.prototype.rootMark = "root";
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var remote:String = "http://127.0.0.1:" + portLoader.data + "/sandbox_toplevels_child.lmv";
        load("same", "sandbox_toplevels_child.lmv", function():void {
          var remoteLoader:Loader = load("remote", remote, function():void {
            remoteLoader.unloadAndStop();
            load("again", remote + "?again", null);
          });
        });
      });
      portLoader.load(new URLRequest("sandbox_toplevels.port"));
    }

    // The child tells its loader on the shared events when it is done; then comes next.
    private function load(label:String, url:String, then:Function):Loader {
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.sharedEvents.addEventListener("probe", function(event:Event):void {
        var probe:Object = event;
        probe.rootObject = {};
        probe.rootArray = [];
        probe.rootSprite = new Sprite();
        probe.rootThrows = function():void { throw new RangeError("the root refuses"); };
        probe.rootStage = stage;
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
      // The bridge the child reads: what it passes arrives made of the root's classes, what it gets
      // back of its own; a callback it passes calls back into its own world.
      loader.contentLoaderInfo.parentSandboxBridge = {
        mark: function(value:Object, callback:Function):Object {
          var called:Object = callback({from: "root"});
          trace("root's bridge gets", label, "instanceof Object", value instanceof Object, "its array instanceof Array",
                value.list instanceof Array, value.text, "its callback answers instanceof Array",
                called instanceof Array, called[0].from);
          return {list: [1, 2], text: "from the root"};
        },
        refuse: function():void {
          throw new RangeError("the root's bridge refuses");
        }
      };
      loader.contentLoaderInfo.sharedEvents.addEventListener("done", function(event:Event):void {
        if (then != null) then();
      });
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void {
        trace("root after", label, "Object mark", {}.childMark, "Array mark", [].childMark, "Sprite mark",
              Sprite.prototype.childMark, "copied mark", {}.copiedMark);
        var childBridge:Object = loader.contentLoaderInfo.childSandboxBridge;
        if (childBridge == null) return;
        var echoed:Object = childBridge.echo({list: ["root"]});
        trace("root's child bridge answers", label, "instanceof Object", echoed instanceof Object, "its array instanceof Array",
              echoed.list instanceof Array, echoed.list, "the same proxy on a second read",
              loader.contentLoaderInfo.childSandboxBridge === childBridge);
      });
      addChild(loader);
      // Each load names a new domain under the root's: the child's content gets a domain object of its own.
      loader.load(new URLRequest(url), new LoaderContext(false, new ApplicationDomain(ApplicationDomain.currentDomain)));
      return loader;
    }
  }
}
