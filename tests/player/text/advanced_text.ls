// A placed field whose text settings ask for the advanced renderer draws its embedded font
// anti-aliased: close to, but not the same as, its glyph edges; the movie's switch overrides the
// field either way, and a movie's anti-aliasing table for the font changes the glyphs' weight.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.text.CSMSettings;
  import lumio.text.TextField;
  import lumio.text.TextRenderer;

  public class advanced_text extends MovieClip {
    public var smooth:TextField;

    public function advanced_text() {
      addEventListener(Event.ENTER_FRAME, check);
    }

    // How far the field's pixels fall below white, summed over its frame.
    private function inkOf(field:TextField):Number {
      var image:BitmapData = new BitmapData(200, 60, false, 0xFFFFFF);
      image.draw(field);
      var ink:Number = 0;
      for (var y:int = 0; y < 60; y++) {
        for (var x:int = 0; x < 200; x++) ink += 255 - (image.getPixel(x, y) & 0xFF);
      }
      return ink;
    }

    private function check(event:Event):void {
      removeEventListener(Event.ENTER_FRAME, check);
      // The field reads its settings as its movie's tag and switch resolve them.
      trace("settings", smooth.antiAliasType, smooth.gridFitType, smooth.sharpness, smooth.thickness);
      var advanced:Number = inkOf(smooth);
      smooth.antiAliasType = "normal";
      var edges:Number = inkOf(smooth);
      trace("advanced", advanced > 0, advanced != edges, Math.abs(advanced - edges) < edges * 0.2);
      TextRenderer.antiAliasType = "on";
      trace("switch on", inkOf(smooth) == advanced, smooth.antiAliasType);
      smooth.antiAliasType = "advanced";
      TextRenderer.antiAliasType = "off";
      trace("switch off", inkOf(smooth) == edges, smooth.antiAliasType);
      TextRenderer.antiAliasType = "default";
      trace("default", inkOf(smooth) == advanced);
      TextRenderer.setAdvancedAntiAliasingTable("Sans", "regular", "dark", [new CSMSettings(32, -0.9, -1.5)]);
      trace("heavy table", inkOf(smooth) > advanced * 1.2);
      TextRenderer.setAdvancedAntiAliasingTable("Sans", "regular", "dark", [new CSMSettings(32, 1.2, 0.6)]);
      trace("light table", inkOf(smooth) < advanced * 0.8);
    }
  }
}
