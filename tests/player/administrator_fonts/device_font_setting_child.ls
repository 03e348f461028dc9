// Lists the fonts with the device's: played as the root movie it is the application's content and
// sees the device fonts; loaded by device_font_setting from the loopback server it is remote content,
// from which the administrator's setting keeps them.
package {
  import lumio.display.MovieClip;
  import lumio.system.Security;
  import lumio.text.Font;

  public class device_font_setting_child extends MovieClip {
    public function device_font_setting_child() {
      var device:int = 0;
      for each (var font:Font in Font.enumerateFonts(true)) {
        if (font.fontType == "device") ++device;
      }
      trace("sandbox", Security.sandboxType, "device fonts listed", device > 0);
    }
  }
}
