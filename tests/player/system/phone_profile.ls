// A phone's profile from the host's device variables (see phone_profile.env): the device facts, the
// languages and the touch points follow it.
package {
  import lumio.display.MovieClip;
  import lumio.system.Capabilities;
  import lumio.ui.Multitouch;

  public class phone_profile extends MovieClip {
    public function phone_profile() {
      var names:Array = ["os", "manufacturer", "language", "languages", "screenResolutionX", "screenResolutionY",
                         "screenDPI"];
      for each (var name:String in names) trace(name, Capabilities[name]);
      trace("maxTouchPoints", Multitouch.maxTouchPoints);
      var server:String = Capabilities.serverString;
      trace(server.substring(server.indexOf("&M="), server.indexOf("&PT=")));
    }
  }
}
