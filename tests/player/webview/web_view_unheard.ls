// A web view's "error" that nobody listens for is reported as an unhandled error event; the string
// page loaded before it still ends, with no "complete" made for nobody.
package {
  import lumio.display.MovieClip;
  import lumio.media.StageWebView;

  public class web_view_unheard extends MovieClip {
    private var view:StageWebView = new StageWebView();

    public function web_view_unheard() {
      view.loadString("<title>quiet</title>");
      view.loadURL("tel:+1");
      trace("after the refused load");
    }
  }
}
