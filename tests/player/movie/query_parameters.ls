// A movie's parameters are its URL's query variables: the root movie (no query) loads itself with one
// and the loaded copy lists what it got, decoded, a later value of a name replacing the first, nothing
// after '#', and no "resourceModuleURLs".
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLRequest;

  public class query_parameters extends MovieClip {
    public function query_parameters() {
      var parameters:Object = loaderInfo.parameters;
      var names:Array = [];
      for (var name:String in parameters) names.push(name);
      names.sort();
      if (names.length == 0) {
        trace("root without parameters");
        var loader:Loader = new Loader();
        loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void { trace("child complete"); });
        loader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
          trace("ioError", event.errorID);
        });
        loader.load(new URLRequest("query_parameters.lmv?b=two%20words&a=1&resourceModuleURLs=x&a=3&c=%C3%A9+e#d=4"));
        return;
      }
      for each (var key:String in names) trace("parameter", key, "=", parameters[key]);
      // Each read is a fresh copy.
      parameters.b = "changed";
      trace("copy", loaderInfo.parameters.b);
    }
  }
}
