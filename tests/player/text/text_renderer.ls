// The anti-aliased renderer's settings: the switch names, the levels taken and ignored, the fixed
// display mode, and the custom tables with their argument errors.
package {
  import lumio.display.MovieClip;
  import lumio.text.CSMSettings;
  import lumio.text.TextRenderer;

  public class text_renderer extends MovieClip {
    public function text_renderer() {
      trace("initial", TextRenderer.antiAliasType, TextRenderer.maxLevel, TextRenderer.displayMode);
      for each (var name:String in ["on", "advanced", "default", "off", "ON", "default"]) {
        TextRenderer.antiAliasType = name;
        trace("antiAliasType", name, TextRenderer.antiAliasType);
      }
      trace("null type", errorOf(function():void { TextRenderer.antiAliasType = null; }), TextRenderer.antiAliasType);
      for each (var level:int in [5, 7, 7, 0, 3, 4, -1]) {
        TextRenderer.maxLevel = level;
        trace("maxLevel", level, TextRenderer.maxLevel);
      }
      TextRenderer.displayMode = "lcd";
      trace("displayMode", TextRenderer.displayMode);

      var rows:Array = [new CSMSettings(8, 0.6, -0.4), new CSMSettings(20, 0.7, -0.7)];
      trace("row", rows[1].fontSize, rows[1].insideCutoff, rows[1].outsideCutoff);
      trace("table", errorOf(function():void { TextRenderer.setAdvancedAntiAliasingTable("Verdana", "bold", "light", rows); }));
      trace("again", errorOf(function():void { TextRenderer.setAdvancedAntiAliasingTable("Verdana", "regular", "dark", []); }));
      trace("no rows", errorOf(function():void { TextRenderer.setAdvancedAntiAliasingTable("Verdana", "italic", "dark", null); }));
      trace("null name", errorOf(function():void { TextRenderer.setAdvancedAntiAliasingTable(null, "bold", "light", rows); }));
      trace("null style", errorOf(function():void { TextRenderer.setAdvancedAntiAliasingTable("Verdana", null, "light", rows); }));
      trace("null colour", errorOf(function():void { TextRenderer.setAdvancedAntiAliasingTable("Verdana", "bold", null, rows); }));
      trace("not a row", errorOf(function():void { TextRenderer.setAdvancedAntiAliasingTable("Verdana", "bold", "light", [rows[0], {fontSize: 9}]); }));
    }

    private function errorOf(f:Function):String {
      try {
        f();
      } catch (e:Error) {
        return e.name + " " + e.errorID + " " + e.message;
      }
      return "none";
    }
  }
}
