// The sandbox bridge as the native proxy a remote child reads it through (bridge_proxy_child, loaded
// from the loopback server): the application's bridge object holds functions that tell what reaches
// them and what their this is; the child reads it, calls it, enumerates it and hands it back as its own
// child bridge, which this movie then reads as a proxy of the child's proxy.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.registerClassAlias;
  import lumio.utils.IDataInput;
  import lumio.utils.IDataOutput;
  import lumio.utils.IExternalizable;
  import lumio.utils.Dictionary;
  import lumio.utils.Proxy;
  import lumio.utils.lumio_proxy;

  public class bridge_proxy extends MovieClip {
    private var held:Array = [];

    public function bridge_proxy() {
      registerClassAlias("Uncopyable", Uncopyable);
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var url:String = "http://127.0.0.1:" + portLoader.data + "/bridge_proxy_child.lmv";
        // Each further bridge is loaded once the one before it has run, so the lines keep their order.
        load(url, function():void {
          var keyed:Dictionary = new Dictionary();
          keyed[{}] = "an object key";
          keyed.kind = "dictionary";
          loadWith(url, keyed, function():void {
            loadWith(url, new GetCallOnlyProxy(), function():void {
              trace("root's Object.prototype unchanged", Object.prototype.written === undefined);
              loadWith(url, {kind: "spin", spin: function():void { for (;;) {} }}, function():void {});
            });
          });
        });
      });
      portLoader.load(new URLRequest("bridge_proxy.port"));
    }

    private function loadWith(url:String, bridge:Object, then:Function):void {
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.parentSandboxBridge = bridge;
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void { then(); });
      loader.load(new URLRequest(url));
    }

    private function load(url:String, then:Function):void {
      var loader:Loader = new Loader();
      held.push(loader);
      var bridge:Object = {zeta: 1, alpha: "two", inner: {deep: [3]}};
      bridge[7] = "seven";
      // The order this world enumerates its bridge in, at the time of asking.
      bridge.namesInOrder = function():String {
        var names:Array = [];
        for (var name:String in bridge) names.push(name);
        return names.join();
      };
      bridge.isThisTheBridge = function():Boolean { return this === bridge; };
      // What arrives is made of this world's classes: the child's function calls back into its own.
      bridge.take = function(value:Object, callback:Function, fault:Error):String {
        return ["Object", value instanceof Object, "Array", value.list instanceof Array, value.list,
                "Date", value.when instanceof Date, value.when.time, "Error", fault instanceof Error, fault.name,
                fault.message, "function", callback("from the root")].join(" ");
      };
      bridge.give = function():Object {
        return {list: [1, [2]], when: new Date(5)};
      };
      bridge.givePattern = function():RegExp { return /a+b/gi; };
      bridge.giveFunction = function():Function {
        return function(text:String):String { return "the root answers " + text; };
      };
      bridge.refuse = function():void { throw new RangeError("the root's bridge refuses"); };
      loader.contentLoaderInfo.parentSandboxBridge = bridge;
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void {
        // The child handed back the proxy it reads: a proxy of a proxy, reaching this movie's bridge.
        var twice:Object = loader.contentLoaderInfo.childSandboxBridge;
        var names:Array = [];
        for (var name:String in twice) names.push(name);
        var given:Object = twice.give();
        trace("root's proxy of the child's proxy: this is the bridge", twice.isThisTheBridge(), "names in order",
              names.join() == bridge.namesInOrder(), "given Object", given instanceof Object, "Array",
              given.list[1] instanceof Array, "Date", given.when instanceof Date, given.when.time, "function",
              twice.giveFunction()("twice"), "deleted", delete twice.take, "kept", bridge.take != null);
        try {
          twice.refuse();
        } catch (error:Error) {
          trace("root's proxy of the child's proxy throws", error.name, error.message, "instanceof Error",
                error instanceof Error);
        }
        then();
      });
      addChild(loader);
      loader.load(new URLRequest(url));
    }
  }

  // A bridge that answers reads and calls only: its in operator and its enumeration throw. What "give"
  // returns cannot be copied.
  class GetCallOnlyProxy extends Proxy {
    override lumio_proxy function getProperty(name:*):* {
      if (String(name) == "give") return function():* { return new Uncopyable(); };
      return String(name) == "kind" ? "get and call only" : undefined;
    }
    override lumio_proxy function callProperty(name:*, ...rest):* {
      return String(name) == "give" ? new Uncopyable() : "called";
    }
  }

  // Registered for the object stream, it refuses to be written.
  class Uncopyable implements IExternalizable {
    public function writeExternal(output:IDataOutput):void { throw new RangeError("not written"); }
    public function readExternal(input:IDataInput):void {}
  }
}
