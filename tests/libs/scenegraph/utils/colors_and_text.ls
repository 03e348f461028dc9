// Colour channels (packing without masks, multiply clamped, interpolation cut towards zero), padding
// that announces each change once, placeholder formatting and trimming, matrices as text and
// between 2D and 3D, the scale-mode and alignment names, and the refusal to construct the classes of static members.
package {
  import lumio.display.Sprite;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;

  import skylark.events.Event;
  import skylark.utils.Align;
  import skylark.utils.Color;
  import skylark.utils.MathUtil;
  import skylark.utils.MatrixUtil;
  import skylark.utils.Padding;
  import skylark.utils.RectangleUtil;
  import skylark.utils.ScaleMode;
  import skylark.utils.StringUtil;

  import testsupport.attempt;
  import testsupport.hex;
  import testsupport.show;

  public class colors_and_text extends Sprite {
    public function colors_and_text() {
      var red:uint = 0x80FF0000;
      trace("channels", Color.getAlpha(red), Color.getRed(red), Color.getGreen(red), Color.getBlue(red));
      trace("rgb", hex(Color.rgb(255, 128, 0)), "argb", hex(Color.argb(0x12, 0x34, 0x56, 0x78)),
            "spilling red", hex(Color.rgb(256, 0, 0)));
      trace("toVector", show(Color.toVector(red)));
      // colour, factor
      for each (var product:Array in [[0x80402010, 2.0], [0x80402010, 10], [0xFF1A1920, 10], [0xFFFFFFFF, 0.5],
                                      [0x80402010, -1]]) {
        trace("multiply", hex(product[0]), "by", product[1], "gives", hex(Color.multiply(product[0], product[1])));
      }
      // start, end, ratio
      for each (var mix:Array in [[0xFF000000, 0xFFFFFFFF, 0.5], [0xFFFFFFFF, 0xFF000000, 0.5],
                                  [0x00102030, 0xFF405060, 0.25], [0xFF000000, 0xFF0000FF, 1.5]]) {
        trace("interpolate", hex(mix[0]), hex(mix[1]), "at", mix[2], "gives", hex(Color.interpolate(mix[0], mix[1], mix[2])));
      }

      var padding:Padding = new Padding(1, 2, 3, 4);
      var changes:int = 0;
      padding.addEventListener(Event.CHANGE, function():void { ++changes; });
      var steps:Array = [["left to its value", function():void { padding.left = 1; }],
                         ["left to 5", function():void { padding.left = 5; }],
                         ["setTo unchanged", function():void { padding.setTo(5, 2, 3, 4); }],
                         ["setTo with two changes", function():void { padding.setTo(5, 2, 7, 8); }],
                         ["bottom to NaN", function():void { padding.bottom = NaN; }],
                         ["bottom to NaN again", function():void { padding.bottom = NaN; }],
                         ["copyFrom(null)", function():void { padding.copyFrom(null); }]];
      for each (var step:Array in steps) {
        changes = 0;
        step[1]();
        trace("padding", step[0] + ":", changes, "change(s),", padding.left, padding.right, padding.top, padding.bottom);
      }
      var copy:Padding = new Padding(9, 8, 7, 6).clone();
      trace("clone", copy.left, copy.right, copy.top, copy.bottom);

      trace("format", StringUtil.format("{0}-{1}-{0}", "a", "b"), StringUtil.format("{0}+{1}", "{1}", "b"),
            StringUtil.format("{1} {5}", 1));
      trace("trim", show(StringUtil.trim(" \t\r\n ")), show(StringUtil.trim("\u00A0 x \n")),
            show(StringUtil.trimStart("  a b  ")), show(StringUtil.trimEnd("  a b  ")));
      trace("clean", show(StringUtil.clean("same text")));
      // Matrices as text, rows right-aligned to the widest value; the 3D one printed by rows, its
      // own orientation kept.
      trace(MatrixUtil.toString(new Matrix()));
      trace(MatrixUtil.toString(new Matrix(2, 0, 0, -1, 10.5, -3), 3));
      var turned:Matrix3D = new Matrix3D();
      turned.appendTranslation(12.25, -4, 1000);
      trace(MatrixUtil.toString3D(turned, true, 2));
      trace("translation kept in place", turned.rawData[12], turned.rawData[3]);
      trace(MatrixUtil.toString3D(turned, false, 1));
      var flat:Matrix = new Matrix(1.5, -0.25, 0.75, 2, 10, -20);
      trace("3D and back", MatrixUtil.convertTo2D(MatrixUtil.convertTo3D(flat)), "raw", show(MatrixUtil.convertTo3D(flat).rawData));
      trace("identity", MatrixUtil.isIdentity(new Matrix()), MatrixUtil.isIdentity(new Matrix(1, 0, 0, 1, 0, 1e-300)),
            MatrixUtil.isIdentity3D(new Matrix3D()), MatrixUtil.isIdentity3D(turned));
      for each (var mode:String in ["showAll", "noBorder", "none", "ShowAll", "stretch", null]) {
        trace("scale mode", show(mode), ScaleMode.isValid(mode));
      }
      for each (var align:String in ["left", "center", "right", "top", "bottom", "middle", "Left"]) {
        trace("align", align, Align.isValid(align), Align.isValidHorizontal(align), Align.isValidVertical(align));
      }
      // By name: the string of MatrixUtil's class would be its static toString.
      var classes:Array = [["Align", Align], ["Color", Color], ["MathUtil", MathUtil], ["MatrixUtil", MatrixUtil],
                           ["RectangleUtil", RectangleUtil], ["ScaleMode", ScaleMode], ["StringUtil", StringUtil]];
      for each (var named:Array in classes) {
        var type:Class = named[1];
        attempt("new " + named[0], function():* { return new type(); });
      }
    }
  }
}
