// The debug console: writes dropped while disabled, lines and unended lines, the format a styled
// write leaves for later plain writes, the statistics box apart from the log's switch, attaching to
// a container and detaching, placing, and the echo switch that traces every line.
package {
  import lumio.display.Sprite;
  import lumio.text.TextFormat;

  import quenby.utils.Console;

  public class console extends Sprite {
    private static function shown(text:String):String {
      return '"' + text.split("\r").join("\\r").split("\n").join("\\n") + '"';
    }

    private static function format(console:Console):String {
      var f:TextFormat = console.textBox.defaultTextFormat;
      return f.font + " " + uint(f.color).toString(16) + " " + f.size;
    }

    public function console() {
      var c:Console = Console.instance;
      trace("singleton:", c == Console.getInstance(), "boxes", c.textBox.width, c.textBox.height, c.stats.width,
            c.stats.height, "formats", format(c), uint(c.stats.defaultTextFormat.color).toString(16),
            c.stats.defaultTextFormat.size);
      c.setContainer(null);
      trace("detached before attaching:", c.textBox.parent == null, c.parent == null);
      c.write("dropped");
      trace("disabled:", shown(c.textBox.text));
      c.enabled = true;
      c.write("a");
      c.write("b");
      trace("two lines:", shown(c.textBox.text));
      c.clear();
      c.writeln("a");
      c.writeln("b");
      trace("unended:", shown(c.textBox.text));
      c.write(12.5);
      c.write(null);
      trace("values:", shown(c.textBox.text));
      c.write("green", 0x00FF00);
      trace("styled:", format(c));
      c.write("plain");
      trace("plain keeps it:", format(c));
      c.write("large", -1, 20);
      trace("size alone resets the colour:", format(c));
      c.enabled = false;
      c.ws("stat");
      c.ws(3);
      trace("stats while disabled:", shown(c.stats.text));
      c.statsEnabled = false;
      c.ws("off");
      trace("stats off:", shown(c.stats.text));
      c.cs();
      trace("stats cleared:", shown(c.stats.text));

      var holder:Sprite = new Sprite();
      c.setContainer(holder);
      trace("attached:", c.parent == holder, c.getChildIndex(c.textBox), c.getChildIndex(c.stats),
            "holder mouse", holder.mouseEnabled);
      c.setPosition(0, 0, 1200, 600, 0, 540);
      trace("placed:", c.textBox.width, c.textBox.height, c.stats.x, c.stats.y, c.stats.width);
      c.setContainer(null);
      trace("detached:", c.numChildren, c.parent == holder);

      Console.echo = true;
      c.write("echoed while disabled");
      c.writeln(7);
    }
  }
}
