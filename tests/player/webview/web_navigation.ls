// Navigations of a web view against a loopback HTTP server serving this movie's folder (its port is
// in web_navigation.port beside the movie): pages with their titles, the history back and forward,
// reload, a redirect the script lets through and one it cancels in "locationChanging", a missing page
// (404) and a port nobody listens on as "error" 3228, a page read from its absolute path, a load
// stopped at once, and the events' order throughout.
package {
  import lumio.display.MovieClip;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.LocationChangeEvent;
  import lumio.filesystem.File;
  import lumio.media.StageWebView;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class web_navigation extends MovieClip {
    private var view:StageWebView = new StageWebView();
    private var server:String;
    private var steps:Array;
    private var preventChanging:Boolean = false;
    private var idleFrames:int = -1;
    private var portLoader:URLLoader = new URLLoader();
    private var local:String = File.applicationDirectory.resolvePath("page_c.html").nativePath;

    public function web_navigation() {
      view.addEventListener(LocationChangeEvent.LOCATION_CHANGING, function(e:LocationChangeEvent):void {
        trace("  locationChanging", shorter(e.location), e.cancelable, e.bubbles);
        if (preventChanging) e.preventDefault();
      });
      view.addEventListener(LocationChangeEvent.LOCATION_CHANGE, function(e:LocationChangeEvent):void {
        trace("  locationChange", shorter(e.location), e.cancelable);
      });
      view.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("  complete:", state());
        next();
      });
      view.addEventListener(ErrorEvent.ERROR, function(e:ErrorEvent):void {
        trace("  error", e.errorID, shorter(e.text), "|", state());
        next();
      });
      steps = [
        function():void { load(server + "/page_a.html"); },
        function():void { load(server + "/page_b.html"); },
        function():void { trace("historyBack"); view.historyBack(); },
        function():void { trace("historyForward"); view.historyForward(); },
        function():void { trace("reload"); view.reload(); },
        function():void { load(server + "/redirect/page_c.html"); },
        function():void {
          preventChanging = true;
          load(server + "/redirect/page_a.html");
          waitIdle();
        },
        function():void {
          preventChanging = false;
          trace("after the cancelled redirect:", state());
          load(server + "/missing.html");
        },
        function():void { load("http://127.0.0.1:0/page_a.html"); },
        function():void {
          trace("local page");
          view.loadURL(local);
          trace("  loading:", view.location == local, "'" + view.title + "'");
        },
        function():void {
          trace("local page loaded:", view.location == local, view.title);
          load(server + "/page_a.html");
          view.stop();
          trace("stopped:", state());
          waitIdle();
        },
        function():void {
          trace("after stop:", state());
          view.dispose();
          try {
            view.historyBack();
          } catch (e:Error) {
            trace("historyBack after dispose:", e.errorID);
          }
          trace("done");
        }];
      addEventListener(Event.ENTER_FRAME, function(e:Event):void {
        if (idleFrames > 0 && --idleFrames == 0) {
          idleFrames = -1;
          next();
        }
      });
      portLoader.addEventListener(Event.COMPLETE, function(e:Event):void {
        server = "http://127.0.0.1:" + portLoader.data;
        next();
      });
      portLoader.load(new URLRequest("web_navigation.port"));
    }

    private function shorter(text:String):String {
      return text == null ? "null" : text.split(server).join("SERVER").split(local).join("LOCAL");
    }

    private function state():String {
      return "location " + shorter(view.location) + " title '" + view.title + "' back " + view.isHistoryBackEnabled +
             " forward " + view.isHistoryForwardEnabled;
    }

    private function load(url:String):void {
      trace("load", shorter(url));
      view.loadURL(url);
    }

    // Nothing more is expected: the next step comes after a few frames without events.
    private function waitIdle():void {
      idleFrames = 30;
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }
  }
}
