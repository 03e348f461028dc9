// The user test of the file dialogs in content that is not the application's: this movie, the
// application's, loads user_actions_child from the loopback server (a remote sandbox) and shows it over
// the whole stage; the input script clicks every ten frames, and the child answers the first two clicks it
// hears (see user_actions_child.ls). It hears when the child is done.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.system.Security;

  public class user_actions extends MovieClip {
    private var held:Array = [];

    public function user_actions() {
      trace("root sandbox", Security.sandboxType);
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var loader:Loader = new Loader();
        held.push(loader);
        loader.contentLoaderInfo.sharedEvents.addEventListener("childDone", function(event:Event):void {
          trace("root hears the child is done");
        });
        addChild(loader);
        loader.load(new URLRequest("http://127.0.0.1:" + portLoader.data + "/user_actions_child.lmv"));
      });
      portLoader.load(new URLRequest("user_actions.port"));
    }
  }
}
