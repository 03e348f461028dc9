// navigateToURL from a mouse release queues its request for the next frame, when the headless host records
// it; this movie is the application's own content, which navigates outside a user action too and to any
// scheme (what remote content may is NavigationRulesTest's and the sandbox matrix's). Refused requests
// raise their errors at once and queue nothing. sendToURL sends and reports nothing.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.MouseEvent;
  import lumio.net.URLRequest;
  import lumio.net.URLRequestHeader;
  import lumio.net.navigateToURL;
  import lumio.net.sendToURL;

  public class navigation extends MovieClip {
    public function navigation() {
      attempt("without a click", function():void { navigateToURL(new URLRequest("http://example.com/early")); });
      attempt("null request", function():void { navigateToURL(null); });
      attempt("send null", function():void { sendToURL(null); });
      // Application code may name any header field (navigation then takes only simple ones), but no
      // byte outside printable ASCII.
      var sent:URLRequest = new URLRequest("no_such_file.txt");
      sent.requestHeaders = [new URLRequestHeader("Referer", "here")];
      attempt("application header", function():void { sendToURL(sent); });
      sent.requestHeaders = [new URLRequestHeader("X-Name", "caf\u00e9")];
      attempt("header value beyond ASCII", function():void { sendToURL(sent); });
      sent.requestHeaders = [new URLRequestHeader("X:Name", "1")];
      attempt("colon in a header name", function():void { sendToURL(sent); });
      // A request without a body takes its content type from the header field, which must be simple.
      sent.requestHeaders = [new URLRequestHeader("Content-Type", "text/xml")];
      attempt("content type header without a body", function():void { sendToURL(sent); });
      sendToURL(new URLRequest("no_such_file.txt"));
      graphics.beginFill(0xFF0000);
      graphics.drawRect(0, 0, 100, 100);
      addEventListener(MouseEvent.MOUSE_UP, onRelease);
    }

    private function onRelease(event:MouseEvent):void {
      trace("release");
      navigateToURL(new URLRequest("http://example.com/page?a=1"));
      var post:URLRequest = new URLRequest("https://example.com/form");
      post.method = "POST";
      post.data = "name=value";
      navigateToURL(post, "results");
      var get:URLRequest = new URLRequest("http://example.com/search");
      get.data = "q=x";
      navigateToURL(get, "_self");
      var accepted:URLRequest = new URLRequest("mailto:someone@example.com");
      accepted.requestHeaders = [new URLRequestHeader("Accept", "text/html")];
      navigateToURL(accepted, "_top");
      var custom:URLRequest = new URLRequest("http://example.com/");
      custom.requestHeaders = [new URLRequestHeader("X-Custom", "1")];
      attempt("custom header", function():void { navigateToURL(custom); });
      attempt("asfunction", function():void { navigateToURL(new URLRequest("asfunction:run,1")); });
      attempt("ftp", function():void { navigateToURL(new URLRequest("ftp://example.com/file")); });
      trace("queued");
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      trace("next frame");
      removeEventListener(Event.ENTER_FRAME, onFrame);
    }

    private static function attempt(what:String, work:Function):void {
      try {
        work();
        trace(what, "no error");
      } catch (e:Error) {
        trace(what, e);
      }
    }
  }
}
