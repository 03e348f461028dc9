// Loaded by bridge_proxy from the loopback server (a remote sandbox): it reads the application's bridge
// through its proxy and tells what answers (see bridge_proxy.ls), then hands the proxy back as its own
// child bridge. Played as the root movie, it only says so.
package {
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.system.Security;
  import lumio.system.lumio_sandbox_bridge;

  public class bridge_proxy_child extends MovieClip {
    public function bridge_proxy_child() {
      if (loaderInfo.loader == null) {
        trace("child played alone");
        return;
      }
      var bridge:Object = loaderInfo.parentSandboxBridge;
      if (bridge.kind == "dictionary") {
        // An object key arrives as a String, never as the root's object.
        for (var key:* in bridge) {
          if (key == "kind") continue;
          trace("dictionary key typeof", typeof key, key is String, "instanceof Object", key instanceof Object);
          try {
            key.constructor.prototype.written = true;
          } catch (error:Error) {
          }
        }
        return;
      }
      if (bridge.kind == "spin") {
        // The script timeout stops a spinning bridge function with an error of this world; the second,
        // uncatchable one goes through the bridge as it is and this script does not run on.
        try {
          bridge.spin();
          trace("spin returned");
        } catch (error:Error) {
          trace("spin stopped by the timeout instanceof Error", error instanceof Error);
          try {
            bridge.spin();
          } catch (again:Error) {
            trace("second timeout caught");
          }
        }
        trace("child runs on after the second timeout");
        return;
      }
      if (bridge.kind == "get and call only") {
        // What the bridge cannot answer throws errors of this world.
        try {
          trace("get and call only in", "x" in bridge);
        } catch (error:Error) {
          trace("get and call only in throws", error.name, "instanceof Error", error instanceof Error);
        }
        try {
          for (var each:* in bridge) trace("get and call only enumerates", each);
          trace("get and call only enumerates nothing");
        } catch (error:Error) {
          trace("get and call only for-in throws", error.name, "instanceof Error", error instanceof Error);
        }
        trace("get and call only calls", bridge.anything());
        // A value whose copy throws: the error caught here is of this world, by name or read off.
        var give:Function = bridge.give;
        for each (var call:Function in [function():* { return bridge.give(); }, give]) {
          try {
            call();
            trace("get and call only copied");
          } catch (error:Error) {
            trace("get and call only copy throws", error.message, "instanceof Error", error instanceof Error);
          }
        }
        return;
      }
      // A native object without a prototype: nothing of this world's Object reaches it.
      trace("proxy typeof", typeof bridge, "__proto__", bridge.__proto__, "instanceof Object", bridge instanceof Object,
            "Object.prototype is its prototype", Object.prototype.isPrototypeOf(bridge), "has __proto__", "__proto__" in bridge,
            "two reads apart", bridge !== loaderInfo.parentSandboxBridge);
      // Names come in the bridge object's own order; values arrive as reads do (copies of this world).
      var names:Array = [];
      for (var name:String in bridge) names.push(name);
      var inner:Object = null;
      var functions:int = 0;
      for each (var value:* in bridge) {
        if (value is Function) functions++;
        else if (typeof value == "object" && value.deep != null) inner = value;
      }
      trace("proxy names in the bridge's order", names.join() == bridge.namesInOrder(), names.length, "functions",
            functions, "an inner object of this world", inner instanceof Object, "its array", inner.deep instanceof Array,
            inner.deep[0]);
      // Writes change nothing: assignments are ignored, deletions answer false.
      bridge.alpha = "changed";
      bridge[7] = "changed";
      bridge.added = 1;
      trace("proxy deletes", delete bridge.alpha, delete bridge[7], delete bridge.missing, "kept", bridge.alpha,
            bridge[7], "assigned", bridge.added, "has", "alpha" in bridge, 7 in bridge, "added" in bridge);
      // Calls reach the bridge object with it as this, by name or through a function read off the proxy.
      var isThisTheBridge:Function = bridge.isThisTheBridge;
      trace("proxy this by name", bridge.isThisTheBridge(), "read off", isThisTheBridge(), "with another this",
            isThisTheBridge.call({}), "applied", isThisTheBridge.apply(null, []));
      // Values both ways: what this world passes arrives made of the root's classes, what comes back of this one's.
      trace("root takes", bridge.take({list: ["child", 2], when: new Date(9)},
                                      function(text:String):String { return "the child answers " + text; },
                                      new RangeError("the child's fault")));
      var given:Object = bridge.give();
      trace("child is given Object", given instanceof Object, "Array", given.list instanceof Array, given.list[1] instanceof Array,
            "Date", given.when instanceof Date, given.when.time);
      var pattern:RegExp = bridge.givePattern();
      trace("child is given RegExp", pattern instanceof RegExp, pattern.source, pattern.global, pattern.ignoreCase,
            "function", bridge.giveFunction()("the child"));
      try {
        bridge.refuse();
      } catch (error:Error) {
        trace("proxy call throws", error.name, error.message, "instanceof Error", error instanceof Error);
      }
      // Movie code makes no proxy of its own, called directly or through a builtin.
      var forge:Function = LoaderInfo.lumio_sandbox_bridge::proxyForBridge;
      var attempts:Array = [["called", function():* { return LoaderInfo.lumio_sandbox_bridge::proxyForBridge({}); }],
                            ["through call", function():* { return forge.call(null, {}); }],
                            ["through a bridge function", function():* {
                              return Security.createSandboxBridgeProxyFunction(forge, null, bridge_proxy_child,
                                                                               bridge_proxy_child)({});
                            }]];
      for each (var attempt:Array in attempts) {
        try {
          attempt[1]();
          trace("forged proxy", attempt[0], "made");
        } catch (error:ArgumentError) {
          trace("forged proxy", attempt[0], error.errorID, error.message);
        }
      }
      loaderInfo.childSandboxBridge = bridge;
    }
  }
}
